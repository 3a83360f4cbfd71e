// The module list: one line per layer. A layer offers engine/<layer>/module.h
// (or platform/module.h) with `void register<Layer>Types();` and, when it
// takes part in the frame, `std::unique_ptr<Subsystem>
// make<Layer>System(const AppConfig&);`, and gets a line here. A layer whose
// library is not built yet is left out (GLB_HAS_<LAYER>, set by CMake).
//
// Order matters: subsystems run their hooks in this order within each phase
// of the frame. Input comes first (the script runner, added by the app before
// every module, injects ahead of it); the profile comes last, so that its
// commit at the end of the frame takes what the others wrote.
#include "engine/app/modules.h"

#include <vector>

#include "engine/app/profile_system.h"

#if defined(GLB_HAS_INPUT) && __has_include("engine/input/module.h")
#include "engine/input/module.h"
#define GLB_WIRE_INPUT 1
#endif
#if defined(GLB_HAS_PHYSICS) && __has_include("engine/physics/module.h")
#include "engine/physics/module.h"
#define GLB_WIRE_PHYSICS 1
#endif
#if defined(GLB_HAS_RENDER) && __has_include("engine/render/module.h")
#include "engine/render/module.h"
#define GLB_WIRE_RENDER 1
#endif
#if defined(GLB_HAS_UI) && __has_include("engine/ui/module.h")
#include "engine/ui/module.h"
#define GLB_WIRE_UI 1
#endif
#if defined(GLB_HAS_AUDIO) && __has_include("engine/audio/module.h")
#include "engine/audio/module.h"
#define GLB_WIRE_AUDIO 1
#if __has_include("engine/audio/audio_clip.h")
#include "engine/audio/audio_clip.h"
#define GLB_WIRE_AUDIO_DIR 1
#endif
#endif
#if defined(GLB_HAS_PLATFORM) && __has_include("platform/module.h")
#include "platform/module.h"
#define GLB_WIRE_PLATFORM 1
#endif

// The collider outlines: F3 switches them on and off, the renderer draws them.
#if defined(GLB_WIRE_INPUT) && defined(GLB_WIRE_PHYSICS) && defined(GLB_WIRE_RENDER)
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/render/world_lines.h"
#define GLB_WIRE_DEBUG_VIEW 1
#endif

// Particles that collide: each frame a system with "collision" on is tested
// segment by segment (where each particle was, to where it is) against the
// physics world; the system itself checks the tag of what was hit. The ray
// reaches a centimetre past the particle, so one that stops exactly on a face
// (and would start the next segment inside the shape, unseen) still counts.
#if defined(GLB_WIRE_PHYSICS) && defined(GLB_WIRE_RENDER)
#include "engine/physics/physics.h"
#include "engine/render/particles.h"
#define GLB_WIRE_PARTICLE_HITS 1
#endif

#if defined(GLB_HAS_RENDER_DEMO) && __has_include("engine/demo/demo.h")
#include "engine/demo/demo.h"
#define GLB_WIRE_RENDER_DEMO 1
#endif

#if defined(GLB_HAS_INPUT_SCRIPT) && __has_include("engine/input/script_actions.h")
#include "engine/input/script_actions.h"
#define GLB_WIRE_INPUT_SCRIPT 1
#endif
#if defined(GLB_HAS_UI_SCRIPT) && __has_include("engine/ui/script_actions.h")
#include "engine/ui/script_actions.h"
#define GLB_WIRE_UI_SCRIPT 1
#endif
#if defined(GLB_HAS_PLATFORM_SCRIPT) && __has_include("platform/script/ads_script.h")
#include "platform/script/ads_script.h"
#define GLB_WIRE_PLATFORM_SCRIPT 1
#endif

namespace glb {

namespace {

#ifdef GLB_WIRE_DEBUG_VIEW
// After the input phase: F3 toggles the physics debug view.
class DebugViewKey : public Subsystem {
public:
    void beginFrame() override {
        if (Input::keyDown(Key::F3)) physics::toggleDebugView();
    }
};
std::unique_ptr<Subsystem> makeDebugViewKey(const AppConfig&) { return std::make_unique<DebugViewKey>(); }
#endif

const AppModule kModules[] = {
    // core and content have no types and no subsystem of their own: the app
    // drives the engine and sets the scene source itself.
#ifdef GLB_WIRE_INPUT
    {"input", &registerInputTypes, &makeInputSystem},
#endif
#ifdef GLB_WIRE_DEBUG_VIEW
    {"debugView", nullptr, &makeDebugViewKey},
#endif
#ifdef GLB_WIRE_PHYSICS
    {"physics", &registerPhysicsTypes, &makePhysicsSystem},
#endif
#ifdef GLB_WIRE_RENDER
    {"render", &registerRenderTypes, &makeRenderSystem},
#endif
#ifdef GLB_WIRE_UI
    {"ui", &registerUiTypes, &makeUiSystem},
#endif
#ifdef GLB_WIRE_AUDIO
    {"audio", &registerAudioTypes, &makeAudioSystem},
#endif
#ifdef GLB_WIRE_PLATFORM
    {"platform", &registerPlatformTypes, &makePlatformSystem},
#endif
    {"profile", nullptr, &makeProfileSystem},
};

std::vector<void (*)()>& extraTypes() {
    static std::vector<void (*)()> v;
    return v;
}
}  // namespace

std::span<const AppModule> appModules() { return kModules; }

void addExtraTypes(void (*registerTypes)()) {
    if (registerTypes) extraTypes().push_back(registerTypes);
}

void registerAllTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    for (const AppModule& m : appModules())
        if (m.registerTypes) m.registerTypes();
#ifdef GLB_WIRE_RENDER_DEMO
    registerDemoTypes();
#endif
    for (auto* extra : extraTypes()) extra();
#ifdef GLB_WIRE_INPUT_SCRIPT
    registerInputScriptActions();
#endif
#ifdef GLB_WIRE_UI_SCRIPT
    registerUiScriptActions();
#endif
#ifdef GLB_WIRE_PLATFORM_SCRIPT
    registerPlatformScriptActions();
#endif
}

void configureModules(const AppConfig& config) {
#ifdef GLB_WIRE_DEBUG_VIEW
    setWorldLineSource([](std::vector<WorldLine>& out) {
        for (const DebugLine& l : physics::debugViewLines()) out.push_back({l.from, l.to, l.color});
    });
#endif
#ifdef GLB_WIRE_PARTICLE_HITS
    ParticleSystem::setCollisionTester([](ParticleSystem& system) {
        const std::span<const Particle> particles = system.particles();
        for (int i = 0; i < static_cast<int>(particles.size()); ++i) {
            const Vec3 from = particles[i].previousPosition;
            const Vec3 step = particles[i].position - from;
            const float length = glb::length(step);
            if (length <= 1e-6f) continue;
            RaycastHit hit;
            if (physics::raycast(from, step / length, length + 0.01f, kAllLayers, hit) && hit.object)
                system.reportHit(i, *hit.object);
        }
    });
#endif
#ifdef GLB_WIRE_RENDER
    setRenderContentDir(config.contentDir);
#endif
#ifdef GLB_WIRE_AUDIO_DIR
    setAudioContentDir(config.contentDir);
#endif
    (void)config;
}

}  // namespace glb
