/*
 * Turns a scene's current state into one frame's flat draw list. GatherScene records the screen
 * size, then fills the camera, whose fallback projection needs that size; meshes and lines follow
 * from RenderWorld and billboards from ParticleSystem. Meshes and billboards are appended to
 * emptied lists, while line entries are overwritten in place so that their point buffers survive.
 * Points and matrices are converted to world space here, whatever space their source uses.
 */
#include "platform/render/RenderGather.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderWorld.h"
#include "platform/scene/Scene.h"
#include <algorithm>
#include <cmath>

namespace platform {

namespace {

void GatherCamera(DrawList& out) {
    CameraDraw& cd = out.camera;
    // Starting from defaults keeps the previous frame's camera values from showing through when
    // there is no main camera.
    cd = CameraDraw{};
    // A height of 0 is taken as 1, which keeps the division finite.
    float aspect = static_cast<float>(out.screenWidth) / static_cast<float>(std::max(out.screenHeight, 1));
    Camera* cam = Camera::main();
    if (!cam) {
        cd.projection = Matrix4x4::Perspective(60.0f, aspect, 0.3f, 1000.0f);
        return;
    }
    cd.view = cam->worldToCameraMatrix();
    cd.projection = cam->projectionMatrix();
    cd.position = cam->transform().position();
    cd.clearColor = cam->backgroundColor;
    cd.orthographic = cam->orthographic;
}

void AddMesh(DrawList& out, const Renderer& r, const Matrix4x4& world, const Material* m) {
    MeshDraw& d = out.meshes.emplace_back();
    d.kind = r.primitive;
    d.world = world;
    d.castsShadow = r.castShadows;
    if (m) {
        d.color = m->color;
        d.textureOffset = m->mainTextureOffset;
        d.textureScale = m->mainTextureScale;
        d.renderQueue = m->renderQueue;
        d.lit = !m->unlit;
    }
}

void GatherMeshes(const RenderWorld& world, DrawList& out) {
    for (const Ref<Renderer>& ref : world.meshes()) {
        const Renderer* r = ref.Get();
        if (!r) continue;
        const Matrix4x4& objectMatrix = r->transform().localToWorldMatrix();
        // The mesh matrix is on the right, so it acts within the object's space before the
        // object's own placement.
        Matrix4x4 m = r->hasMeshTransform() ? objectMatrix * r->meshMatrix() : objectMatrix;
        const auto& slots = r->sharedMaterials();
        // With no slots, or an empty first one, the mesh is still drawn, with the default look of
        // MeshDraw.
        AddMesh(out, *r, m, slots.empty() ? nullptr : slots.front().get());
        for (size_t i = 1; i < slots.size(); ++i)
            if (slots[i] && slots[i]->transparent()) AddMesh(out, *r, m, slots[i].get());
    }
}

void GatherLines(const RenderWorld& world, DrawList& out) {
    // Counts the entries filled this frame; skipped lines take none, so the filled entries stay
    // contiguous at the front.
    size_t used = 0;
    for (const Ref<LineRenderer>& ref : world.lines()) {
        const LineRenderer* l = ref.Get();
        if (!l || l->positions.size() < 2) continue;
        // Reuse the entries (and their point buffers) of earlier frames.
        if (used == out.lines.size()) out.lines.emplace_back();
        LineDraw& d = out.lines[used++];
        if (l->useWorldSpace) {
            d.points.assign(l->positions.begin(), l->positions.end());
        } else {
            const Matrix4x4& m = l->transform().localToWorldMatrix();
            d.points.resize(l->positions.size());
            for (size_t i = 0; i < l->positions.size(); ++i)
                d.points[i] = m.MultiplyPoint3x4(l->positions[i]);
        }
        const auto& slots = l->sharedMaterials();
        d.color = !slots.empty() && slots.front() ? l->color * slots.front()->color : l->color;
        d.width = l->width;
        d.loop = l->loop;
        d.dashed = l->pattern == LinePattern::Dashes;
        const Material* m = !slots.empty() ? slots.front().get() : nullptr;
        d.textureOffset = m ? m->mainTextureOffset : Vector2{0, 0};
        d.textureScale = m ? m->mainTextureScale : Vector2{1, 1};
        d.onTop = m && m->renderQueue >= Material::kOverlayQueue;
    }
    // Drops entries left from a frame with more lines: with five before and three now, the last
    // two go.
    out.lines.resize(used);
}

void GatherParticles(const ParticleSystem& system, DrawList& out) {
    for (const Ref<ParticleEffect>& ref : system.effects()) {
        const ParticleEffect* e = ref.Get();
        if (!e || e->particles().empty()) continue;
        bool local = e->simulationSpace == ParticleSpace::Local;
        const Matrix4x4 world = local ? e->transform().localToWorldMatrix() : Matrix4x4{};
        const Matrix4x4* m = local ? &world : nullptr;
        float scale = 1;
        if (local) {
            Vector3 s = e->transform().lossyScale();
            // A billboard has a single size, so an uneven scale is reduced to its largest axis,
            // sign ignored: (1, -3, 2) gives 3.
            scale = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
        }
        for (const Particle& p : e->particles()) {
            BillboardDraw& b = out.billboards.emplace_back();
            b.position = m ? m->MultiplyPoint3x4(p.position) : p.position;
            b.size = e->SizeOf(p) * scale;
            b.rotationDeg = p.rotation;
            b.color = e->ColorOf(p);
        }
    }
}

} // namespace

void GatherScene(Scene& scene, DrawList& out) {
    // The lines are left out of this clearing because GatherLines reuses their entries and trims
    // the list itself.
    out.meshes.clear();
    out.billboards.clear();
    out.ui.clear();
    out.debugLines.clear();
    out.overlay.clear();
    out.screenWidth = Screen::width();
    out.screenHeight = Screen::height();
    GatherCamera(out);
    if (const RenderWorld* world = scene.FindSystem<RenderWorld>()) {
        GatherMeshes(*world, out);
        GatherLines(*world, out);
    } else {
        // Without a RenderWorld, GatherLines does not run, so last frame's lines would otherwise
        // stay in the list.
        out.lines.clear();
    }
    if (const ParticleSystem* particles = scene.FindSystem<ParticleSystem>())
        GatherParticles(*particles, out);
}

} // namespace platform
