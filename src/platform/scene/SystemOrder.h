#pragma once

namespace platform {

// Where each scene system runs among the others within a frame step: lower first. Every system takes its
// place from here, so the order never depends on which system a scene happens to make first.
namespace SystemOrder {
// Fixed steps: the physics step and its callbacks.
inline constexpr int Physics = 100;
// Before the behaviours' updates: pointer events on the interface, then presses that reach the world.
inline constexpr int PointerDispatch = 200;
inline constexpr int WorldPicking = 250;
// After routines: animation controllers.
inline constexpr int Animation = 300;
// Late update: tweens move objects first, then particles simulate from where their emitters now stand.
inline constexpr int Tweens = 400;
inline constexpr int Particles = 500;
// End of frame: the mixer, once every sound of the frame has been asked for.
inline constexpr int Audio = 600;
// Systems that keep per-scene state, and the interface's layout (alone in its step, before the draw).
inline constexpr int Bookkeeping = 1000;
} // namespace SystemOrder

} // namespace platform
