#pragma once

// Declarations of the routine module's types, for headers that only name them.
namespace platform {

class Routine;
class RoutineHandle;
class RoutineScheduler;
struct RoutineState;
struct WaitForNextFrame;
struct WaitForSeconds;
struct WaitForSecondsRealtime;
struct WaitUntil;
struct WaitWhile;

} // namespace platform
