#pragma once

// Declarations of the scene module's types, for headers that only name them.
namespace platform {

class Backend;
class Behaviour;
class Component;
class Engine;
class Object;
class Scene;
class SceneManager;
class SceneObject;
class SceneSystem;
class Template;
class Transform;
template <class T>
class Ref;

} // namespace platform
