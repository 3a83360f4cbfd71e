/*
 * Moves the farm's walkers and runner, and drives a checkpoint, the object it reveals and two
 * spawners. The walkers share movement and contact handling in a base class, while each subclass
 * supplies three steps that work on the heading and schedule one another by operation name.
 * Checkpoint and revealed object communicate only through the `stairleadder` preference. The
 * spawners keep going by scheduling the next copy along with the current one.
 */
#include "game/farming/props_characters.h"

#include "engine/core/random.h"
#include "engine/physics/collider.h"
#include "game/core/keys.h"
#include "game/core/prefs.h"
#include "game/core/tags.h"

namespace glb {

// -- characters --------------------------------------------------------------

void FarmCharacter::begin(float firstDelay) {
    // A missing controller is only logged: the timetable of steps still runs, but onFrame then
    // moves nothing.
    controller_ = object().getComponent<CharacterController>();
    if (!controller_) logError("character on " + object().name() + " has no character controller");
    setAnimation(0);
    schedule("movebacha1", firstDelay);
}

void FarmCharacter::setAnimation(int value) {
    if (!checkRef(&animator, static_cast<bool>(animator))) return;
    animator->setInteger("chara", value);
}

void FarmCharacter::faceHeading() { transform().setEulerAngles({0, yRotation, 0}); }

void FarmCharacter::onFrame() {
    if (!controller_) return;
    // Scaling by the frame time makes runSpeed a distance per second: 10 over a 0.02 s frame moves
    // 0.2.
    controller_->move(transform().forward() * (runSpeed * Time::delta()));
}

// All contact callbacks pass through here, and only the vehicle bumper counts. The walking steps
// never raise the speed again, while the animation returns to 0 at the next third step.
void FarmCharacter::touched(const SceneObject& by) {
    if (!by.compareTag(tags::vehicleBumper)) return;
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
    // This nudge lasts until the next faceHeading(), which rebuilds the rotation from yRotation
    // alone.
    if (hit.object->compareTag(tags::tree) || hit.object->compareTag(tags::pumpkin)) {
        Vec3 e = transform().localEulerAngles();
        e.y += kObstacleTurn;
        transform().setLocalEulerAngles(e);
    }
}

// Each step faces the present yRotation, then prepares the next one: from 5 the headings run 5,
// 20, 35, 50. At 15 degrees every 2 s, 24 steps close the circle in 48 s.
void CircleWalker::walkStep1() {
    faceHeading();
    schedule("movebacha2", kStepSeconds);
    yRotation += kTurn;
}

void CircleWalker::walkStep2() {
    faceHeading();
    schedule("movebacha3", kStepSeconds);
    yRotation += kTurn;
}

void CircleWalker::walkStep3() {
    faceHeading();
    schedule("movebacha1", kStepSeconds);
    yRotation += kTurn;
    setAnimation(0);
}

// Runs once and does not turn the character yet: 5 becomes 95, which step 2 faces 4 s later. Steps
// 2 and 3 then alternate between 95 and 275 by adding 180, without coming back here.
void PacingWalker::walkStep1() {
    yRotation += 90;
    schedule("movebacha2", kStepSeconds);
}

void PacingWalker::walkStep2() {
    faceHeading();
    schedule("movebacha3", kStepSeconds);
    yRotation += 180;
}

void PacingWalker::walkStep3() {
    faceHeading();
    schedule("movebacha2", kStepSeconds);
    yRotation += 180;
    setAnimation(0);
}

// -- babyrun -----------------------------------------------------------------

void FleeingRunner::onFrame() {
    if (currentSpot < 0 || currentSpot >= static_cast<int>(points.size()) || !points[currentSpot]) {
        checkRef(&points, false);
        return;
    }
    transform().setPosition(
        moveTowards(transform().position(), points[currentSpot]->transform().position(), speed * Time::delta()));
}

void FleeingRunner::onCollision(const Collision& c) {
    // Picks spot 1 or 2, never the initial 0, so `points` needs three entries; an index outside
    // the list stops the runner in onFrame.
    if (c.object && c.object->compareTag(tags::vehicleBumper)) currentSpot = Random::rangeInclusive(1, 2);
}

void FleeingRunner::describe(Schema<FleeingRunner>& s) {
    s.field("points", &FleeingRunner::points).field("currPt", &FleeingRunner::currentSpot).field("speed", &FleeingRunner::speed);
}

// -- checkpoint and revealed object ------------------------------------------

void RevealCheckpoint::onStart() {
    show(marker);
    // Clears an earlier "yes", which would otherwise reveal the object before the checkpoint is
    // reached.
    prefs::set(keys::stairleadder, "no");
}

void RevealCheckpoint::onTriggerEnter(Collider& other) {
    if (!other.object().compareTag(tags::vehicle)) return;
    prefs::set(keys::stairleadder, "yes");
    hide(marker);
}

void RevealCheckpoint::describe(Schema<RevealCheckpoint>& s) {
    s.field("CHECHPOINTFIRE", &RevealCheckpoint::marker).required();
}

void RevealedObject::onStart() { hide(revealed); }

void RevealedObject::onFrame() {
    if (prefs::get(keys::stairleadder) != "yes") return;
    show(revealed);
    // Replacing "yes" consumes the signal, so show() runs once per visit and not on every frame.
    prefs::set(keys::stairleadder, "nop");
}

void RevealedObject::describe(Schema<RevealedObject>& s) { s.field("lederonoff", &RevealedObject::revealed).required(); }

// -- spawners ----------------------------------------------------------------

void TimedSpawner::spawn() {
    if (!checkRef(&copied, static_cast<bool>(copied))) return;
    scene().instantiate(*copied, transform().position(), transform().rotation());
}

// One copy appears at once and the second after 1 s; from then on the gaps are random.
void TimedSpawner::onStart() {
    spawn();
    schedule(&TimedSpawner::spawnAndWait, 1.f);
}

void TimedSpawner::spawnAndWait() {
    nextDelay_ = Random::range(1.f, 3.f);
    spawn();
    schedule(&TimedSpawner::spawnAndWait, nextDelay_);
}

void TimedSpawner::describe(Schema<TimedSpawner>& s) { s.field("bombb", &TimedSpawner::copied).required().op("one", &TimedSpawner::spawnAndWait); }

void CopySpawner::spawn() {
    if (!checkRef(&copied, static_cast<bool>(copied))) return;
    scene().instantiate(*copied, transform().position(), transform().rotation());
}

void CopySpawner::onStart() { stopped = false; }

// Also called by spawnAgain, and that mutual call is what keeps the copies coming.
void CopySpawner::onEnable() {
    stopped = false;
    nextDelay = Random::range(0.1f, 0.4f);
    spawn();
    schedule(&CopySpawner::spawnAgain, nextDelay);
}

void CopySpawner::spawnAgain() {
    if (stopped) return;
    onEnable();
}

void CopySpawner::onDisable() {
    // A pending spawnAgain falls due within 0.4 s, finds this flag set and ends its chain before
    // the 2 s reactivation. A reactivation delay shorter than that could leave two chains running.
    stopped = true;
    schedule(&CopySpawner::reactivate, 2.f);
}

void CopySpawner::reactivate() {
    stopped = false;
    object().setActive(true);
}

void CopySpawner::describe(Schema<CopySpawner>& s) {
    s.field("particalss", &CopySpawner::copied).required()
        .field("rrr", &CopySpawner::nextDelay)
        .field("oneee", &CopySpawner::stopped)
        .op("nnn", &CopySpawner::spawnAgain)
        .op("yy", &CopySpawner::reactivate);
}

}  // namespace glb
