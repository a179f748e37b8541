// The scene walks lists of the behaviours that are active and enabled, kept up to date as that changes;
// these tests hold the walks to what a walk over every behaviour, checking each at its turn, would do.
#include "support/CallRecorder.h"
#include "support/EngineFixture.h"
#include <functional>
#include <map>

using namespace platform;

namespace {
// Records "id.Hook" for each per-frame hook; a hook of its own can act during its update.
class Probe : public Behaviour {
public:
    Probe(CallRecorder& r, std::string id) : rec(r), id_(std::move(id)) {}
    void FixedUpdate() override { rec.Add(id_ + ".FixedUpdate"); }
    void Update() override {
        rec.Add(id_ + ".Update");
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override { rec.Add(id_ + ".LateUpdate"); }
    std::function<void()> onUpdate;

protected:
    CallRecorder& rec;
    std::string id_;
};

// Hooks reached through a base between it and Behaviour, or declared privately.
class InheritsProbe : public Probe {
public:
    using Probe::Probe;
};
class PrivateUpdate : public Behaviour {
public:
    explicit PrivateUpdate(CallRecorder& r) : rec(r) {}

private:
    void Update() override { rec.Add("private.Update"); }
    CallRecorder& rec;
};
class OnlyLate : public Behaviour {
public:
    explicit OnlyLate(CallRecorder& r) : rec(r) {}
    void LateUpdate() override { rec.Add("late.LateUpdate"); }

private:
    CallRecorder& rec;
};
} // namespace

class UpdateList : public EngineTest {
protected:
    ~UpdateList() override { engine.scenes().Unload(); }
    // Probes a, b, c, d on objects of their own, made in that order and started.
    void MakeFour() {
        for (const char* id : {"a", "b", "c", "d"})
            probes[id] = &scene().CreateObject(id).AddComponent<Probe>(rec, id);
        Frames(1);
        rec.Clear();
    }
    // The updates of one frame.
    std::vector<std::string> Updates() {
        rec.Clear();
        Frames(1);
        return Only(".Update");
    }
    std::vector<std::string> Only(const std::string& suffix) const {
        std::vector<std::string> out;
        for (const std::string& c : rec.calls())
            if (c.size() > suffix.size() && c.compare(c.size() - suffix.size(), suffix.size(), suffix) == 0)
                out.push_back(c.substr(0, c.size() - suffix.size()));
        return out;
    }
    CallRecorder rec;
    std::map<std::string, Probe*> probes;
};

using Ids = std::vector<std::string>;

TEST_F(UpdateList, CreationOrderHoldsThroughDeactivationDisablingAndReparenting) {
    MakeFour();
    SceneObject& a = probes["a"]->sceneObject();
    a.SetActive(false);
    EXPECT_EQ(Updates(), (Ids{"b", "c", "d"}));
    a.SetActive(true); // back in the middle of the list, at its place
    EXPECT_EQ(Updates(), (Ids{"a", "b", "c", "d"}));

    // Under an inactive parent (made after them all) c counts as inactive, and so do its children.
    SceneObject& shelf = scene().CreateObject("shelf");
    shelf.SetActive(false);
    SceneObject& c = probes["c"]->sceneObject();
    SceneObject& below = scene().CreateObject("below", &c.transform());
    c.transform().SetParent(&shelf.transform());
    EXPECT_FALSE(c.activeInHierarchy());
    EXPECT_FALSE(below.activeInHierarchy());
    EXPECT_EQ(Updates(), (Ids{"a", "b", "d"}));
    shelf.SetActive(true);
    EXPECT_TRUE(below.activeInHierarchy());
    EXPECT_EQ(Updates(), (Ids{"a", "b", "c", "d"}));
    shelf.SetActive(false);
    c.transform().SetParent(nullptr);
    EXPECT_TRUE(c.activeInHierarchy() && below.activeInHierarchy());
    EXPECT_EQ(Updates(), (Ids{"a", "b", "c", "d"}));

    // A deactivated object's children stay inactive when re-enabled themselves; a disabled probe is left.
    probes["b"]->SetEnabled(false);
    c.SetActive(false);
    below.SetActive(false);
    below.SetActive(true);
    EXPECT_FALSE(below.activeInHierarchy());
    EXPECT_EQ(Updates(), (Ids{"a", "d"}));
    probes["b"]->SetEnabled(true);
    c.SetActive(true);
    EXPECT_EQ(Updates(), (Ids{"a", "b", "c", "d"}));
}

TEST_F(UpdateList, AChangeMadeDuringAnUpdateCountsAtEachProbesTurn) {
    // b acts during its update, on a probe before it (a) or after it (c).
    struct Case {
        const char* name;
        std::function<void(Probe& a, Probe& c)> before; // the state going into the frame
        std::function<void(Probe& a, Probe& c)> act;
        Ids thisFrame, nextFrame;
    };
    auto none = [](Probe&, Probe&) {};
    const Case cases[] = {
        {"disables the one before",
         none,
         [](Probe& a, Probe&) { a.SetEnabled(false); },
         {"a", "b", "c", "d"},
         {"b", "c", "d"}},
        {"disables the one after",
         none,
         [](Probe&, Probe& c) { c.SetEnabled(false); },
         {"a", "b", "d"},
         {"a", "b", "d"}},
        {"enables the one before",
         [](Probe& a, Probe&) { a.SetEnabled(false); },
         [](Probe& a, Probe&) { a.SetEnabled(true); },
         {"b", "c", "d"},
         {"a", "b", "c", "d"}},
        {"enables the one after",
         [](Probe&, Probe& c) { c.SetEnabled(false); },
         [](Probe&, Probe& c) { c.SetEnabled(true); },
         {"a", "b", "c", "d"},
         {"a", "b", "c", "d"}},
        {"activates the one after",
         [](Probe&, Probe& c) { c.sceneObject().SetActive(false); },
         [](Probe&, Probe& c) { c.sceneObject().SetActive(true); },
         {"a", "b", "c", "d"},
         {"a", "b", "c", "d"}},
        {"deactivates and reactivates the one after",
         none,
         [](Probe&, Probe& c) {
             c.sceneObject().SetActive(false);
             c.sceneObject().SetActive(true);
         },
         {"a", "b", "c", "d"},
         {"a", "b", "c", "d"}},
        {"destroys the one after at once",
         none,
         [](Probe&, Probe& c) { c.scene().DestroyImmediate(c.sceneObject()); },
         {"a", "b", "d"},
         {"a", "b", "d"}},
    };
    for (const Case& k : cases) {
        engine.scenes().LoadSceneNow("test", nullptr);
        probes.clear();
        MakeFour();
        Probe &a = *probes["a"], &c = *probes["c"];
        k.before(a, c);
        Frames(1); // a frame in that state, so the lists have settled
        bool acted = false;
        probes["b"]->onUpdate = [&] {
            if (!acted) k.act(a, c);
            acted = true;
        };
        EXPECT_EQ(Updates(), k.thisFrame) << k.name;
        EXPECT_EQ(Updates(), k.nextFrame) << k.name;
    }
}

TEST_F(UpdateList, EveryHookOfItsOwnIsCalledWhereverItIsDeclared) {
    scene().CreateObject("inherits").AddComponent<InheritsProbe>(rec, "inherits");
    scene().CreateObject("private").AddComponent<PrivateUpdate>(rec);
    scene().CreateObject("late").AddComponent<OnlyLate>(rec);
    Frames(1); // start
    rec.Clear();
    Frames(2); // frames 1 and 2 hold one fixed step each
    EXPECT_EQ(rec.calls(),
              (Ids{"inherits.FixedUpdate", "inherits.Update", "private.Update", "inherits.LateUpdate",
                   "late.LateUpdate", "inherits.FixedUpdate", "inherits.Update", "private.Update",
                   "inherits.LateUpdate", "late.LateUpdate"}));
}
