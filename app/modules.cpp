// The module list: one line per layer. A layer offers engine/<layer>/module.h
// (or platform/module.h) with `void register<Layer>Types();`, when it has
// script actions `void register<Layer>ScriptActions();`, and, when it takes
// part in the frame, `std::unique_ptr<Subsystem> make<Layer>System(const
// AppConfig&);`, and gets a line here.
//
// Order matters: subsystems run their hooks in this order within each phase
// of the frame. Input comes first (the script runner, added by the app before
// every module, injects ahead of it); the profile comes last, so that its
// commit at the end of the frame takes what the others wrote.
#include "app/modules.h"

#include <vector>

#include "app/quality_pick.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/module.h"
#include "engine/core/content_folder.h"
#include "engine/input/input.h"
#include "engine/input/module.h"
#include "engine/input/script_actions.h"
#include "engine/physics/module.h"
#include "engine/physics/physics.h"
#include "engine/demo/demo.h"
#include "engine/render/module.h"
#include "engine/render/particles.h"
#include "engine/render/world_lines.h"
#include "engine/service/profile_system.h"
#include "engine/ui/module.h"
#include "engine/ui/script_actions.h"
#include "platform/module.h"
#include "platform/script/ads_script.h"

namespace glb {

namespace {

// After the input phase: F3 toggles the physics debug view (the collider
// outlines, which the renderer draws).
class DebugViewKey : public Subsystem {
public:
    void beginFrame() override {
        if (Input::keyDown(Key::F3)) physics::toggleDebugView();
    }
};
std::unique_ptr<Subsystem> makeDebugViewKey(const AppConfig&) { return std::make_unique<DebugViewKey>(); }

const AppModule kModules[] = {
    // core and content have no types and no subsystem of their own: the app
    // drives the engine and sets the scene source itself.
    {"input", &registerInputTypes, &registerInputScriptActions, &makeInputSystem},
    {"debugView", nullptr, nullptr, &makeDebugViewKey},
    {"physics", &registerPhysicsTypes, nullptr, &makePhysicsSystem},
    {"render", &registerRenderTypes, nullptr, &makeRenderSystem},
    // The demo scene's behaviours (engine/demo).
    {"demo", &registerDemoTypes, nullptr, nullptr},
    {"ui", &registerUiTypes, &registerUiScriptActions, &makeUiSystem},
    {"audio", &registerAudioTypes, nullptr, &makeAudioSystem},
    {"platform", &registerPlatformTypes, &registerPlatformScriptActions, &makePlatformSystem},
    {"profile", nullptr, nullptr, &makeProfileSystem},
    // After the renderer and the profile: the player's quality level.
    {"quality", nullptr, nullptr, &makeQualityPick},
};

std::vector<void (*)()>& extraTypes() {
    static std::vector<void (*)()> v;
    return v;
}
}  // namespace

std::span<const AppModule> appModules() { return kModules; }

void addModuleSystems(Engine& engine, const AppConfig& config) {
    for (const AppModule& m : appModules())
        if (m.makeSystem)
            if (auto s = m.makeSystem(config)) engine.addSubsystem(std::move(s));
}

void addExtraTypes(void (*registerTypes)()) {
    if (registerTypes) extraTypes().push_back(registerTypes);
}

void registerAllTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    for (const AppModule& m : appModules())
        if (m.registerTypes) m.registerTypes();
    for (auto* extra : extraTypes()) extra();
    for (const AppModule& m : appModules())
        if (m.registerScriptActions) m.registerScriptActions();
}

void configureModules(const AppConfig& config) {
    if (!config.contentDir.empty()) setContentFolder(config.contentDir);
    setWorldLineSource([](std::vector<WorldLine>& out) {
        for (const DebugLine& l : physics::debugViewLines()) out.push_back({l.from, l.to, l.color});
    });
    // Particles that collide: each frame a system with "collision" on is tested
    // segment by segment (where each particle was, to where it is) against the
    // physics world; the system itself checks the tag of what was hit. The ray
    // reaches a centimetre past the particle, so one that stops exactly on a face
    // (and would start the next segment inside the shape, unseen) still counts.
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
    setRenderContentDir(contentFolder());
    setAudioContentDir(contentFolder());
}

}  // namespace glb
