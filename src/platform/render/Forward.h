#pragma once

// Declarations of the render module's types, for headers that only name them.
namespace platform {

class Camera;
class CameraRig;
class LineRenderer;
class Material;
class MeshRenderer;
class ParticleEffect;
class ParticleSystem;
class RenderWorld;
class Renderer;
class SkinnedMeshRenderer;
struct BillboardDraw;
struct CameraDraw;
struct DrawList;
struct LineDraw;
struct MeshDraw;
struct Primitives;
struct ScreenRect;
struct Sprite;
struct UiDraw;
struct UiRectDraw;
struct UiTextDraw;

} // namespace platform
