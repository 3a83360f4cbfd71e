// Particle simulation (CPU, scaled time, the engine's Random).
#include "engine/render/particles.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/render/world.h"

namespace glb {
namespace {
// Runs the particle simulation, from spawning to removal. Each frame simulate ages and moves the
// live particles, emits new ones through emit and spawn, and then hands the system to one
// collision tester shared by all systems. The tester calls back into reportHit, which only queues
// the particles to remove; simulate erases them once the tester returns, so the indices it is
// working through do not shift under it.
ParticleSystem::CollisionTester& tester() {
    static ParticleSystem::CollisionTester t;
    return t;
}

// About 52% of the draws from the cube fall inside the unit ball, so 16 misses in a row are very
// rare; up is then the fallback. The lower bound on the squared length avoids dividing by almost
// zero.
Vec3 randomUnit() {
    // Rejection sampling keeps the directions even and the draws countable.
    for (int i = 0; i < 16; ++i) {
        Vec3 v{Random::range(-1, 1), Random::range(-1, 1), Random::range(-1, 1)};
        float l = sqrLength(v);
        if (l > 1e-4f && l <= 1) return v / std::sqrt(l);
    }
    return Vec3::up();
}
}  // namespace

void ParticleSystem::setCollisionTester(CollisionTester t) { tester() = std::move(t); }

void ParticleSystem::onCreate() {
    if (playOnAwake) play();
}
void ParticleSystem::onEnable() { render::world().particles.add(this); }
void ParticleSystem::onDisable() { render::world().particles.remove(this); }
void ParticleSystem::onFrame() { simulate(Time::delta()); }

// Only a start from the stopped state resets the clock and the emission remainder. After pause,
// playing_ is still true, so play resumes where the system left off.
void ParticleSystem::play() {
    if (!playing_) {
        time_ = 0;
        emitDebt_ = 0;
    }
    playing_ = true;
    paused_ = false;
}

void ParticleSystem::stop(bool clearParticles) {
    playing_ = false;
    paused_ = false;
    if (clearParticles) clear();
}

void ParticleSystem::pause() { paused_ = true; }
void ParticleSystem::clear() { particles_.clear(); }

// Requests beyond maxParticles are dropped, not kept for later. A negative maxParticles counts as
// zero.
void ParticleSystem::emit(int n) {
    for (int i = 0; i < n && static_cast<int>(particles_.size()) < std::max(0, maxParticles); ++i) spawn();
}

void ParticleSystem::spawn() {
    Vec3 pos{}, dir = Vec3::forward();
    switch (shape) {
        case EmitShape::Cone: {
            float a = Random::range(0, 6.2831853f);
            // The square root spreads points evenly over the disc: a draw of 0.25 gives half the
            // radius, which encloses a quarter of the area.
            float r = shapeRadius * std::sqrt(Random::value());
            pos = {r * std::cos(a), r * std::sin(a), 0};
            // The clamp keeps the tangent finite. At 25 degrees spread is about 0.47, so the
            // direction leans at most that far sideways for each unit forward.
            float spread = std::tan(std::clamp(shapeAngle, 0.f, 89.f) * 0.0174532925f);
            float b = Random::range(0, 6.2831853f), k = spread * std::sqrt(Random::value());
            dir = normalized(Vec3{k * std::cos(b), k * std::sin(b), 1});
            break;
        }
        case EmitShape::Sphere:
            dir = randomUnit();
            // Position and direction share one unit vector, so particles move away from the
            // centre. The distance is drawn linearly, which makes the ball denser near its middle.
            pos = dir * (shapeRadius * Random::value());
            break;
        // Only the position is drawn here; dir keeps its forward default.
        case EmitShape::Box:
            pos = {Random::range(-0.5f, 0.5f) * boxSize.x, Random::range(-0.5f, 0.5f) * boxSize.y,
                   Random::range(-0.5f, 0.5f) * boxSize.z};
            break;
    }
    Particle p;
    // The floor keeps age / lifetime in simulate defined for a zero or negative startLifetime.
    p.lifetime = std::max(0.001f, startLifetime);
    p.startSize = p.size = startSize * startSizeMultiplier;
    p.startColor = p.color = startColor;
    if (simulationSpace == SimulationSpace::World) {
        p.position = transform().transformPoint(pos);
        p.velocity = transform().transformDirection(dir) * startSpeed;
    } else {
        p.localPosition = pos;
        p.velocity = dir * startSpeed;
        p.position = transform().transformPoint(pos);
    }
    // A new particle has not moved yet, so its path for the collision tester has zero length.
    p.previousPosition = p.position;
    particles_.push_back(p);
}

void ParticleSystem::simulate(float dt) {
    if (paused_ || dt <= 0) return;
    if (playing_) {
        time_ += dt;
        // This comes before emission, so the step that reaches duration emits nothing. Particles
        // already live still run out their lives.
        if (!looping && time_ >= duration) playing_ = false;
    }
    const Vec3 gravityWorld = Vec3{0, -9.81f, 0} * gravityModifier;
    // Local velocities need gravity in local axes, so that particles still fall towards world down
    // when the object is rotated.
    const Vec3 gravity = simulationSpace == SimulationSpace::World ? gravityWorld
                                                                    : transform().inverseTransformDirection(gravityWorld);
    // Survivors are packed to the front in their old order. live never passes i, so no unread
    // particle is overwritten: if the second of three dies, the third moves to slot 1.
    std::size_t live = 0;
    for (std::size_t i = 0; i < particles_.size(); ++i) {
        Particle p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        p.previousPosition = p.position;
        p.velocity += gravity * dt;
        if (simulationSpace == SimulationSpace::World) {
            p.position += p.velocity * dt;
        } else {
            p.localPosition += p.velocity * dt;
            p.position = transform().transformPoint(p.localPosition);
        }
        float t = p.age / p.lifetime;
        // With startSize 2 and endSizeScale 0.5, the size halfway through life is 2 * (1 - 0.25) =
        // 1.5.
        p.size = p.startSize * (1 + (endSizeScale - 1) * t);
        // Starting again from startColor each step keeps the fade from compounding.
        p.color = p.startColor;
        if (fadeOut) p.color.a *= 1 - t;
        particles_[live++] = p;
    }
    particles_.resize(live);
    if (playing_ && emission && rateOverTime > 0) {
        // Kept in double with a little slack, so that whole seconds of
        // emission give whole counts (ten steps of 0.1 s at 10 a second is 10).
        emitDebt_ += static_cast<double>(rateOverTime) * dt;
        // The fraction carries over: at 25 a second and steps of 0.1 s, the debt of 2.5 emits 2
        // and leaves 0.5, and the next step emits 3. Particles emitted here are not moved until
        // the next step.
        int n = static_cast<int>(emitDebt_ + 1e-6);
        emitDebt_ = std::max(0.0, emitDebt_ - n);
        emit(n);
    }
    if (collision && tester()) {
        tester()(*this);
        if (!pendingKills_.empty()) {
            // A particle may be reported more than once, so duplicates go first. Erasing from the
            // highest index down keeps the lower ones valid: hits 4, 1, 4 erase 4, then 1. The
            // bounds check covers a list that a hit handler has shortened.
            std::sort(pendingKills_.begin(), pendingKills_.end());
            pendingKills_.erase(std::unique(pendingKills_.begin(), pendingKills_.end()), pendingKills_.end());
            for (auto it = pendingKills_.rbegin(); it != pendingKills_.rend(); ++it)
                if (*it < static_cast<int>(particles_.size())) particles_.erase(particles_.begin() + *it);
            pendingKills_.clear();
        }
    }
}

// An out-of-range index or a tag mismatch ends the call before anything is queued or notified.
// Disabled behaviours are not told of the hit.
void ParticleSystem::reportHit(int index, SceneObject& other) {
    if (index < 0 || index >= static_cast<int>(particles_.size())) return;
    if (!collisionTag.empty() && !other.compareTag(collisionTag)) return;
    if (killOnCollision) pendingKills_.push_back(index);
    // Copy first: a handler may add components.
    std::vector<Behaviour*> targets;
    for (auto& c : object().components())
        if (c->isBehaviour() && c->isActiveAndEnabled()) targets.push_back(static_cast<Behaviour*>(c.get()));
    for (Behaviour* b : targets) b->onParticleHit(other);
}

// The strings are the names scene data uses for fields and operations. "stop" is bound to
// stopEmitting, which takes no argument and leaves live particles to run out.
void ParticleSystem::describe(Schema<ParticleSystem>& s) {
    s.field("playOnAwake", &ParticleSystem::playOnAwake)
        .field("looping", &ParticleSystem::looping)
        .field("duration", &ParticleSystem::duration)
        .field("emission", &ParticleSystem::emission)
        .field("rateOverTime", &ParticleSystem::rateOverTime)
        .field("startLifetime", &ParticleSystem::startLifetime)
        .field("startSpeed", &ParticleSystem::startSpeed)
        .field("startSize", &ParticleSystem::startSize)
        .field("startColor", &ParticleSystem::startColor)
        .field("startSizeMultiplier", &ParticleSystem::startSizeMultiplier)
        .field("gravityModifier", &ParticleSystem::gravityModifier)
        .field("simulationSpace", &ParticleSystem::simulationSpace,
               {{"local", SimulationSpace::Local}, {"world", SimulationSpace::World}})
        .field("maxParticles", &ParticleSystem::maxParticles)
        .field("shape", &ParticleSystem::shape,
               {{"cone", EmitShape::Cone}, {"sphere", EmitShape::Sphere}, {"box", EmitShape::Box}})
        .field("shapeAngle", &ParticleSystem::shapeAngle)
        .field("shapeRadius", &ParticleSystem::shapeRadius)
        .field("boxSize", &ParticleSystem::boxSize)
        .field("endSizeScale", &ParticleSystem::endSizeScale)
        .field("fadeOut", &ParticleSystem::fadeOut)
        .field("collision", &ParticleSystem::collision)
        .field("collisionTag", &ParticleSystem::collisionTag)
        .field("killOnCollision", &ParticleSystem::killOnCollision)
        .op("play", &ParticleSystem::play)
        .op("stop", &ParticleSystem::stopEmitting)
        .op("clear", &ParticleSystem::clear)
        .op("setEmission", &ParticleSystem::setEmission)
        .op("toggleEmission", &ParticleSystem::toggleEmission)
        .op("setRateOverTime", &ParticleSystem::setRateOverTime);
}

// The inherited Renderer fields come first, and blend is added to them.
void ParticleRenderer::describe(Schema<ParticleRenderer>& s) {
    s.inherit<Renderer>();
    s.field("blend", &ParticleRenderer::blend,
            {{"material", ParticleBlend::Material}, {"additive", ParticleBlend::Additive}, {"alpha", ParticleBlend::Alpha}});
}

}  // namespace glb
