#pragma once
#include "platform/routine/RoutineScheduler.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/ComponentList.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/SceneSystem.h"
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace platform {

class Clock;

// A loaded scene: owns its objects (and through them their components), its routines and its systems, and
// runs the phases of a frame over them. It belongs to the engine whose services were installed when it was
// made; destroying it while a frame walks it aborts.
class Scene {
public:
    Scene(std::string name, int buildIndex);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }

    // A new, empty object under parent (a root when null). Components added to it wake at once, unless a
    // BuildScope is open.
    SceneObject& CreateObject(std::string name, Transform* parent = nullptr);

    // While a build scope is open, new objects and components get no lifecycle calls; closing the outermost
    // scope of an object wakes its components (Awake, OnEnable) in tree order. A scope that wakes at close
    // (an instantiation) wakes its own objects' components when it closes, even inside another build.
    class BuildScope {
    public:
        explicit BuildScope(Scene& s, bool wakeAtClose = false);
        ~BuildScope();
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

    private:
        Scene& scene_;
        bool wakeAtClose_;
    };

    // Marks the scene as walked by a frame for its lifetime; the scene must not be destroyed meanwhile.
    class WalkScope {
    public:
        explicit WalkScope(Scene& s) : scene_(s) { ++scene_.walks_; }
        ~WalkScope() { --scene_.walks_; }
        WalkScope(const WalkScope&) = delete;
        WalkScope& operator=(const WalkScope&) = delete;

    private:
        Scene& scene_;
    };
    bool walking() const { return walks_ > 0; }

    // The clock of the engine this scene belongs to; throws std::logic_error for a scene made outside one.
    const Clock& clock() const {
        if (!clock_) NoClock();
        return *clock_;
    }

    // Destruction happens at the end of the frame (or after delay scaled seconds).
    void Destroy(SceneObject& obj, float delay = 0);
    void Destroy(Component& c, float delay = 0);
    // Destroys now: callbacks run and handles read absent at once; memory goes at the end of the frame.
    void DestroyImmediate(SceneObject& obj);
    void DestroyImmediate(Component& c);

    // Look-ups. Find-by-type returns the first match on an active object (inactive ones when asked).
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    // Active objects only.
    SceneObject* FindWithTag(std::string_view tag) const;
    std::vector<SceneObject*> FindObjectsWithTag(std::string_view tag) const;
    // The first active object with the tag that `accept` takes; no allocation.
    template <class F>
    SceneObject* FindWithTag(std::string_view tag, F&& accept) const;
    // An active object by name, or a path from a root ("Canvas/Panel/Button").
    SceneObject* Find(std::string_view nameOrPath) const;
    const std::vector<SceneObject*>& roots() const { return roots_; }
    size_t objectCount() const;
    size_t behaviourCount() const { return behaviours_.size(); }

    // Per-scene systems, made on first use.
    template <class S>
    S& GetSystem();
    template <class S>
    S* FindSystem() const;

    RoutineScheduler& routines() { return routines_; }

    // Keeps c in the list while it is active and enabled (and alive), from now on: for systems that walk
    // their components each frame. A component takes part in at most three lists.
    void Enrol(Component& c, ComponentList& list);

    // Scene singletons by type (see SceneSingleton): the registered component, or null once it is gone.
    Component* SingletonOf(std::type_index type) const;
    void SetSingleton(std::type_index type, Component& c);

    // A journal of transform changes, so systems that mirror poses (physics) can catch up on the latest ones
    // without scanning every object. Counts every change; remembers the transforms of the last
    // kRecentTransformChanges (only for comparison: they may be gone since).
    static constexpr uint64_t kRecentTransformChanges = 128;
    uint64_t transformChangeCount() const { return transformChanges_; }
    // The transform of change number i, if i is among the recent ones; else null.
    const Transform* RecentTransformChange(uint64_t i) const {
        return i < transformChanges_ && transformChanges_ - i <= kRecentTransformChanges
                   ? recentTransformChanges_[i % kRecentTransformChanges]
                   : nullptr;
    }
    void NoteTransformChanged(const Transform& t) {
        recentTransformChanges_[transformChanges_ % kRecentTransformChanges] = &t;
        ++transformChanges_;
    }

    // The phases of a frame, called by the Engine in its order.
    void RunApplicationPause(bool paused);
    void RunFixedStep(float fixedDelta);
    void RunStart();
    void RunPreUpdate();
    void RunUpdate();
    void RunRoutines(const Clock& clock);
    void RunAnimate(float delta);
    void RunLateUpdate(float delta);
    void RunPreDraw();
    void RunEndOfFrame(const Clock& clock);

    // Internal: used by SceneObject, Component and Transform.
    void OnComponentAttached(Component& c);
    void OnActiveChanged(SceneObject& obj, bool nowActive);
    void OnEnabledChanged(Component& c);
    void OnLayerChanged(SceneObject& obj);
    int RootIndexOf(const SceneObject& obj) const;
    void SetRootIndex(SceneObject& obj, int index);
    void OnParentChanged(SceneObject& obj);
    bool IsUnderConstruction(const SceneObject& obj) const;
    // Brings the cached activeInHierarchy of obj and its subtree up to date (and their components' lists).
    void RefreshActiveInHierarchy(SceneObject& obj);

private:
    void RefreshEnrolments(Component& c);
    void Kill(Component& c);
    void Wake(Component& c);
    void SendDisable(Component& c);
    void ActivateTree(SceneObject& obj);
    void DeactivateTree(SceneObject& obj);
    void DestroyNow(SceneObject& obj);
    void DestroyNow(Component& c);
    void Compact();
    friend class SceneObject; // tells of renames
    void Renamed(SceneObject& obj, const std::string& oldName);
    void AddSystem(std::type_index type, std::unique_ptr<SceneSystem> s);
    SceneSystem* FindSystemByType(std::type_index type) const;

    std::string name_;
    int buildIndex_;
    std::vector<std::unique_ptr<SceneObject>> objects_; // creation order
    std::vector<SceneObject*> roots_;
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view n) const { return std::hash<std::string_view>{}(n); }
    };
    // Objects by name, each list in creation order (the dead stay until the lists are compacted), so that
    // a lookup by name visits only the objects of that name.
    std::unordered_map<std::string, std::vector<SceneObject*>, NameHash, std::equal_to<>> byName_;
    std::vector<Ref<Behaviour>> behaviours_; // creation order
    // Started behaviours with a hook of their own, active and enabled, by hook.
    ComponentList fixedUpdates_, updates_, lateUpdates_;
    std::vector<Ref<Component>> pendingStart_;
    struct OpenBuild {
        std::vector<Ref<SceneObject>> objects;
        std::vector<Ref<Component>> components;
    };
    std::vector<OpenBuild> builds_;
    std::vector<Ref<SceneObject>> destroyObjects_;
    std::vector<Ref<Component>> destroyComponents_;
    struct Delayed {
        int64_t due; // clock ticks
        Ref<SceneObject> obj;
        Ref<Component> comp;
    };
    std::vector<Delayed> delayed_;
    struct SystemEntry {
        std::type_index type;
        std::unique_ptr<SceneSystem> system;
    };
    std::vector<SystemEntry> systems_;
    struct SingletonEntry {
        std::type_index type;
        Ref<Component> component;
    };
    std::vector<SingletonEntry> singletons_;
    RoutineScheduler routines_;
    uint64_t transformChanges_ = 0;
    const Transform* recentTransformChanges_[kRecentTransformChanges] = {};
    size_t deadSinceCompact_ = 0; // objects and components destroyed since the lists were last compacted
    std::vector<Ref<SceneObject>> trimComponents_; // living objects that lost a component this frame
    bool tearingDown_ = false;
    int walks_ = 0;
    const Clock* clock_ = nullptr;
    [[noreturn]] void NoClock() const;
};

template <class T>
T* Scene::FindObjectOfType(bool includeInactive) const {
    for (auto& o : objects_) {
        if (!o->IsAlive() || (!includeInactive && !o->activeInHierarchy())) continue;
        if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> Scene::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (auto& o : objects_) {
        if (!o->IsAlive() || (!includeInactive && !o->activeInHierarchy())) continue;
        for (T* t : o->GetComponents<T>())
            out.push_back(t);
    }
    return out;
}

template <class F>
SceneObject* Scene::FindWithTag(std::string_view tag, F&& accept) const {
    for (auto& o : objects_)
        if (o->IsAlive() && o->CompareTag(tag) && o->activeInHierarchy() && accept(*o)) return o.get();
    return nullptr;
}

template <class S>
S& Scene::GetSystem() {
    if (SceneSystem* s = FindSystemByType(typeid(S))) return static_cast<S&>(*s);
    auto made = std::make_unique<S>(*this);
    S& ref = *made;
    AddSystem(typeid(S), std::move(made));
    return ref;
}

template <class S>
S* Scene::FindSystem() const {
    return static_cast<S*>(FindSystemByType(typeid(S)));
}

} // namespace platform
