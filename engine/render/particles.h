// Particle systems: simulated on the CPU each frame in scaled time, with the
// engine's seeded Random (runs repeat exactly), drawn as camera-facing
// squares by a ParticleRenderer on the same object (without one, with the
// built-in soft additive dot).
//
// Scene fields of ParticleSystem (defaults in brackets):
//   "playOnAwake" [true]  "looping" [true]  "duration" seconds of one cycle [5]
//   "emission" emission on/off [true]  "rateOverTime" particles a second [10]
//   "startLifetime" seconds [5]  "startSpeed" units/s [5]  "startSize" [1]
//   "startColor" [white]  "startSizeMultiplier" scales startSize [1]
//   "gravityModifier" times 9.81 down [0]  "simulationSpace" "local" | "world" [local]
//   "maxParticles" [1000]  "shape" "cone" | "sphere" | "box" [cone]
//   "shapeAngle" cone half-angle degrees [25]  "shapeRadius" [1]  "boxSize" [1,1,1]
//   "endSizeScale" size at death relative to birth [1]  "fadeOut" alpha to 0 over life [false]
//   "collision" test particles against colliders [false]  "collisionTag" only
//   objects with this tag count ("" = any)  "killOnCollision" [true]
// Particles leave along the object's forward axis (cone) or outward (sphere, box).
//
// Collision: the physics layer sets a tester with setCollisionTester(); after
// each step every system with "collision" on is handed to it. The tester
// reads particles() (position and previousPosition, in world space) and calls
// reportHit(index, object) for each particle that hit something; reportHit
// checks the tag, calls onParticleHit(object) on the behaviours of this
// system's object and removes the particle when killOnCollision is set.
#pragma once

#include <functional>
#include <span>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/registry.h"
#include "engine/math/color.h"
#include "engine/math/vec.h"
#include "engine/render/renderer.h"

namespace glb {

enum class SimulationSpace { Local, World };
enum class EmitShape { Cone, Sphere, Box };

struct Particle {
    Vec3 position;          // world space (local-space systems are converted each step)
    Vec3 previousPosition;  // world space, before this step
    Vec3 velocity;          // in the simulation space
    Vec3 localPosition;     // local-space systems only
    float age = 0;
    float lifetime = 1;
    float size = 1;         // now
    Color color;            // now
    float startSize = 1;
    Color startColor;
};

class ParticleSystem : public Behaviour {
public:
    bool playOnAwake = true;
    bool looping = true;
    float duration = 5;
    bool emission = true;
    float rateOverTime = 10;
    float startLifetime = 5;
    float startSpeed = 5;
    float startSize = 1;
    Color startColor = Color::white();
    float startSizeMultiplier = 1;
    float gravityModifier = 0;
    SimulationSpace simulationSpace = SimulationSpace::Local;
    int maxParticles = 1000;
    EmitShape shape = EmitShape::Cone;
    float shapeAngle = 25;
    float shapeRadius = 1;
    Vec3 boxSize{1, 1, 1};
    float endSizeScale = 1;
    bool fadeOut = false;
    bool collision = false;
    std::string collisionTag;
    bool killOnCollision = true;

    // Bindable operations: "play", "stop", "clear", "setEmission" (bool),
    // "toggleEmission" and "setRateOverTime" (float, for a slider).
    void play();
    // Stops emitting; live particles run out their lives (or are removed at once with clear).
    void stop(bool clearParticles = false);
    void clear();
    void pause();
    void stopEmitting() { stop(false); }
    void setEmission(bool on) { emission = on; }
    void toggleEmission() { emission = !emission; }
    void setRateOverTime(float r) { rateOverTime = r; }
    bool isPlaying() const { return playing_; }
    bool isPaused() const { return paused_; }
    bool isEmitting() const { return playing_ && emission; }
    // Emits n particles now (also while stopped).
    void emit(int n);
    int particleCount() const { return static_cast<int>(particles_.size()); }
    std::span<const Particle> particles() const { return particles_; }
    // Advances the simulation by dt seconds (the frame hook calls it with Time::delta()).
    void simulate(float dt);
    float time() const { return time_; }

    void reportHit(int particleIndex, SceneObject& other);
    using CollisionTester = std::function<void(ParticleSystem&)>;
    static void setCollisionTester(CollisionTester tester);

    void onCreate() override;
    void onFrame() override;
    void onEnable() override;
    void onDisable() override;
    static void describe(Schema<ParticleSystem>& s);

    int worldIndex = -1;  // renderer use

private:
    void spawn();

    std::vector<Particle> particles_;
    std::vector<int> pendingKills_;
    bool playing_ = false;
    bool paused_ = false;
    float time_ = 0;
    double emitDebt_ = 0;
};

// How a particle system on the same object is drawn. Scene fields: those of a
// renderer ("material", "color", "texture"; the default material is the
// built-in "particle"), and "blend" "additive" | "alpha" | "material" (default
// "material": as the material says).
enum class ParticleBlend { Material, Additive, Alpha };

class ParticleRenderer : public Renderer {
public:
    ParticleBlend blend = ParticleBlend::Material;
    const char* defaultMaterialName() const override { return "particle"; }
    static void describe(Schema<ParticleRenderer>& s);
};

}  // namespace glb
