#pragma once
#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"
#include "platform/scene/Ref.h"
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>

namespace platform {

class Object;
class Scene;

// Folds values into a run's state hash. Components add their own state through
// Component::AddToStateHash. Objects and components are hashed by their place in the scene, which two runs
// that agree share, never by address or instance id.
class StateHasher {
public:
    StateHasher() = default;
    // Places objects and components in this scene.
    explicit StateHasher(const Scene* scene) : scene_(scene) {}

    // Integers whose width differs between platforms (long, size_t) are hashed as 64-bit ones, so a hash
    // does not depend on the build's word size.
    template <class T>
    requires(std::is_arithmetic_v<T> || std::is_enum_v<T>) void Add(T v) {
        if constexpr (std::is_same_v<T, long> || std::is_same_v<T, unsigned long>) {
            std::conditional_t<std::is_signed_v<T>, int64_t, uint64_t> wide = v;
            Bytes(&wide, sizeof wide);
        } else {
            Bytes(&v, sizeof v);
        }
    }
    void Add(std::string_view s);
    void Add(const char* s) { Add(std::string_view(s)); }
    void Add(const std::string& s) { Add(std::string_view(s)); }
    void Add(Vector3 v);
    void Add(Quaternion q);
    // A scene object or component of the scene by its place; absent (null or destroyed) as absent.
    void Add(const Object* o);
    template <class T>
    void Add(const Ref<T>& r) {
        Add(static_cast<const Object*>(r.Get()));
    }
    void Bytes(const void* data, size_t size);

    uint64_t value() const { return h_; }

private:
    void Place();

    uint64_t h_ = 1469598103934665603ull; // FNV-1a
    const Scene* scene_ = nullptr;
    bool placed_ = false;
    std::unordered_map<const Object*, uint64_t> places_; // built when the first object is added
};

} // namespace platform
