/*
 * Takes components from attachment through waking, starting and per-frame calls to destruction. A
 * new component is queued for start and woken at once, or held in the open build until its scope
 * closes; RunStart then starts it and enrols its hooks in the update lists. Destroy queues, and
 * RunEndOfFrame carries the queue out through DestroyNow. Destruction marks things dead but leaves
 * their memory in place until the end-of-frame trim or Compact, so raw pointers held across a
 * callback still point at something that can answer IsAlive. Callbacks may change the containers,
 * hence the loops by index or over copies.
 */
#include "platform/scene/Scene.h"
#include "platform/core/Clock.h"
#include "platform/core/Services.h"
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace platform {

Scene::Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {
    // With no services installed clock_ stays null, so clock() throws, and with it a Destroy that
    // has a delay.
    if (Services* s = Services::TryInstalled()) clock_ = s->clock;
}

Scene::~Scene() {
    if (walks_ > 0) {
        // Going on would free what the frame is iterating: stop here, loudly.
        std::fprintf(stderr, "scene '%s' destroyed while a frame walks it; load scenes with LoadScene\n",
                     name_.c_str());
        std::abort();
    }
    tearingDown_ = true;
    // DestroyNow erases from roots_, so the loop needs a copy. A root that an earlier callback
    // destroyed is still held by objects_ and is skipped.
    auto roots = roots_;
    for (SceneObject* r : roots)
        if (r->IsAlive()) DestroyNow(*r);
    routines_.StopAll();
    // Components may still talk to systems as they go, so systems go last.
    byName_.clear();
    objects_.clear();
    systems_.clear();
}

void Scene::NoClock() const {
    throw std::logic_error("scene '" + name_ + "' was made outside an engine: it has no clock");
}

SceneObject& Scene::CreateObject(std::string name, Transform* parent) {
    objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
    SceneObject& obj = *objects_.back();
    // The newest object has the highest id, so appending keeps the list in creation order, which
    // the binary search in Renamed relies on.
    byName_[obj.name()].push_back(&obj);
    if (!builds_.empty()) {
        obj.constructing_ = true;
        builds_.back().objects.push_back(Ref<SceneObject>(obj));
    }
    // An object starts out as a root; OnParentChanged takes it off roots_ once it has a parent.
    roots_.push_back(&obj);
    if (parent) obj.transform().SetParent(parent, false);
    return obj;
}

Scene::BuildScope::BuildScope(Scene& s, bool wakeAtClose) : scene_(s), wakeAtClose_(wakeAtClose) {
    scene_.builds_.emplace_back();
}

// The build is popped and its objects' marks are cleared before anything wakes; otherwise
// IsUnderConstruction would still hold the components back, and objects made in an Awake would
// join a build that is closing.
Scene::BuildScope::~BuildScope() {
    OpenBuild done = std::move(scene_.builds_.back());
    scene_.builds_.pop_back();
    for (auto& o : done.objects)
        if (SceneObject* obj = o.Get()) {
            obj->constructing_ = false;
            // Lets the object wake under a parent that is still being built. Say an outer scope
            // makes A and an instantiation makes B under A: the walk up from B stops at B's mark
            // and reports false, where without it the walk would reach A and hand B's components
            // to the outer build.
            if (wakeAtClose_ && !scene_.builds_.empty()) obj->wokeInBuild_ = true;
        }
    for (auto& ref : done.components) {
        // An Awake earlier in this loop may have destroyed the component.
        Component* c = ref.Get();
        if (!c) continue;
        if (scene_.IsUnderConstruction(c->sceneObject()) && !scene_.builds_.empty())
            scene_.builds_.back().components.push_back(ref); // still inside an enclosing build
        else
            scene_.Wake(*c);
    }
}

// The nearest mark on the way up decides: constructing_ means held back, wokeInBuild_ means free
// to wake whatever its ancestors are doing.
bool Scene::IsUnderConstruction(const SceneObject& obj) const {
    if (builds_.empty()) return false; // every build has closed and cleared its objects' marks
    for (const Transform* t = &obj.transform(); t; t = t->parent()) {
        if (t->sceneObject().constructing_) return true;
        if (t->sceneObject().wokeInBuild_) return false;
    }
    return false;
}

void Scene::OnComponentAttached(Component& c) {
    if (auto* b = dynamic_cast<Behaviour*>(&c)) behaviours_.push_back(Ref<Behaviour>(b));
    pendingStart_.push_back(Ref<Component>(c));
    // Set before Wake, which would otherwise queue the component a second time.
    c.startQueued_ = true;
    if (IsUnderConstruction(c.sceneObject())) {
        if (!builds_.empty()) builds_.back().components.push_back(Ref<Component>(c));
        return;
    }
    Wake(c);
}

// May be called repeatedly: awoken_ limits Awake to one call, and enabledCalled_ pairs each
// OnEnable with a later OnDisable. Both are set before the callback, so a callback that toggles
// its own component does not get the same call again.
void Scene::Wake(Component& c) {
    SceneObject& obj = c.sceneObject();
    if (!c.IsAlive() || !obj.activeInHierarchy()) return;
    if (!c.awoken_) {
        c.awoken_ = true;
        c.Awake();
        // Awake may have destroyed the component or deactivated its object; OnEnable must then not
        // follow.
        if (!c.IsAlive() || !obj.activeInHierarchy()) return;
    }
    if (c.enabled_ && !c.enabledCalled_) {
        c.enabledCalled_ = true;
        c.OnEnable();
    }
    // A component that could not start while inactive or disabled waits for Start again from now on.
    if (c.IsAlive() && c.enabled_ && !c.started_ && !c.startQueued_) {
        c.startQueued_ = true;
        pendingStart_.push_back(Ref<Component>(c));
    }
}

void Scene::SendDisable(Component& c) {
    // A component that got no OnEnable gets no OnDisable.
    if (!c.enabledCalled_) return;
    c.enabledCalled_ = false;
    c.OnDisable();
}

void Scene::OnLayerChanged(SceneObject& obj) {
    // By index, because a system may make another through GetSystem, which inserts into systems_
    // and would invalidate iterators. The phase loops below do the same.
    for (size_t i = 0; i < systems_.size(); ++i)
        systems_[i].system->OnLayerChanged(obj);
}

void Scene::OnEnabledChanged(Component& c) {
    // List membership follows the flag even during a build; the lifecycle calls wait for the scope
    // to close, when Wake reads enabled_ as it stands then.
    RefreshEnrolments(c);
    if (IsUnderConstruction(c.sceneObject())) return;
    if (c.enabled_)
        Wake(c);
    else
        SendDisable(c);
}

void Scene::OnActiveChanged(SceneObject& obj, bool nowActive) {
    // Nothing is lost by returning: when the build closes, Wake skips components of inactive
    // objects, and a later activation wakes them through ActivateTree.
    if (IsUnderConstruction(obj)) return;
    if (nowActive)
        ActivateTree(obj);
    else
        DeactivateTree(obj);
}

void Scene::RefreshActiveInHierarchy(SceneObject& obj) {
    const Transform* parent = obj.transform().parent();
    bool now = obj.activeSelf_ && (!parent || parent->sceneObject().activeInHierarchy_);
    if (now == obj.activeInHierarchy_) return; // then so is every flag below it
    // Stored before the recursion, since the children work out their own flag from this one. With
    // the parent off, a child whose activeSelf_ is true still comes out false.
    obj.activeInHierarchy_ = now;
    for (size_t i = 0; i < obj.components_.size(); ++i)
        RefreshEnrolments(*obj.components_[i]);
    for (Transform* child : obj.transform().children())
        RefreshActiveInHierarchy(child->sceneObject());
}

// Takes the first free slot; enrolling twice in the same list does nothing. An inactive or
// disabled component keeps the slot without being inserted, and RefreshEnrolments inserts it when
// it turns active. A dead one is refused because Kill, which empties the slots, has already run.
void Scene::Enrol(Component& c, ComponentList& list) {
    if (!c.IsAlive()) return;
    for (int i = 0; i < Component::kMaxEnrolments; ++i) {
        if (c.lists_[i] == &list) return;
        if (c.lists_[i]) continue;
        c.lists_[i] = &list;
        ++list.enrolled_;
        bool member = c.isActiveAndEnabled();
        c.SetMember(i, member);
        if (member) list.Insert(c);
        return;
    }
    std::fprintf(stderr, "fatal: '%s' is enrolled in more than %d lists\n", c.sceneObject().name().c_str(),
                 Component::kMaxEnrolments);
    std::abort();
}

void Scene::RefreshEnrolments(Component& c) {
    bool now = c.isActiveAndEnabled();
    for (int i = 0; i < Component::kMaxEnrolments; ++i) {
        ComponentList* list = c.lists_[i];
        // The member bit records whether the component is in the list now, so repeated calls
        // neither insert nor erase twice.
        if (!list || c.member(i) == now) continue;
        c.SetMember(i, now);
        if (now)
            list->Insert(c);
        else
            list->Erase(c);
    }
}

// Emptying the slots matters beyond the lists: DestroyNow refreshes the tree's active flags
// afterwards, and RefreshEnrolments then finds no list to put a dead component back into.
void Scene::Kill(Component& c) {
    c.MarkDead();
    for (int i = 0; i < Component::kMaxEnrolments; ++i)
        if (ComponentList* list = c.lists_[i]) {
            list->Leave(c, c.member(i));
            c.lists_[i] = nullptr;
            c.SetMember(i, false);
        }
}

void Scene::ActivateTree(SceneObject& obj) {
    if (!obj.IsAlive() || !obj.activeInHierarchy()) return;
    for (size_t i = 0; i < obj.components_.size(); ++i)
        Wake(*obj.components_[i]);
    // A copy, as callbacks may reparent or destroy children. A child that is off by itself is
    // skipped, because its subtree stays inactive whatever happens above.
    auto children = obj.transform().children();
    for (Transform* child : children)
        if (child->sceneObject().activeSelf()) ActivateTree(child->sceneObject());
}

void Scene::DeactivateTree(SceneObject& obj) {
    for (size_t i = 0; i < obj.components_.size(); ++i) {
        Component& c = *obj.components_[i];
        if (!c.IsAlive()) continue;
        SendDisable(c);
        routines_.StopOwned(&c, true);
    }
    auto children = obj.transform().children();
    // A child that is off by itself was already inactive, so its subtree has nothing to be told.
    for (Transform* child : children)
        if (child->sceneObject().activeSelf()) DeactivateTree(child->sceneObject());
}

// Keeps roots_ equal to the objects without a parent, with no duplicates.
void Scene::OnParentChanged(SceneObject& obj) {
    auto it = std::find(roots_.begin(), roots_.end(), &obj);
    if (obj.transform().parent()) {
        if (it != roots_.end()) roots_.erase(it);
    } else if (it == roots_.end()) {
        roots_.push_back(&obj);
    }
}

int Scene::RootIndexOf(const SceneObject& obj) const {
    auto it = std::find(roots_.begin(), roots_.end(), &obj);
    return it == roots_.end() ? -1 : static_cast<int>(it - roots_.begin());
}

// obj must be a root, as it is inserted in any case. The index counts places among the other
// roots: with A, B, C, moving A to 5 leaves B, C, clamps 5 to 2 and gives B, C, A.
void Scene::SetRootIndex(SceneObject& obj, int index) {
    std::erase(roots_, &obj);
    index = std::clamp(index, 0, static_cast<int>(roots_.size()));
    roots_.insert(roots_.begin() + index, &obj);
}

void Scene::Destroy(SceneObject& obj, float delay) {
    if (!obj.IsAlive()) return;
    if (delay > 0) {
        // A delayed request does not set destroyRequested_, so a later call without delay still
        // takes effect sooner; the leftover entry then reads absent.
        delayed_.push_back({clock().timeTicks() + SecondsToTicks(delay), Ref<SceneObject>(obj), {}});
        return;
    }
    if (obj.destroyRequested_) return;
    obj.destroyRequested_ = true;
    destroyObjects_.push_back(Ref<SceneObject>(obj));
}

void Scene::Destroy(Component& c, float delay) {
    if (!c.IsAlive()) return;
    if (delay > 0) {
        delayed_.push_back({clock().timeTicks() + SecondsToTicks(delay), {}, Ref<Component>(c)});
        return;
    }
    if (c.destroying_) return;
    c.destroying_ = true;
    destroyComponents_.push_back(Ref<Component>(c));
}

void Scene::DestroyImmediate(SceneObject& obj) {
    DestroyNow(obj);
}
void Scene::DestroyImmediate(Component& c) {
    DestroyNow(c);
}

// Runs in passes over the whole tree: all OnDisable calls come before the first OnDestroy, and the
// objects are marked dead after the last one, so callbacks can still reach the tree's other
// objects through a Ref.
void Scene::DestroyNow(SceneObject& root) {
    if (!root.IsAlive()) return;
    std::vector<SceneObject*> tree;
    std::vector<SceneObject*> stack{&root};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        tree.push_back(o);
        auto& ch = o->transform().children();
        // Pushed in reverse so that the first child is popped first. For R with children A
        // (holding A1) and B, the order is R, A, A1, B.
        for (auto it = ch.rbegin(); it != ch.rend(); ++it)
            stack.push_back(&(*it)->sceneObject());
    }
    // Makes a Destroy on these objects from a callback below return without queueing.
    for (SceneObject* o : tree)
        o->destroyRequested_ = true;
    for (SceneObject* o : tree)
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (c.IsAlive()) SendDisable(c);
        }
    for (SceneObject* o : tree)
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            // An earlier callback may already have destroyed this component.
            if (!c.IsAlive()) continue;
            if (c.awoken_) c.OnDestroy();
            routines_.StopOwned(&c, false);
            Kill(c);
        }
    for (SceneObject* o : tree)
        o->MarkDead();
    root.transform().Detach();
    RefreshActiveInHierarchy(root);
    std::erase(roots_, &root);
    deadSinceCompact_ += tree.size();
}

void Scene::DestroyNow(Component& c) {
    if (!c.IsAlive()) return;
    SendDisable(c);
    if (c.awoken_) c.OnDestroy();
    routines_.StopOwned(&c, false);
    Kill(c);
    ++deadSinceCompact_;
    // The component stays in its object's list for now, as a caller further up may be looping over
    // that list by index; RunEndOfFrame removes it.
    trimComponents_.push_back(Ref<SceneObject>(c.sceneObject()));
}

size_t Scene::objectCount() const {
    return static_cast<size_t>(
        std::count_if(objects_.begin(), objects_.end(), [](const auto& o) { return o->IsAlive(); }));
}

SceneObject* Scene::FindWithTag(std::string_view tag) const {
    // Goes in creation order. The dead stay in objects_ until Compact, hence the IsAlive test.
    for (auto& o : objects_)
        if (o->IsAlive() && o->CompareTag(tag) && o->activeInHierarchy()) return o.get();
    return nullptr;
}

std::vector<SceneObject*> Scene::FindObjectsWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    for (auto& o : objects_)
        if (o->IsAlive() && o->CompareTag(tag) && o->activeInHierarchy()) out.push_back(o.get());
    return out;
}

// "Canvas/Panel/Button" splits into the root name "Canvas" and "Panel/Button", which is looked up
// below that root; if that fails, the next root of the same name is tried. A name without a slash
// matches objects at any depth, oldest first.
SceneObject* Scene::Find(std::string_view path) const {
    size_t slash = path.find('/');
    if (slash != std::string_view::npos) {
        std::string_view head = path.substr(0, slash);
        for (SceneObject* r : roots_) {
            if (r->name() != head || !r->activeInHierarchy()) continue;
            Transform* t = r->transform().Find(path.substr(slash + 1));
            if (t && t->sceneObject().activeInHierarchy()) return &t->sceneObject();
        }
        return nullptr;
    }
    auto named = byName_.find(path);
    if (named == byName_.end()) return nullptr;
    for (SceneObject* o : named->second)
        if (o->IsAlive() && o->activeInHierarchy()) return o;
    return nullptr;
}

// Expects obj to carry its new name already, so the old one is passed in to find the list it must
// leave.
void Scene::Renamed(SceneObject& obj, const std::string& oldName) {
    auto old = byName_.find(oldName);
    if (old == byName_.end()) return;
    auto at = std::find(old->second.begin(), old->second.end(), &obj);
    if (at == old->second.end()) return;
    old->second.erase(at);
    if (old->second.empty()) byName_.erase(old);
    // Ids grow with creation, so the list stays in creation order.
    std::vector<SceneObject*>& named = byName_[obj.name()];
    // Renaming the object with id 5 to a name held by ids 3 and 9 puts it between them.
    named.insert(std::upper_bound(named.begin(), named.end(), &obj,
                                  [](const SceneObject* a, const SceneObject* b) {
                                      return a->instanceId() < b->instanceId();
                                  }),
                 &obj);
}

Component* Scene::SingletonOf(std::type_index type) const {
    // There is one entry per type. It outlives its component, reading as null, until SetSingleton
    // reuses it.
    for (const SingletonEntry& e : singletons_)
        if (e.type == type) return e.component.Get();
    return nullptr;
}

void Scene::SetSingleton(std::type_index type, Component& c) {
    for (SingletonEntry& e : singletons_)
        if (e.type == type) {
            e.component = Ref<Component>(c);
            return;
        }
    singletons_.push_back({type, Ref<Component>(c)});
}

void Scene::AddSystem(std::type_index type, std::unique_ptr<SceneSystem> s) {
    int order = s->order();
    // Inserts before the first system of a higher order, so equal orders keep the order they were
    // made in: into 0, 10, 10 a 5 goes second and another 10 goes last.
    auto it = std::find_if(systems_.begin(), systems_.end(),
                           [&](const SystemEntry& e) { return e.system->order() > order; });
    systems_.insert(it, SystemEntry{type, std::move(s)});
}

SceneSystem* Scene::FindSystemByType(std::type_index type) const {
    for (auto& e : systems_)
        if (e.type == type) return e.system.get();
    return nullptr;
}

void Scene::RunApplicationPause(bool paused) {
    // Behaviours attached during these callbacks lie past n and are not called.
    size_t n = behaviours_.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = behaviours_[i].Get();
        if (b && b->awoken_ && b->isActiveAndEnabled()) b->OnApplicationPause(paused);
    }
}

void Scene::RunFixedStep(float fixedDelta) {
    fixedUpdates_.Walk([](Component& c) { static_cast<Behaviour&>(c).FixedUpdate(); });
    for (size_t i = 0; i < systems_.size(); ++i)
        systems_[i].system->OnFixedStep(fixedDelta);
}

void Scene::RunStart() {
    std::vector<Ref<Component>> pending;
    // Swapped out so that components queued by a Start land in the fresh list. One further down
    // this batch that a Start enables still has startQueued_ set, so Wake does not queue it again
    // and the loop starts it.
    pending.swap(pendingStart_);
    for (auto& ref : pending) {
        Component* c = ref.Get();
        if (!c || c->started_) continue;
        if (c->awoken_ && c->isActiveAndEnabled()) {
            c->started_ = true;
            c->startQueued_ = false;
            // Enrolled before Start runs, so if Start disables or destroys its own component, the
            // usual list updates take it out again.
            if (c->hooks_ & BehaviourHooks::FixedUpdate) Enrol(*c, fixedUpdates_);
            if (c->hooks_ & BehaviourHooks::Update) Enrol(*c, updates_);
            if (c->hooks_ & BehaviourHooks::LateUpdate) Enrol(*c, lateUpdates_);
            c->Start();
        } else {
            // Not awake yet, inactive or disabled: it leaves the list, and Wake queues it again once it
            // can start, so waiting components cost nothing per frame.
            c->startQueued_ = false;
        }
    }
    // Components made or woken during these starts wait for the next frame.
}

void Scene::RunPreUpdate() {
    for (size_t i = 0; i < systems_.size(); ++i)
        systems_[i].system->OnPreUpdate();
}

void Scene::RunUpdate() {
    updates_.Walk([](Component& c) { static_cast<Behaviour&>(c).Update(); });
}

void Scene::RunRoutines(const Clock& clock) {
    routines_.Step(clock);
}

void Scene::RunAnimate(float delta) {
    for (size_t i = 0; i < systems_.size(); ++i)
        systems_[i].system->OnAnimate(delta);
}

void Scene::RunLateUpdate(float delta) {
    // Systems go first here, unlike in RunFixedStep, so LateUpdate hooks see their results.
    for (size_t i = 0; i < systems_.size(); ++i)
        systems_[i].system->OnLateUpdate(delta);
    lateUpdates_.Walk([](Component& c) { static_cast<Behaviour&>(c).LateUpdate(); });
}

void Scene::RunPreDraw() {
    for (size_t i = 0; i < systems_.size(); ++i)
        systems_[i].system->OnPreDraw();
}

void Scene::RunEndOfFrame(const Clock& clock) {
    for (size_t i = 0; i < systems_.size(); ++i)
        systems_[i].system->OnEndOfFrame();
    Ticks now = clock.timeTicks();
    for (size_t i = 0; i < delayed_.size();) {
        if (delayed_[i].due <= now) {
            // An entry holds either an object or a component. Destroy without a delay just queues
            // it, and the loop below carries it out this frame.
            if (SceneObject* o = delayed_[i].obj.Get()) Destroy(*o);
            if (Component* c = delayed_[i].comp.Get()) Destroy(*c);
            // The next entry moves into place i, so i does not advance.
            delayed_.erase(delayed_.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
    // Repeats because OnDisable and OnDestroy may ask for more destruction, which then also
    // happens this frame. A target met twice is harmless: its Ref reads absent the second time.
    while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
        auto objs = std::move(destroyObjects_);
        auto comps = std::move(destroyComponents_);
        destroyObjects_.clear();
        destroyComponents_.clear();
        for (auto& c : comps)
            if (Component* p = c.Get()) DestroyNow(*p);
        for (auto& o : objs)
            if (SceneObject* p = o.Get()) DestroyNow(*p);
    }
    // A living object's list of components holds only living ones after every frame.
    for (auto& o : trimComponents_)
        if (SceneObject* p = o.Get())
            std::erase_if(p->components_, [](const auto& c) { return !c->IsAlive(); });
    trimComponents_.clear();
    // The dead are dropped from the lists once they make up a sixteenth of them: a battle destroys effects
    // every frame, and a walk over every object each time would cost more than the frame.
    if (deadSinceCompact_ > 0 && deadSinceCompact_ * 16 >= objects_.size() + 64) Compact();
}

// Frees the memory of dead objects, so it belongs at the end of the frame, when no loop of the
// scene still holds pointers to them.
void Scene::Compact() {
    deadSinceCompact_ = 0;
    std::erase_if(behaviours_, [](const Ref<Behaviour>& r) { return !r; });
    std::erase_if(pendingStart_, [](const Ref<Component>& r) { return !r; });
    std::erase_if(delayed_, [](const Delayed& d) { return !d.obj && !d.comp; });
    for (auto& o : objects_)
        if (o->IsAlive()) std::erase_if(o->components_, [](const auto& c) { return !c->IsAlive(); });
    for (auto it = byName_.begin(); it != byName_.end();) {
        // Must come before objects_ is purged: these are raw pointers, and IsAlive reads the
        // object itself.
        std::erase_if(it->second, [](const SceneObject* o) { return !o->IsAlive(); });
        it = it->second.empty() ? byName_.erase(it) : std::next(it);
    }
    std::erase_if(objects_, [](const auto& o) { return !o->IsAlive(); });
}

} // namespace platform
