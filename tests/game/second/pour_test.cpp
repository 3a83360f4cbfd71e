// Pouring into the trolley through the app's wiring: particles of a system
// with collision on are tested against the physics world each frame, and only
// what carries the system's collision tag counts as a hit.
#include "app/modules.h"
#include "engine/physics/collider.h"
#include "engine/physics/module.h"
#include "engine/render/module.h"
#include "engine/render/particles.h"
#include "game/farming/field_work.h"
#include "tests/game/menu/menu_fixture.h"

namespace glb::test {
namespace {

class Pour : public MenuTest {
protected:
    Pour() {
        static bool registered = false;
        if (!registered) {
            registered = true;
            registerPhysicsTypes();
            registerRenderTypes();
        }
        AppConfig config;
        config.headless = true;
        config.render = RenderBackend::None;
        engine.addSubsystem(makePhysicsSystem(config));
        configureModules(config);
    }
    ~Pour() override { ParticleSystem::setCollisionTester({}); }

    // A stream falling from 4 m onto a box whose top is at 0.95 m, and the heap it drains.
    void build(const char* boxTag) {
        sceneFor("Trolly", [this, boxTag](Scene& s) {
            SceneObject& bin = s.createObject("Bin");
            bin.setTag(boxTag);
            bin.transform().setLocalPosition({0, 0.45f, 0});
            bin.addComponent<BoxCollider>()->setSize({2, 1, 2});
            heap = s.createObject("Daany").addComponent<ParticleSystem>();
            heap->emission = false;
            done = &s.createObject("Done");
            SceneObject& spout = s.createObject("Pour");
            spout.transform().setLocalPosition({0, 4, 0});
            spout.transform().setLocalRotation(Quat::euler({90, 0, 0}));  // forward points down
            stream = spout.addComponent<ParticleSystem>();
            stream->rateOverTime = 20;
            stream->startSpeed = 6;
            stream->shapeAngle = 0;
            stream->shapeRadius = 0.1f;
            stream->startLifetime = 3;
            stream->simulationSpace = SimulationSpace::World;
            stream->collision = true;
            stream->collisionTag = "troly";
            spout.addComponent<TrolleyPour>()->pourDone = done;
        });
        enter("Trolly");
    }
    ParticleSystem* heap = nullptr;
    ParticleSystem* stream = nullptr;
    SceneObject* done = nullptr;
};

TEST_F(Pour, GrainLandingInTheTrolleyDrainsTheHeapUntilThePouringIsDone) {
    build("troly");
    frames(1);
    EXPECT_FALSE(done->activeSelf());
    frames(40);  // 3 m at 6 m/s
    EXPECT_LT(heap->startSizeMultiplier, 1.f);
    for (int i = 0; i < 120 && !done->activeSelf(); ++i) frames(1);
    EXPECT_TRUE(done->activeSelf());
    EXPECT_LT(heap->startSizeMultiplier, 0.2f);
    // Grain that landed is gone: none is left below the top of the bin.
    for (const Particle& p : stream->particles()) EXPECT_GT(p.position.y, 0.85f);
}

TEST_F(Pour, GrainOnAnythingElseFallsThrough) {
    build("Untagged");
    frames(120);
    EXPECT_FLOAT_EQ(heap->startSizeMultiplier, 1.f);
    EXPECT_FALSE(done->activeSelf());
    bool below = false;
    for (const Particle& p : stream->particles()) below = below || p.position.y < 0.85f;
    EXPECT_TRUE(below);
}

}  // namespace
}  // namespace glb::test
