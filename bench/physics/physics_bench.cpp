// One physics step of a farming field: a wheeled tractor with a tool trigger
// driving in a circle over 2,000 static trigger pieces (the target is under
// 1 ms a step). Variants: the whole engine frame around the step; the step
// with every static bound refreshed each step (what the world avoids); a fast
// thin body skimming the pieces (it sweeps its shapes every step); and a ray
// cast down onto the field. The farmyard: the counts of the farm's level 2
// with walkers and rays between the steps (the cost of keeping Bullet in step
// with the transforms).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/core.h"
#include "engine/physics/module.h"
#include "engine/physics/physics.h"
#include "engine/physics/world.h"

namespace glb {
namespace {

// Counts what the tool touches, like the game's field counters do.
class Counter : public Behaviour {
public:
    int enters = 0, stays = 0, exits = 0;
    void onTriggerEnter(Collider&) override { ++enters; }
    void onTriggerStay(Collider&) override { ++stays; }
    void onTriggerExit(Collider&) override { ++exits; }
};

struct Field {
    std::unique_ptr<Engine> engine;
    Counter* counter = nullptr;
    RigidBody* tractor = nullptr;
    physics_detail::PhysicsWorld* world = nullptr;

    // `torque` on each rear wheel; the drag holds the tractor at a steady
    // speed (about 6 m/s at 150 N*m, 12.5 m/s at 400) on a circle that stays
    // over the field.
    explicit Field(int pieces, float torque = 150) {
        static const bool once = (registerPhysicsTypes(), true);
        (void)once;
        EngineConfig config;
        config.fixedDt = 0.02;
        engine = std::make_unique<Engine>(config);
        engine->addSubsystem(makePhysicsSystem(AppConfig{}));
        Scene& s = engine->activeScene();
        SceneObject& ground = s.createObject("Ground");
        ground.transform().setPosition({0, -0.5f, 0});
        ground.addComponent<BoxCollider>()->setSize({400, 1, 400});
        const int cols = 50;
        for (int i = 0; i < pieces; ++i) {
            SceneObject& p = s.createObject("Piece");
            p.setTag("plough");
            p.transform().setPosition({-37.5f + 1.5f * (i % cols), 0.1f, -30.0f + 1.5f * (i / cols)});
            auto* b = p.addComponent<BoxCollider>();
            b->setSize({1, 0.2f, 1});
            b->setTrigger(true);
        }
        SceneObject& car = s.createObject("Tractor");
        car.transform().setPosition({0, 1, -10});
        car.addComponent<BoxCollider>()->setSize({2, 0.5f, 4});
        auto* rb = tractor = car.addComponent<RigidBody>();
        rb->setMass(1000);
        rb->setCenterOfMass({0, -0.3f, 0});
        rb->setDrag(0.1f);
        SceneObject& tool = s.createObject("Tool", &car);
        tool.transform().setPosition({0, 0.2f, -12.5f});
        auto* t = tool.addComponent<BoxCollider>();
        t->setSize({3, 0.6f, 1});
        t->setTrigger(true);
        counter = car.addComponent<Counter>();
        const float xs[] = {-0.9f, 0.9f, -0.9f, 0.9f}, zs[] = {1.4f, 1.4f, -1.4f, -1.4f};
        for (int i = 0; i < 4; ++i) {
            SceneObject& w = s.createObject("Wheel", &car);
            w.transform().setPosition({xs[i], 0.8f, -10 + zs[i]});
            auto* wc = w.addComponent<WheelCollider>();
            wc->radius = 0.4f;
            wc->suspensionDistance = 0.3f;
            if (i < 2) wc->steerAngle = 12;
            else wc->motorTorque = torque;
        }
        world = physics_detail::PhysicsWorld::of(s);
        // Settle and get up to speed.
        engine->runFrames(500);
    }
};

void BM_FieldStep(benchmark::State& state) {
    Field f(static_cast<int>(state.range(0)), static_cast<float>(state.range(1)));
    for (auto _ : state) f.world->step(0.02f);
    state.counters["enters"] = f.counter->enters;
    state.counters["speed"] = length(f.tractor->velocity());
    Vec3 p = f.tractor->position();
    state.counters["onField"] = std::fabs(p.x) < 37 && std::fabs(p.z) < 30 ? 1 : 0;
}
BENCHMARK(BM_FieldStep)->Args({0, 150})->Args({2000, 150})->Args({2000, 400})->Unit(benchmark::kMicrosecond);

void BM_FieldStepWithAFastBody(benchmark::State& state) {
    Field f(2000);
    Scene& s = f.engine->activeScene();
    SceneObject& dart = s.createObject("Dart");
    dart.transform().setPosition({-40, 0.3f, 0});
    dart.addComponent<BoxCollider>()->setSize({0.5f, 0.2f, 0.5f});
    auto* rb = dart.addComponent<RigidBody>();
    rb->setUseGravity(false);
    rb->setVelocity({60, 0, 0});  // 1.2 m a step
    for (auto _ : state) {
        f.world->step(0.02f);
        if (dart.transform().position().x > 40) {
            dart.transform().setPosition({-40, 0.3f, 0});
            rb->setVelocity({60, 0, 0});
        }
    }
}
BENCHMARK(BM_FieldStepWithAFastBody)->Unit(benchmark::kMicrosecond);

void BM_FieldFrame(benchmark::State& state) {
    Field f(2000);
    for (auto _ : state) f.engine->runFrame();
}
BENCHMARK(BM_FieldFrame)->Unit(benchmark::kMicrosecond);

void BM_FieldStepRefreshingEveryBound(benchmark::State& state) {
    Field f(2000);
    f.world->bullet().setForceUpdateAllAabbs(true);
    for (auto _ : state) f.world->step(0.02f);
}
BENCHMARK(BM_FieldStepRefreshingEveryBound)->Unit(benchmark::kMicrosecond);

void BM_RaycastDownOverField(benchmark::State& state) {
    Field f(2000);
    RaycastHit hit;
    float x = 0;
    for (auto _ : state) {
        x = x > 30 ? -30 : x + 0.37f;
        benchmark::DoNotOptimize(physics::raycast({x, 5, 3}, Vec3::down(), hit));
    }
}
BENCHMARK(BM_RaycastDownOverField)->Unit(benchmark::kMicrosecond);

// The farm's level 2 as the physics sees it in a frame: 215 trigger pieces,
// 198 static solids (fences, buildings, trees), the tractor, and four walkers
// whose animated limbs move (game code changing transforms that are no
// colliders) before each walker's controller move; then five downward rays.
struct Farmyard : Field {
    std::vector<CharacterController*> walkers;
    std::vector<Transform*> limbs;
    int frame = 0;

    Farmyard() : Field(215) {
        Scene& s = engine->activeScene();
        for (int i = 0; i < 198; ++i) {
            SceneObject& fence = s.createObject("Fence");
            const float a = 2 * kPi * static_cast<float>(i) / 198;
            fence.transform().setPosition({60 * std::cos(a), 0.5f, 60 * std::sin(a)});
            fence.addComponent<BoxCollider>()->setSize({2, 1, 0.1f});
        }
        for (int i = 0; i < 4; ++i) {
            SceneObject& w = s.createObject("Walker");
            w.transform().setPosition({-50.0f + 3 * static_cast<float>(i), 1.05f, 45});
            walkers.push_back(w.addComponent<CharacterController>());
            SceneObject& arm = s.createObject("Arm", &w);
            arm.transform().setLocalPosition({0.4f, 0.5f, 0});
            limbs.push_back(&arm.transform());
        }
        engine->runFrames(10);
    }

    void walk() {
        ++frame;
        for (std::size_t i = 0; i < walkers.size(); ++i) {
            limbs[i]->setLocalEulerAngles({30 * std::sin(0.1f * static_cast<float>(frame + i)), 0, 0});
            const float a = 0.05f * static_cast<float>(frame) + static_cast<float>(i);
            walkers[i]->move({0.03f * std::cos(a), -0.01f, 0.03f * std::sin(a)});
        }
    }
    void rays() {
        RaycastHit hit;
        for (int i = 0; i < 5; ++i)
            benchmark::DoNotOptimize(physics::raycast({-2.0f + static_cast<float>(i), 5, 3}, Vec3::down(), hit));
    }
};

// The walkers' moves, the rays and one step, as in a frame of the farm.
void BM_FarmyardQueriesAndStep(benchmark::State& state) {
    Farmyard f;
    for (auto _ : state) {
        f.walk();
        f.rays();
        f.world->step(0.02f);
    }
}
BENCHMARK(BM_FarmyardQueriesAndStep)->Unit(benchmark::kMicrosecond);

// Five rays after one limb moved: a batch of queries with nothing moved in between.
void BM_FarmyardRayBatch(benchmark::State& state) {
    Farmyard f;
    for (auto _ : state) {
        f.limbs[0]->setLocalEulerAngles({static_cast<float>(++f.frame % 30), 0, 0});
        f.rays();
    }
}
BENCHMARK(BM_FarmyardRayBatch)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace glb
