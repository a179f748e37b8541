#pragma once

// Declarations of the input module's types, for headers that only name them.
namespace platform {

class Input;
class InputQueue;
class InputScript;
struct InputEvent;

} // namespace platform
