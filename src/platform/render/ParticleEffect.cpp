/*
 * Runs one particle effect from play to finish. Playing reseeds the random stream and rewinds the
 * cycle; each simulation step then ages and moves the live particles, emits for the time that has
 * passed and reports the finish once. Emission works on spans of cycle time, which feed both the
 * steady rate and the bursts into one routine that creates particles. Enabling registers the
 * effect with the scene's particle system, and disabling removes it and drops its state.
 */
#include "platform/render/ParticleEffect.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Scene.h"
#include <algorithm>
#include <cmath>

namespace platform {

namespace {
constexpr float kGravity = 9.81f;

float Draw(Random& random, ParticleRange r) {
    // Equal bounds take no number from the stream, so a constant does not shift the later draws.
    return r.min == r.max ? r.min : random.Range(r.min, r.max);
}

// The largest axis of the object's world scale: an effect copied at scale 5 is five times as big.
float ScaleFactor(const Transform& t) {
    Vector3 s = t.lossyScale();
    return std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
}
} // namespace

void ParticleEffect::Play(bool withChildren) {
    PlaySelf();
    if (withChildren)
        for (ParticleEffect* e : sceneObject().GetComponentsInChildren<ParticleEffect>())
            if (e != this) e->PlaySelf();
}

void ParticleEffect::Stop(ParticleStopBehaviour behaviour, bool withChildren) {
    StopSelf(behaviour);
    if (withChildren)
        for (ParticleEffect* e : sceneObject().GetComponentsInChildren<ParticleEffect>(true))
            if (e != this) e->StopSelf(behaviour);
}

void ParticleEffect::Clear() {
    particles_.clear();
}

void ParticleEffect::PlaySelf() {
    awakePlayPending_ = false;
    // Playing again while emitting changes nothing. Once emission has ended, it restarts the cycle
    // and keeps the particles still alive.
    if (playing_ && emitting_) return;
    random_.Seed(scene().GetSystem<ParticleSystem>().NextSeed());
    time_ = 0;
    emitCarry_ = 0;
    cycleStarted_ = false;
    playing_ = emitting_ = true;
    pendingFinish_ = true;
}

void ParticleEffect::StopSelf(ParticleStopBehaviour behaviour) {
    awakePlayPending_ = false;
    playing_ = emitting_ = false;
    if (behaviour == ParticleStopBehaviour::StopEmittingAndClear) particles_.clear();
}

bool ParticleEffect::Simulate(float dt) {
    if (awakePlayPending_ && playOnAwake) PlaySelf();
    awakePlayPending_ = false;
    if (!particles_.empty()) {
        Vector3 gravity = Vector3::down() * (kGravity * gravityModifier);
        if (simulationSpace == ParticleSpace::Local) gravity = transform().InverseTransformDirection(gravity);
        for (size_t i = 0; i < particles_.size();) {
            Particle& p = particles_[i];
            p.age += dt;
            if (p.age >= p.lifetime) {
                // Fills the gap with the last particle, so order is not kept. The index stays put
                // because the particle moved in still needs its step.
                p = particles_.back();
                particles_.pop_back();
                continue;
            }
            p.velocity += gravity * dt;
            p.position += p.velocity * dt;
            ++i;
        }
    }
    if (emitting_) {
        // A loop needs a positive duration: subtracting zero below would never bring t under it.
        bool cycles = loop && duration > 0;
        float from = time_, t = time_ + dt;
        for (;;) {
            // Splits a step that crosses the cycle's end. Looping with duration 1, time 0.9 and dt
            // 0.25, it emits over 0.9 to 1, then over 0 to 0.15, and time ends at 0.15.
            float to = std::min(t, std::max(duration, 0.0f));
            EmitOver(from, to);
            if (t < duration) {
                time_ = t;
                break;
            }
            if (!cycles) {
                time_ = std::max(duration, 0.0f);
                emitting_ = false;
                break;
            }
            t -= duration;
            from = 0;
            cycleStarted_ = false;
        }
    }
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
    // Also reached after a stop, but only when the last particle has died; clearing the flag makes
    // the finish count once per play.
    if (pendingFinish_ && !playing_ && particles_.empty()) {
        pendingFinish_ = false;
        return true;
    }
    return false;
}

void ParticleEffect::EmitOver(float from, float to) {
    // The fraction is carried over: at rate 10, a span of 0.25 gives 2.5, so 2 are emitted and 0.5
    // waits for the next span.
    emitCarry_ += emissionRate * (to - from);
    if (emitCarry_ >= 1) {
        float whole = std::floor(emitCarry_);
        emitCarry_ -= whole;
        Emit(static_cast<int>(whole));
    }
    // A burst at the very start of a cycle fires with the cycle's first span.
    for (const ParticleBurst& b : bursts)
        if ((cycleStarted_ ? b.time > from : b.time >= from) && b.time <= to) Emit(b.count);
    cycleStarted_ = true;
}

void ParticleEffect::Emit(int count) {
    // Whatever exceeds the room left under maxParticles is dropped, not postponed.
    count = std::min(count, maxParticles - static_cast<int>(particles_.size()));
    if (count <= 0) return;
    if (particles_.capacity() == 0) particles_.reserve(static_cast<size_t>(std::min(maxParticles, 64)));
    const Transform& t = transform();
    bool world = simulationSpace == ParticleSpace::World;
    // World particles take the object's scale into their size now; local ones keep the plain size
    // and are scaled when gathered for drawing.
    float scale = world ? ScaleFactor(t) : 1.0f;
    float tanCone = std::tan(Mathf::Clamp(coneAngle, 0.0f, 89.0f) * Mathf::Deg2Rad);
    for (int i = 0; i < count; ++i) {
        Vector3 pos, dir;
        switch (shape) {
        case ParticleShape::Sphere:
        case ParticleShape::Hemisphere: {
            Vector3 u = random_.InsideUnitSphere();
            if (shape == ParticleShape::Hemisphere) u.y = std::fabs(u.y);
            pos = u * shapeRadius;
            dir = u.Normalized();
            // A point at the very centre has no outward direction, so it flies up.
            if (dir == Vector3::zero()) dir = Vector3::up();
            break;
        }
        case ParticleShape::Cone: {
            Vector2 c = random_.InsideUnitCircle();
            pos = Vector3{c.x, c.y, 0} * shapeRadius;
            // The tilt grows with distance from the axis: the centre flies straight along +z, the
            // rim at the full cone angle.
            dir = Vector3{c.x * tanCone, c.y * tanCone, 1}.Normalized();
            break;
        }
        }
        Particle p;
        float speed = Draw(random_, startSpeed);
        // The floor keeps the divisions by lifetime in SizeOf and ColorOf finite.
        p.lifetime = std::max(Draw(random_, startLifetime), 1e-4f);
        p.size = Draw(random_, startSize) * scale;
        p.rotation = Draw(random_, startRotation);
        p.color = startColor;
        if (world) {
            p.position = t.TransformPoint(pos);
            p.velocity = t.TransformVector(dir * speed);
        } else {
            p.position = pos;
            p.velocity = dir * speed;
        }
        particles_.push_back(p);
    }
}

float ParticleEffect::SizeOf(const Particle& p) const {
    // With size 0.2 and endSizeFactor 0.5, a particle at half its life has k = 0.5 and size 0.15.
    float k = p.age / p.lifetime;
    return p.size * (1.0f + (endSizeFactor - 1.0f) * k);
}

Color ParticleEffect::ColorOf(const Particle& p) const {
    Color c = p.color;
    if (fadeOut) c.a *= 1.0f - p.age / p.lifetime;
    return c;
}

void ParticleEffect::OnEnable() {
    scene().GetSystem<ParticleSystem>().Add(*this);
    awakePlayPending_ = true;
}

void ParticleEffect::OnDisable() {
    if (ParticleSystem* s = scene().FindSystem<ParticleSystem>()) s->Remove(*this);
    particles_.clear();
    // Dropping the pending finish means that disabling an effect does not trigger its stop action.
    playing_ = emitting_ = pendingFinish_ = awakePlayPending_ = false;
}

} // namespace platform
