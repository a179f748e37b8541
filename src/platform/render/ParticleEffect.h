#pragma once
#include "platform/core/Color.h"
#include "platform/core/Random.h"
#include "platform/core/Vector3.h"
#include "platform/scene/Component.h"
#include <vector>

namespace platform {

// A value drawn uniformly between two bounds for each new particle; one number means a constant.
struct ParticleRange {
    float min = 0, max = 0;
    constexpr ParticleRange(float v = 0) : min(v), max(v) {}
    constexpr ParticleRange(float lo, float hi) : min(lo), max(hi) {}
};

// A number of particles emitted at once, at a time of the effect's cycle.
struct ParticleBurst {
    float time = 0;
    int count = 10;
};

// Where new particles start and which way they fly, in the effect object's space.
enum class ParticleShape {
    Sphere,     // inside the radius, flying outwards
    Hemisphere, // the upper (+y) half of the sphere
    Cone,       // from a disc of the radius, flying along +z within the angle
};

enum class ParticleSpace { World, Local };

// What the effect does to its object when it has finished (no emission left, no particle alive).
enum class ParticleStopAction { None, Disable, Destroy };

enum class ParticleStopBehaviour { StopEmitting, StopEmittingAndClear };

struct Particle {
    Vector3 position, velocity; // in world space, or the object's space for ParticleSpace::Local
    Color color;
    float age = 0, lifetime = 1, size = 0.2f, rotation = 0;
};

// A particle effect: emits by rate and bursts over a cycle of `duration` seconds (repeated when looping),
// simulated every frame in scaled time by the scene's ParticleSystem. Each play draws from its own random
// stream, derived from the run's seed and the scene's count of plays: battles stay reproducible and
// particles never shift the game's own draws. Playing and stopping reach the effects of the children too.
// The object's world scale scales the shape, speeds and sizes (an effect copied at scale 5 is five times
// as big). Disabling the effect or deactivating its object clears it.
class ParticleEffect : public Component {
public:
    float duration = 1.0f;
    bool loop = false;
    bool playOnAwake = true; // plays at the first frame step after being enabled
    ParticleRange startLifetime = 1.0f;
    ParticleRange startSpeed = 2.0f;
    ParticleRange startSize = 0.2f;
    ParticleRange startRotation = 0.0f; // degrees
    Color startColor = Color::white();
    float gravityModifier = 0; // times 9.81 downwards
    float emissionRate = 10;   // particles per second while emitting
    std::vector<ParticleBurst> bursts;
    ParticleShape shape = ParticleShape::Sphere;
    float shapeRadius = 0.1f;
    float coneAngle = 25; // degrees
    ParticleSpace simulationSpace = ParticleSpace::World;
    int maxParticles = 200;
    ParticleStopAction stopAction = ParticleStopAction::None;
    float endSizeFactor = 1; // size at the end of a particle's life, relative to its start
    bool fadeOut = false;    // alpha falls to 0 over a particle's life

    void Play(bool withChildren = true);
    void Stop(ParticleStopBehaviour behaviour = ParticleStopBehaviour::StopEmitting,
              bool withChildren = true);
    // Removes every live particle.
    void Clear();

    // From Play until stopped, or, without loop, until the cycle has ended and its particles have died.
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    // Playing or still showing particles.
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Seconds into the current cycle.
    float time() const { return time_; }

    // Advances the effect by dt seconds; returns true when it has just finished.
    bool Simulate(float dt);

    // The particle's size and colour at its age.
    float SizeOf(const Particle& p) const;
    Color ColorOf(const Particle& p) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class ParticleSystem;
    void PlaySelf();
    void StopSelf(ParticleStopBehaviour behaviour);
    void EmitOver(float from, float to);
    void Emit(int count);

    std::vector<Particle> particles_;
    Random random_;
    float time_ = 0;
    float emitCarry_ = 0;
    bool cycleStarted_ = false; // the current cycle's first span has been emitted
    bool playing_ = false;
    bool emitting_ = false;
    bool pendingFinish_ = false;
    bool awakePlayPending_ =
        false; // enabled: plays at its first step, so fields set after AddComponent count
    int systemIndex_ = -1;
};

} // namespace platform
