#pragma once

// Declarations of the picking module's types, for headers that only name them.
namespace platform {

class WorldPicking;
class WorldPointerHandler;
struct WorldPointerEvent;

} // namespace platform
