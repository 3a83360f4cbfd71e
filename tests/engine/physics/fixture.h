// Test helpers for the physics layer: an engine stepping physics once per
// frame (frame time 0.02 s), object builders, and a behaviour that writes
// down the contacts it hears.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/core.h"
#include "engine/physics/module.h"
#include "engine/physics/physics.h"

namespace glb::test {

// Writes "<event>:<other object>" for each contact it hears.
class ContactLog : public Behaviour {
public:
    std::vector<std::string> events;
    std::vector<Collision> collisions;
    std::vector<ControllerHit> controllerHits;
    std::vector<std::string> particleHits;
    // Runs on every trigger enter (to switch things off mid-contact).
    std::function<void(ContactLog&, Collider&)> onEnter;

    void onTriggerEnter(Collider& other) override {
        events.push_back("enter:" + other.object().name());
        if (onEnter) onEnter(*this, other);
    }
    void onTriggerStay(Collider& other) override { events.push_back("stay:" + other.object().name()); }
    void onTriggerExit(Collider& other) override { events.push_back("exit:" + other.object().name()); }
    void onCollision(const Collision& c) override {
        events.push_back("collision:" + c.object->name());
        collisions.push_back(c);
    }
    void onControllerHit(const ControllerHit& h) override {
        events.push_back("hit:" + h.object->name());
        controllerHits.push_back(h);
    }
    void onParticleHit(SceneObject& other) override { particleHits.push_back(other.name()); }

    int count(const std::string& e) const {
        int n = 0;
        for (auto& x : events) n += x == e;
        return n;
    }
    // The events with the stays folded: "enter:A stay*3:A exit:A".
    std::string summary() const;
};

class PhysicsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static const bool once = (registerPhysicsTypes(), true);
        (void)once;
    }
    void SetUp() override {
        EngineConfig config;
        config.fixedDt = 0.02;
        engine_ = std::make_unique<Engine>(config);
        engine_->addSubsystem(makePhysicsSystem(AppConfig{}));
    }
    void TearDown() override { engine_.reset(); }

    Scene& scene() { return engine_->activeScene(); }
    Engine& engine() { return *engine_; }
    // One frame is exactly one physics step.
    void steps(int n) { engine_->runFrames(n); }

    SceneObject& make(const std::string& name, Vec3 position, SceneObject* parent = nullptr) {
        SceneObject& o = scene().createObject(name, parent);
        o.transform().setPosition(position);
        return o;
    }
    BoxCollider& box(SceneObject& o, Vec3 size, bool trigger = false) {
        auto* b = o.addComponent<BoxCollider>();
        b->setSize(size);
        b->setTrigger(trigger);
        return *b;
    }
    // A static floor whose top is at y = 0.
    SceneObject& ground(float half = 200) {
        SceneObject& g = make("Ground", {0, -0.5f, 0});
        box(g, {2 * half, 1, 2 * half});
        return g;
    }
    RigidBody& body(SceneObject& o, float mass = 1, bool gravity = true) {
        auto* rb = o.addComponent<RigidBody>();
        rb->setMass(mass);
        rb->setUseGravity(gravity);
        return *rb;
    }

public:
    // A four-wheeled car of 1000 kg facing +Z: a 2 x 0.5 x 4 box with the
    // centre of mass lowered, wheels of radius 0.4 at the corners.
    struct Car {
        SceneObject* root = nullptr;
        RigidBody* rb = nullptr;
        WheelCollider* fl = nullptr;
        WheelCollider* fr = nullptr;
        WheelCollider* rl = nullptr;
        WheelCollider* rr = nullptr;
        void drive(float torque) { rl->motorTorque = rr->motorTorque = torque; }
        void brake(float torque) { fl->brakeTorque = fr->brakeTorque = rl->brakeTorque = rr->brakeTorque = torque; }
        void steer(float degrees) { fl->steerAngle = fr->steerAngle = degrees; }
        // Speed along the car's own forward axis (m/s).
        float forwardSpeed() const { return dot(rb->velocity(), root->transform().forward()); }
    };
protected:
    Car car(Vec3 at = {0, 1, 0}) {
        Car c;
        c.root = &make("Car", at);
        box(*c.root, {2, 0.5f, 4});
        c.rb = &body(*c.root, 1000);
        c.rb->setCenterOfMass({0, -0.3f, 0});
        auto wheel = [&](const char* name, float x, float z) {
            SceneObject& w = make(name, at + Vec3{x, -0.2f, z}, c.root);
            auto* wc = w.addComponent<WheelCollider>();
            wc->radius = 0.4f;
            wc->suspensionDistance = 0.3f;
            return wc;
        };
        c.fl = wheel("FL", -0.9f, 1.4f);
        c.fr = wheel("FR", 0.9f, 1.4f);
        c.rl = wheel("RL", -0.9f, -1.4f);
        c.rr = wheel("RR", 0.9f, -1.4f);
        return c;
    }

    std::unique_ptr<Engine> engine_;
};

}  // namespace glb::test
