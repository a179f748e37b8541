#pragma once
#include <cstdint>
#include <type_traits>

namespace platform {

class Behaviour;

// Which per-frame hooks of Behaviour a component type has its own of, known when it is added: the scene
// walks each hook's list, and a type that keeps the empty default costs that walk nothing. A hook that
// cannot be named from here (private or overloaded) counts as the type's own.
namespace BehaviourHooks {
inline constexpr uint8_t FixedUpdate = 1, Update = 2, LateUpdate = 4;

template <class T>
constexpr bool OwnFixedUpdate() {
    if constexpr (requires { &T::FixedUpdate; })
        return !std::is_same_v<decltype(&T::FixedUpdate), void (Behaviour::*)()>;
    else
        return true;
}
template <class T>
constexpr bool OwnUpdate() {
    if constexpr (requires { &T::Update; })
        return !std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>;
    else
        return true;
}
template <class T>
constexpr bool OwnLateUpdate() {
    if constexpr (requires { &T::LateUpdate; })
        return !std::is_same_v<decltype(&T::LateUpdate), void (Behaviour::*)()>;
    else
        return true;
}

template <class T>
constexpr uint8_t Of() {
    if constexpr (std::is_base_of_v<Behaviour, T>)
        return static_cast<uint8_t>((OwnFixedUpdate<T>() ? FixedUpdate : 0) | (OwnUpdate<T>() ? Update : 0) |
                                    (OwnLateUpdate<T>() ? LateUpdate : 0));
    else
        return 0;
}
} // namespace BehaviourHooks

} // namespace platform
