#include "game/farming/props_characters.h"

#include "engine/core/random.h"
#include "engine/physics/collider.h"
#include "game/core/keys.h"
#include "game/core/prefs.h"

namespace glb {

// -- characters --------------------------------------------------------------

void FarmCharacter::begin(float firstDelay) {
    controller_ = object().getComponent<CharacterController>();
    if (!controller_) logError("character on " + object().name() + " has no character controller");
    setAnimation(0);
    schedule("movebacha1", firstDelay);
}

void FarmCharacter::setAnimation(int value) {
    if (!checkRef(&chara, static_cast<bool>(chara))) return;
    chara->setInteger("chara", value);
}

void FarmCharacter::faceHeading() { transform().setEulerAngles({0, yRotation, 0}); }

void FarmCharacter::onFrame() {
    if (!controller_) return;
    controller_->move(transform().forward() * (runSpeed * Time::delta()));
}

void FarmCharacter::touched(const SceneObject& by) {
    if (!by.compareTag("player")) return;
    setAnimation(1);
    runSpeed = kTouchedSpeed;
}

void FarmCharacter::onTriggerEnter(Collider& other) { touched(other.object()); }

void FarmCharacter::onCollision(const Collision& c) {
    if (c.object) touched(*c.object);
}

void FarmCharacter::onControllerHit(const ControllerHit& hit) {
    if (!hit.object) return;
    touched(*hit.object);
    if (hit.object->compareTag("tree") || hit.object->compareTag("pumpkin")) {
        Vec3 e = transform().localEulerAngles();
        e.y += kObstacleTurn;
        transform().setLocalEulerAngles(e);
    }
}

void CharacterMove::movebacha1() {
    faceHeading();
    schedule("movebacha2", kStepSeconds);
    yRotation += kTurn;
}

void CharacterMove::movebacha2() {
    faceHeading();
    schedule("movebacha3", kStepSeconds);
    yRotation += kTurn;
}

void CharacterMove::movebacha3() {
    faceHeading();
    schedule("movebacha1", kStepSeconds);
    yRotation += kTurn;
    setAnimation(0);
}

void CharacterMove1::movebacha1() {
    yRotation += 90;
    schedule("movebacha2", kStepSeconds);
}

void CharacterMove1::movebacha2() {
    faceHeading();
    schedule("movebacha3", kStepSeconds);
    yRotation += 180;
}

void CharacterMove1::movebacha3() {
    faceHeading();
    schedule("movebacha2", kStepSeconds);
    yRotation += 180;
    setAnimation(0);
}

// -- babyrun -----------------------------------------------------------------

void babyrun::onFrame() {
    if (currPt < 0 || currPt >= static_cast<int>(points.size()) || !points[currPt]) {
        checkRef(&points, false);
        return;
    }
    transform().setPosition(
        moveTowards(transform().position(), points[currPt]->transform().position(), speed * Time::delta()));
}

void babyrun::onCollision(const Collision& c) {
    if (c.object && c.object->compareTag("player")) currPt = Random::rangeInclusive(1, 2);
}

void babyrun::describe(Schema<babyrun>& s) {
    s.field("points", &babyrun::points).field("currPt", &babyrun::currPt).field("speed", &babyrun::speed);
}

// -- checkpoint and revealed object ------------------------------------------

void checkinout::onStart() {
    show(CHECHPOINTFIRE);
    prefs::set(keys::stairleadder, "no");
}

void checkinout::onTriggerEnter(Collider& other) {
    if (!other.object().compareTag("Player")) return;
    prefs::set(keys::stairleadder, "yes");
    hide(CHECHPOINTFIRE);
}

void checkinout::describe(Schema<checkinout>& s) {
    s.field("CHECHPOINTFIRE", &checkinout::CHECHPOINTFIRE).required();
}

void leaderchech::onStart() { hide(lederonoff); }

void leaderchech::onFrame() {
    if (prefs::get(keys::stairleadder) != "yes") return;
    show(lederonoff);
    prefs::set(keys::stairleadder, "nop");
}

void leaderchech::describe(Schema<leaderchech>& s) { s.field("lederonoff", &leaderchech::lederonoff).required(); }

// -- spawners ----------------------------------------------------------------

void instat::spawn() {
    if (!checkRef(&bombb, static_cast<bool>(bombb))) return;
    scene().instantiate(*bombb, transform().position(), transform().rotation());
}

void instat::onStart() {
    spawn();
    schedule(&instat::one, 1.f);
}

void instat::one() {
    aa_ = Random::range(1.f, 3.f);
    spawn();
    schedule(&instat::one, aa_);
}

void instat::describe(Schema<instat>& s) { s.field("bombb", &instat::bombb).required().op("one", &instat::one); }

void instantiattt::spawn() {
    if (!checkRef(&particalss, static_cast<bool>(particalss))) return;
    scene().instantiate(*particalss, transform().position(), transform().rotation());
}

void instantiattt::onStart() { oneee = false; }

void instantiattt::onEnable() {
    oneee = false;
    rrr = Random::range(0.1f, 0.4f);
    spawn();
    schedule(&instantiattt::nnn, rrr);
}

void instantiattt::nnn() {
    if (oneee) return;
    onEnable();
}

void instantiattt::onDisable() {
    oneee = true;
    schedule(&instantiattt::yy, 2.f);
}

void instantiattt::yy() {
    oneee = false;
    object().setActive(true);
}

void instantiattt::describe(Schema<instantiattt>& s) {
    s.field("particalss", &instantiattt::particalss).required()
        .field("rrr", &instantiattt::rrr)
        .field("oneee", &instantiattt::oneee)
        .op("nnn", &instantiattt::nnn)
        .op("yy", &instantiattt::yy);
}

}  // namespace glb
