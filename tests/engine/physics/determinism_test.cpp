// The same physics run twice gives the same result to the last bit, whatever
// the memory held before: a car that drives off from its first step, boxes
// dropped onto it and the ground, a field of triggers it crosses and a walker
// sliding along a wall. Between the runs the freed heap is filled with a
// different pattern, so that a value read before anything wrote it shows up
// as a different hash instead of passing by luck.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "tests/engine/physics/fixture.h"

namespace glb::test {
namespace {

// Fills freed blocks of the sizes the physics objects take with `pattern`,
// so that the next allocations of those sizes start out holding it.
void fillFreedMemory(unsigned char pattern) {
    std::vector<std::unique_ptr<unsigned char[]>> blocks;
    for (std::size_t size = 16; size <= 4096; size += 16)
        for (int copies = 0; copies < 8; ++copies) {
            blocks.emplace_back(new unsigned char[size]);
            std::memset(blocks.back().get(), pattern, size);
        }
    while (!blocks.empty()) blocks.pop_back();  // newest first, as the allocator hands them back
}

class Determinism : public PhysicsTest {
protected:
    // A busy run: a tumbling stack, a trigger, kicks, and a car driving and
    // steering through it all.
    std::vector<float> busyRun() {
        ground(50);
        std::vector<RigidBody*> bodies;
        for (int i = 0; i < 12; ++i) {
            SceneObject& o = make("Box" + std::to_string(i), {0.13f * i, 1.0f + 1.1f * i, 5 + 0.07f * i});
            o.transform().setEulerAngles({7.0f * i, 11.0f * i, 3.0f * i});
            if (i % 2) o.addComponent<SphereCollider>()->setRadius(0.45f);
            else box(o, {1, 1, 1});
            bodies.push_back(&body(o, 1.0f + i));
        }
        box(make("Zone", {0, 2, 5}), {3, 3, 3}, true);
        Car c = car({-6, 1, 0});
        steps(30);
        bodies[3]->addForce({5, 2, -1}, ForceMode::Impulse);
        bodies[8]->addTorque({0, 3, 1}, ForceMode::Impulse);
        c.drive(800);
        c.steer(15);
        steps(170);
        std::vector<float> out;
        for (SceneObject* o : scene().allObjects()) {
            Vec3 p = o->transform().position();
            Quat r = o->transform().rotation();
            out.insert(out.end(), {p.x, p.y, p.z, r.x, r.y, r.z, r.w});
        }
        out.push_back(c.rl->rpm());
        return out;
    }

    // FNV-1a over the bits of what the run leaves behind each step.
    struct Hash {
        uint64_t value = 1469598103934665603ull;
        void add(const void* data, std::size_t n) {
            const auto* p = static_cast<const unsigned char*>(data);
            for (std::size_t i = 0; i < n; ++i) value = (value ^ p[i]) * 1099511628211ull;
        }
        void add(Vec3 v) { add(&v, sizeof v); }
        void add(Quat q) { add(&q, sizeof q); }
        void add(float f) { add(&f, sizeof f); }
    };

    struct Outcome {
        uint64_t hash = 0;
        Vec3 carAt;
        int events = 0;
    };

    Outcome run() {
        ground();
        Car c = car({0, 0.85f, 0});  // wheels on the ground from the first step
        c.drive(900);
        c.steer(10);
        auto* log = c.root->addComponent<ContactLog>();
        for (int i = 0; i < 48; ++i) {
            SceneObject& piece = make("Piece" + std::to_string(i), {-6.0f + i % 12, 0.75f, 2.0f + i / 12});
            box(piece, {0.9f, 1.5f, 0.9f}, true);
        }
        std::vector<RigidBody*> crates;
        for (int i = 0; i < 4; ++i) {
            SceneObject& crate = make("Crate" + std::to_string(i), {-1.5f + i, 3.0f + 0.7f * i, 0.5f * i});
            box(crate, {0.5f, 0.5f, 0.5f});
            crates.push_back(&body(crate, 20));
        }
        SceneObject& wall = make("Wall", {8, 1, 0});
        box(wall, {0.5f, 2, 20});
        SceneObject& walker = make("Walker", {6, 1.1f, -4});
        auto* cc = walker.addComponent<CharacterController>();

        Hash h;
        for (int step = 0; step < 150; ++step) {
            steps(1);
            cc->move({0.08f, -0.05f, 0.04f});
            h.add(c.root->transform().position());
            h.add(c.root->transform().rotation());
            h.add(c.rb->velocity());
            for (WheelCollider* w : {c.fl, c.fr, c.rl, c.rr}) h.add(w->rpm());
            for (RigidBody* rb : crates) {
                h.add(rb->position());
                h.add(rb->rotation());
            }
            h.add(walker.transform().position());
            const auto n = log->events.size();
            h.add(&n, sizeof n);
        }
        return {h.value, c.root->transform().position(), static_cast<int>(log->events.size())};
    }

    // A fresh engine and world for a second run in the same process.
    void restart() {
        TearDown();
        SetUp();
    }
};

TEST_F(Determinism, SameRunTwiceGivesTheSameBits) {
    std::vector<float> first = busyRun();
    // A fresh engine: the handle table and the allocations differ this time.
    restart();
    fillFreedMemory(0x47);
    std::vector<float> second = busyRun();
    ASSERT_EQ(first.size(), second.size());
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
    // The car drove off (the run is not trivially still).
    EXPECT_GT(std::fabs(first.back()), 10.0f);
}

TEST_F(Determinism, ACarDrivingOffFromItsFirstStepDoesNotDependOnWhatTheMemoryHeld) {
    fillFreedMemory(0x00);
    const Outcome first = run();
    restart();
    fillFreedMemory(0x47);  // 0x47474747 reads as a float of about 51,000
    const Outcome second = run();
    restart();
    fillFreedMemory(0xc7);  // and as about -51,000
    const Outcome third = run();

    // The run did something worth comparing: the car drove off and crossed triggers.
    EXPECT_GT(length(first.carAt), 3.0f);
    EXPECT_GT(first.events, 20);
    EXPECT_EQ(first.hash, second.hash);
    EXPECT_EQ(first.hash, third.hash);
}

}  // namespace
}  // namespace glb::test
