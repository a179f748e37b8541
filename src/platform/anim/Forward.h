#pragma once

// Declarations of the anim module's types, for headers that only name them.
namespace platform {

class AnimController;
class AnimControllerDefinition;
class AnimationCurve;
class AnimationSystem;
class Tween;
class TweenSystem;
struct Keyframe;

} // namespace platform
