// Farm characters and props: walkers that turn on a timetable and slow down
// when the player's vehicle touches them, a runner that flees to a spot, a
// checkpoint that reveals another object, and two spawners.
#pragma once

#include <vector>

#include "engine/core/core.h"
#include "engine/physics/character_controller.h"
#include "engine/render/animator.h"

namespace glb {

// The walking and the contacts the two character classes share.
class FarmCharacter : public Behaviour {
public:
    static constexpr float kTouchedSpeed = 5.f;
    static constexpr float kObstacleTurn = 2.f;  // degrees per hit of a tree or pumpkin

    Ref<Animator> animator;
    float runSpeed = 10;
    float yRotation = 5;

    template <class T>
    static void describeCharacter(Schema<T>& s) {
        s.field("chara", &T::animator).required()
            .field("runSpeed", &T::runSpeed)
            .field("yRotation", &T::yRotation)
            .op("movebacha1", &T::walkStep1)
            .op("movebacha2", &T::walkStep2)
            .op("movebacha3", &T::walkStep3);
    }

    void onFrame() override;
    void onTriggerEnter(Collider& other) override;
    void onCollision(const Collision& c) override;
    void onControllerHit(const ControllerHit& hit) override;

    virtual void walkStep1() = 0;
    virtual void walkStep2() = 0;
    virtual void walkStep3() = 0;

protected:
    void begin(float firstDelay);
    void setAnimation(int value);
    // Upright, facing `yRotation` about the vertical axis.
    void faceHeading();
    void touched(const SceneObject& by);

    CharacterController* controller_ = nullptr;
};

// CharacterMove: a farm character that walks in a wide circle and stops when the vehicle touches it.
class CircleWalker : public FarmCharacter {
public:
    static constexpr float kStepSeconds = 2.f;
    static constexpr float kTurn = 15.f;
    static void describe(Schema<CircleWalker>& s) { describeCharacter(s); }
    void onStart() override { begin(kStepSeconds); }
    void walkStep1() override;
    void walkStep2() override;
    void walkStep3() override;
};

// CharacterMove1: a farm character that walks back and forth and stops when the vehicle touches it.
class PacingWalker : public FarmCharacter {
public:
    static constexpr float kStepSeconds = 4.f;
    static void describe(Schema<PacingWalker>& s) { describeCharacter(s); }
    void onStart() override { begin(0.f); }
    void walkStep1() override;
    void walkStep2() override;
    void walkStep3() override;
};

// babyrun: a small runner that flees to one of its spots when the vehicle bumps it.
class FleeingRunner : public Behaviour {
public:
    std::vector<Ref<SceneObject>> points;
    int currentSpot = 0;
    float speed = 10;
    static void describe(Schema<FleeingRunner>& s);
    void onFrame() override;
    void onCollision(const Collision& c) override;
};

// checkinout: a checkpoint that, when reached, marks "stairleadder" and hides its marker.
class RevealCheckpoint : public Behaviour {
public:
    Ref<SceneObject> marker;
    static void describe(Schema<RevealCheckpoint>& s);
    void onStart() override;
    void onTriggerEnter(Collider& other) override;
};

// leaderchech: shows `lederonoff` once the checkpoint was reached.
class RevealedObject : public Behaviour {
public:
    Ref<SceneObject> revealed;
    static void describe(Schema<RevealedObject>& s);
    void onStart() override;
    void onFrame() override;
};

// instat: copies `bombb` again and again at random delays.
class TimedSpawner : public Behaviour {
public:
    Ref<SceneObject> copied;
    static void describe(Schema<TimedSpawner>& s);
    void onStart() override;
    void spawnAndWait();  // spawns, then waits a random 1..3 s to do it again
    float nextDelay() const { return nextDelay_; }

private:
    void spawn();
    float nextDelay_ = 0;
};

// instantiattt: copies `particalss` again and again at random delays until it is told to stop.
class CopySpawner : public Behaviour {
public:
    Ref<SceneObject> copied;
    float nextDelay = 0;
    bool stopped = false;
    static void describe(Schema<CopySpawner>& s);
    void onStart() override;
    void onEnable() override;
    void onDisable() override;
    void spawnAgain();
    void reactivate();

private:
    void spawn();
};

}  // namespace glb
