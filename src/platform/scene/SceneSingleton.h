#pragma once
#include "platform/scene/SceneManager.h"
#include <typeinfo>

namespace platform {

// The one T of a scene (a game manager): found by type in the active scene on first use and remembered by
// that scene, so it reads absent once its component or its scene is gone. Nothing outlives the scene.
template <class T>
class SceneSingleton {
public:
    // The instance in the running engine's active scene; null without an active scene or a T in it.
    static T* Instance() {
        SceneManager& scenes = SceneManager::Current();
        return scenes.hasActiveScene() ? Instance(scenes.activeScene()) : nullptr;
    }
    static T* Instance(Scene& scene) {
        if (Component* c = scene.SingletonOf(typeid(T))) return static_cast<T*>(c);
        T* found = scene.FindObjectOfType<T>();
        if (found) scene.SetSingleton(typeid(T), *found);
        return found;
    }
    // Makes t the instance of its scene; returns the T it takes over from (null when there was none), so
    // the newest of a kind can replace an older one.
    static T* Replace(T& t) {
        Scene& scene = t.scene();
        T* old = static_cast<T*>(scene.SingletonOf(typeid(T)));
        if (!old)
            for (T* other : scene.FindObjectsOfType<T>(true))
                if (other != &t) {
                    old = other;
                    break;
                }
        scene.SetSingleton(typeid(T), t);
        return old == &t ? nullptr : old;
    }
};

} // namespace platform
