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

void CircleWalker::movebacha1() {
    faceHeading();
    schedule("movebacha2", kStepSeconds);
    yRotation += kTurn;
}

void CircleWalker::movebacha2() {
    faceHeading();
    schedule("movebacha3", kStepSeconds);
    yRotation += kTurn;
}

void CircleWalker::movebacha3() {
    faceHeading();
    schedule("movebacha1", kStepSeconds);
    yRotation += kTurn;
    setAnimation(0);
}

void PacingWalker::movebacha1() {
    yRotation += 90;
    schedule("movebacha2", kStepSeconds);
}

void PacingWalker::movebacha2() {
    faceHeading();
    schedule("movebacha3", kStepSeconds);
    yRotation += 180;
}

void PacingWalker::movebacha3() {
    faceHeading();
    schedule("movebacha2", kStepSeconds);
    yRotation += 180;
    setAnimation(0);
}

// -- babyrun -----------------------------------------------------------------

void FleeingRunner::onFrame() {
    if (currPt < 0 || currPt >= static_cast<int>(points.size()) || !points[currPt]) {
        checkRef(&points, false);
        return;
    }
    transform().setPosition(
        moveTowards(transform().position(), points[currPt]->transform().position(), speed * Time::delta()));
}

void FleeingRunner::onCollision(const Collision& c) {
    if (c.object && c.object->compareTag("player")) currPt = Random::rangeInclusive(1, 2);
}

void FleeingRunner::describe(Schema<FleeingRunner>& s) {
    s.field("points", &FleeingRunner::points).field("currPt", &FleeingRunner::currPt).field("speed", &FleeingRunner::speed);
}

// -- checkpoint and revealed object ------------------------------------------

void RevealCheckpoint::onStart() {
    show(CHECHPOINTFIRE);
    prefs::set(keys::stairleadder, "no");
}

void RevealCheckpoint::onTriggerEnter(Collider& other) {
    if (!other.object().compareTag("Player")) return;
    prefs::set(keys::stairleadder, "yes");
    hide(CHECHPOINTFIRE);
}

void RevealCheckpoint::describe(Schema<RevealCheckpoint>& s) {
    s.field("CHECHPOINTFIRE", &RevealCheckpoint::CHECHPOINTFIRE).required();
}

void RevealedObject::onStart() { hide(lederonoff); }

void RevealedObject::onFrame() {
    if (prefs::get(keys::stairleadder) != "yes") return;
    show(lederonoff);
    prefs::set(keys::stairleadder, "nop");
}

void RevealedObject::describe(Schema<RevealedObject>& s) { s.field("lederonoff", &RevealedObject::lederonoff).required(); }

// -- spawners ----------------------------------------------------------------

void TimedSpawner::spawn() {
    if (!checkRef(&bombb, static_cast<bool>(bombb))) return;
    scene().instantiate(*bombb, transform().position(), transform().rotation());
}

void TimedSpawner::onStart() {
    spawn();
    schedule(&TimedSpawner::one, 1.f);
}

void TimedSpawner::one() {
    aa_ = Random::range(1.f, 3.f);
    spawn();
    schedule(&TimedSpawner::one, aa_);
}

void TimedSpawner::describe(Schema<TimedSpawner>& s) { s.field("bombb", &TimedSpawner::bombb).required().op("one", &TimedSpawner::one); }

void CopySpawner::spawn() {
    if (!checkRef(&particalss, static_cast<bool>(particalss))) return;
    scene().instantiate(*particalss, transform().position(), transform().rotation());
}

void CopySpawner::onStart() { oneee = false; }

void CopySpawner::onEnable() {
    oneee = false;
    rrr = Random::range(0.1f, 0.4f);
    spawn();
    schedule(&CopySpawner::nnn, rrr);
}

void CopySpawner::nnn() {
    if (oneee) return;
    onEnable();
}

void CopySpawner::onDisable() {
    oneee = true;
    schedule(&CopySpawner::yy, 2.f);
}

void CopySpawner::yy() {
    oneee = false;
    object().setActive(true);
}

void CopySpawner::describe(Schema<CopySpawner>& s) {
    s.field("particalss", &CopySpawner::particalss).required()
        .field("rrr", &CopySpawner::rrr)
        .field("oneee", &CopySpawner::oneee)
        .op("nnn", &CopySpawner::nnn)
        .op("yy", &CopySpawner::yy);
}

}  // namespace glb
