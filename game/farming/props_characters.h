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

    Ref<Animator> chara;
    float runSpeed = 10;
    float yRotation = 5;

    template <class T>
    static void describeCharacter(Schema<T>& s) {
        s.field("chara", &T::chara).required()
            .field("runSpeed", &T::runSpeed)
            .field("yRotation", &T::yRotation)
            .op("movebacha1", &T::movebacha1)
            .op("movebacha2", &T::movebacha2)
            .op("movebacha3", &T::movebacha3);
    }

    void onFrame() override;
    void onTriggerEnter(Collider& other) override;
    void onCollision(const Collision& c) override;
    void onControllerHit(const ControllerHit& hit) override;

    virtual void movebacha1() = 0;
    virtual void movebacha2() = 0;
    virtual void movebacha3() = 0;

protected:
    void begin(float firstDelay);
    void setAnimation(int value);
    // Upright, facing `yRotation` about the vertical axis.
    void faceHeading();
    void touched(const SceneObject& by);

    CharacterController* controller_ = nullptr;
};

class CharacterMove : public FarmCharacter {
public:
    static constexpr float kStepSeconds = 2.f;
    static constexpr float kTurn = 15.f;
    static void describe(Schema<CharacterMove>& s) { describeCharacter(s); }
    void onStart() override { begin(kStepSeconds); }
    void movebacha1() override;
    void movebacha2() override;
    void movebacha3() override;
};

class CharacterMove1 : public FarmCharacter {
public:
    static constexpr float kStepSeconds = 4.f;
    static void describe(Schema<CharacterMove1>& s) { describeCharacter(s); }
    void onStart() override { begin(0.f); }
    void movebacha1() override;
    void movebacha2() override;
    void movebacha3() override;
};

class babyrun : public Behaviour {
public:
    std::vector<Ref<SceneObject>> points;
    int currPt = 0;
    float speed = 10;
    static void describe(Schema<babyrun>& s);
    void onFrame() override;
    void onCollision(const Collision& c) override;
};

class checkinout : public Behaviour {
public:
    Ref<SceneObject> CHECHPOINTFIRE;
    static void describe(Schema<checkinout>& s);
    void onStart() override;
    void onTriggerEnter(Collider& other) override;
};

class leaderchech : public Behaviour {
public:
    Ref<SceneObject> lederonoff;
    static void describe(Schema<leaderchech>& s);
    void onStart() override;
    void onFrame() override;
};

class instat : public Behaviour {
public:
    Ref<SceneObject> bombb;
    static void describe(Schema<instat>& s);
    void onStart() override;
    void one();
    float nextDelay() const { return aa_; }

private:
    void spawn();
    float aa_ = 0;
};

class instantiattt : public Behaviour {
public:
    Ref<SceneObject> particalss;
    float rrr = 0;
    bool oneee = false;
    static void describe(Schema<instantiattt>& s);
    void onStart() override;
    void onEnable() override;
    void onDisable() override;
    void nnn();
    void yy();

private:
    void spawn();
};

}  // namespace glb
