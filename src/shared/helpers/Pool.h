#pragma once
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Template.h"
#include "shared/helpers/IPooledObject.h"
#include <concepts>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Keldo::Helpers {

// The part of a pool that its objects see (IPooledObject::CheckAvailable).
class PoolBase {
public:
    virtual ~PoolBase() = default;
    // Frees the first entry holding obj (the same object) and stamps its time; std::out_of_range, with
    // nothing changed, when this pool does not hold obj.
    virtual void SetObjectAvailable(const platform::Component& obj) = 0;
};

// Reuses scene objects made from one Template. An object is free again once released, or in time mode
// also once busyDuration game seconds have passed since it was handed out. Objects are copies of the
// Template in the active scene; T is the component looked up on the copy's root.
template <class T>
requires std::derived_from<T, platform::Component>
class Pool : public PoolBase {
public:
    struct PoolItem {
        PoolItem(platform::Ref<T> v, bool inUse) : value(std::move(v)), isInUse(inUse) { UpdateTime(); }
        // lastUseTime = the game clock (scaled seconds) now.
        void UpdateTime() { lastUseTime = platform::Clock::Current().time(); }

        platform::Ref<T> value;
        bool isInUse;
        float lastUseTime = 0;
    };

    Pool() = default;
    Pool(platform::Template t, bool timeMode, float duration)
        : workAccordingToTime(timeMode), busyDuration(duration), _template(std::move(t)) {}
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;
    Pool(Pool&& o) noexcept
        : workAccordingToTime(o.workAccordingToTime), busyDuration(o.busyDuration), _list(std::move(o._list)),
          _template(std::move(o._template)) {
        o._list.clear();
    }
    // Disposes this pool's objects first, then takes over o's.
    Pool& operator=(Pool&& o) noexcept {
        if (this == &o) return *this;
        Dispose();
        workAccordingToTime = o.workAccordingToTime;
        busyDuration = o.busyDuration;
        _list = std::move(o._list);
        _template = std::move(o._template);
        o._list.clear();
        return *this;
    }
    ~Pool() override { Dispose(); }

    const platform::Template& Template() const { return _template; }
    void SetTemplate(platform::Template t) { _template = std::move(t); }
    // One entry per object made, in creation order.
    const std::vector<PoolItem>& list() const { return _list; }

    // A free object, marked in use; a new copy of the Template when none is free (in the Template's own
    // state: the caller activates and places it). Null when none is free and there is no Template, or when
    // the copy has no T (its empty entry is dropped by the next search).
    T* GetAvailableObject();
    void SetObjectAvailable(const platform::Component& obj) override;
    // Drops the entries whose object is gone.
    void CheckNull();
    // Destroys the objects still in use (at the end of the frame) and forgets every entry; free objects
    // stay in the scene. Objects already gone, as in a scene being torn down, are skipped.
    void Dispose();

    bool workAccordingToTime = false;
    float busyDuration = 0;

private:
    std::vector<PoolItem> _list;
    platform::Template _template;
};

template <class T>
requires std::derived_from<T, platform::Component> T* Pool<T>::GetAvailableObject() {
    CheckNull();
    // By index: an object may release itself (or others) while it is asked.
    for (size_t i = 0; i < _list.size(); ++i)
        if (auto* pooled = dynamic_cast<IPooledObject*>(_list[i].value.Get())) pooled->CheckAvailable(*this);

    float now = platform::Clock::Current().time();
    for (PoolItem& item : _list) {
        if (!item.value) continue;
        if (!item.isInUse || (workAccordingToTime && now - item.lastUseTime > busyDuration)) {
            item.isInUse = true;
            item.UpdateTime();
            return item.value.Get();
        }
    }

    if (!_template) return nullptr;
    platform::SceneManager& scenes = platform::SceneManager::Current();
    if (!scenes.hasActiveScene()) {
        platform::Log::Error("Pool: no active scene to make a copy of '" + _template.name() + "' in");
        return nullptr;
    }
    T* made = _template.Instantiate(scenes.activeScene()).GetComponent<T>();
    _list.emplace_back(platform::Ref<T>(made), true);
    return made;
}

template <class T>
requires std::derived_from<T, platform::Component>
void Pool<T>::SetObjectAvailable(const platform::Component& obj) {
    for (PoolItem& item : _list)
        if (item.value.Get() == &obj) {
            item.isInUse = false;
            item.UpdateTime();
            return;
        }
    throw std::out_of_range("Pool::SetObjectAvailable: '" + obj.sceneObject().name() +
                            "' is not an object of this pool");
}

template <class T>
requires std::derived_from<T, platform::Component>
void Pool<T>::CheckNull() {
    std::erase_if(_list, [](const PoolItem& item) { return !item.value; });
}

template <class T>
requires std::derived_from<T, platform::Component>
void Pool<T>::Dispose() {
    for (PoolItem& item : _list)
        if (item.isInUse)
            if (T* obj = item.value.Get()) obj->scene().Destroy(obj->sceneObject());
    _list.clear();
}

} // namespace Keldo::Helpers
