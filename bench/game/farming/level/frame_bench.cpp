// A headless frame of a tool level: the level controller, the set-up on the
// vehicle, a plough counter on the tool sweeping a field of 220 pieces, the
// guide markers and arrow, and six walking farm characters, against the same
// frame with an empty scene.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/core.h"
#include "engine/physics/module.h"
#include "engine/physics/physics.h"
#include "engine/profile/profile.h"
#include "engine/ui/widgets.h"
#include "game/core/prefs.h"
#include "game/core/shared.h"
#include "game/farming/field_work.h"
#include "game/farming/level_controller.h"
#include "game/farming/level_setup.h"
#include "game/farming/props_characters.h"
#include "game/module.h"

namespace glb {
namespace {

// Drives the vehicle back and forth along the rows of the field.
class Sweep : public Behaviour {
public:
    // Scene time in seconds since the sweep began, summed from frame deltas. The position comes
    // from this value alone, so a run with the same deltas takes the same path.
    float t = 0;
    void onFrame() override {
        t += Time::delta();
        // The vehicle covers 8 m each second and a row is 40 m, so a row takes 5 s and all 11 take
        // 55 s before the path starts over. Rows are run in the same direction: at the end of one,
        // x jumps from 20 back to -20. At t = 6 the distance is 48, so x is 8 and row is 1, which
        // puts the vehicle at (-12, 0, 2).
        const float x = std::fmod(t * 8.f, 40.f);
        const float row = std::fmod(std::floor(t * 8.f / 40.f), 11.f);
        transform().setPosition({x - 20.f, 0.f, row * 2.f});
    }
};

void buildLevel(Scene& s) {
    auto obj = [&](const std::string& name, SceneObject* parent = nullptr) { return &s.createObject(name, parent); };
    FarmLevelController* game = obj("Game")->addComponent<FarmLevelController>();
    // The six references get a panel each, switched off from the start, so none of them is active
    // until something switches it on.
    for (Ref<SceneObject>* r : {&game->settingsPanel, &game->pausePanel, &game->failedPanel,
                                &game->completePanel, &game->completedText, &game->failedText}) {
        SceneObject* p = obj("Panel");
        p->setActive(false);
        r->reset(p);
    }
    game->timerLabel.reset(obj("Timer")->addComponent<Text>());

    // The field: 220 plough pieces, 20 by 11, two metres apart.
    for (int i = 0; i < 220; ++i) {
        // The remainder gives the column and the integer division the row: piece 45 is column 5 of
        // row 2, at x = -10, z = 4. The 2 m row step and the start at z = 0 match Sweep's, so the
        // vehicle passes along the centre line of each row. Change one and the other must follow.
        SceneObject* p = obj("Plough" + std::to_string(i));
        p->setTag("plough");
        p->transform().setPosition({float(i % 20) * 2.f - 20.f, 0.f, float(i / 20) * 2.f});
        p->addComponent<BoxCollider>()->setSize({0.5f, 0.2f, 0.5f});
    }
    SceneObject* levels = obj("Levels");
    SceneObject* vehicle = obj("Tractor");
    // Kinematic, because Sweep sets the position itself each frame and forces from the simulation
    // must not move the body as well.
    vehicle->addComponent<RigidBody>()->setKinematic(true);
    auto* trigger = vehicle->addComponent<BoxCollider>();
    // A trigger reports overlaps without pushing back, so the vehicle can pass through the pieces'
    // solid boxes.
    trigger->setTrigger(true);
    trigger->setSize({1.5f, 1.f, 1.5f});
    vehicle->addComponent<Sweep>();
    auto* spray = vehicle->addComponent<PloughCounter>();
    spray->progressText.reset(obj("SprayText")->addComponent<Text>());
    auto* home = vehicle->addComponent<ToolRoute>();
    // The levels go into the list in order, so index 0 holds Level1 and index 13 holds Level14.
    // Each has the same three children, bare objects with no content of their own.
    for (int i = 0; i < 14; ++i) {
        SceneObject* l = obj("Level" + std::to_string(i + 1), levels);
        for (const char* c : {"Start", "Field", "Home"}) obj(c, l);
        home->farmingLevels.emplace_back(l);
    }
    for (int i = 0; i < 8; ++i) home->tools.emplace_back(obj("Tool" + std::to_string(i)));
    home->topShade.reset(obj("Black"));
    home->fieldProgressBar.reset(obj("Fill")->addComponent<Slider>());
    home->progressText.reset(obj("Progress")->addComponent<Text>());
    home->introPanel.reset(obj("Intro"));
    home->guideArrow.reset(obj("ArrowHolder"));
    home->fuelGauge.reset(obj("Fuel"));

    auto* guide = obj("Guide")->addComponent<PhaseMarkers>();
    guide->toFieldMarkers.reset(obj("Before"));
    guide->toHomeMarkers.reset(obj("After"));
    guide->toToolMarkers.reset(obj("First"));
    obj("FieldMarker")->setTag("target");
    obj("Arrow")->addComponent<GuideArrow>();

    // The farmers stand 10 m apart from x = -30 to x = 20 at z = -20, clear of the field, whose
    // rows run from z = 0 to z = 20.
    for (int i = 0; i < 6; ++i) {
        SceneObject* c = obj("Farmer" + std::to_string(i));
        c->transform().setPosition({float(i) * 10.f - 30.f, 0.f, -20.f});
        c->addComponent<CharacterController>();
        auto* walk = c->addComponent<CircleWalker>();
        // The animator is added after the walker, so the walker's reference is filled here, while
        // the scene is still being built.
        walk->animator.reset(c->addComponent<Animator>());
    }
}

void BM_ToolLevelFrame(benchmark::State& state) {
    logging::setEcho(false);
    registerGameTypes();
    registerPhysicsTypes();
    // The profile is declared before the engine and so destroyed after it, which keeps the pointer
    // given to setCurrent valid for the engine's whole life. It lives in memory, so no run leaves
    // saved values for the next.
    auto profile = Profile::open(":memory:");
    Profile::setCurrent(profile.get());
    prefs::set(keys::modeselectionz, 1);
    LevelChoice::currentLevel = 2;
    Engine engine;
    AppConfig config;
    config.headless = true;
    engine.addSubsystem(makePhysicsSystem(config));
    auto source = std::make_shared<CodeSceneSource>();
    const bool withLevel = state.range(0) != 0;
    // The builder is stored in the source and called with the scene to fill, so the flag is
    // captured by value. The name "farm" must be the same here, in the build list and in the load.
    source->add("farm", [withLevel](Scene& s) {
        if (withLevel) buildLevel(s);
    });
    engine.scenes().setSource(source);
    engine.scenes().setBuild({"farm"});
    engine.scenes().load("farm");
    engine.runFrames(2);
    // The tool is picked up: the field phase.
    prefs::set(keys::allfollow, 100);
    // The sweep carries on from one iteration to the next, so the timed frames cover different
    // places on the field, not one repeated pose.
    for (auto _ : state) engine.runFrame();
    state.SetLabel(withLevel ? "tool level" : "empty scene");
}
// Argument 0 is the baseline with the empty scene. Subtracting its time from that of argument 1
// leaves roughly what the level adds to a frame.
BENCHMARK(BM_ToolLevelFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace glb
