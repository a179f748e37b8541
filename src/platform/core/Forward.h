#pragma once

// Declarations of the core module's types, for headers that only name them.
namespace platform {

class Clock;
class DataError;
class DataNode;
class DebugLines;
class Json;
class Log;
class Random;
class Screen;
struct Color;
struct Culture;
struct Matrix4x4;
struct ObjectLife;
struct Quaternion;
struct Ray;
struct Vector2;
struct Vector3;
struct Vector4;
template <class... Args>
class ActionList;

} // namespace platform
