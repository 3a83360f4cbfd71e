/*
 * Runs the small reactive pieces of a flight level, from checkpoints to props. Most wait for one
 * engine callback, compare the other object's tag and then write a stored key, switch an object or
 * log. Checkpoint and RingParticles know each other only through the key cam_particle: the first
 * writes "done", the second polls for it every frame and answers with "no". Bomb, WreckPart and
 * HomingIntroObject change the scene itself, and the last two finish through a scheduled call.
 */
#include "game/flight/missions/mission_zones.h"

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/types.h"
#include "game/core/keys.h"
#include "game/core/prefs.h"
#include "game/core/sound_player.h"
#include "game/flight/missions/mission_tags.h"

namespace glb {

namespace {
const Color kRed{1, 0, 0, 1};
const Color kGreen{0, 1, 0, 1};
}  // namespace

// -- checkpoints -------------------------------------------------------------------

void Checkpoint::describe(Schema<Checkpoint>&) {}

void Checkpoint::onTriggerEnter(Collider& other) {
    // A second aeroplane in the same step finds the checkpoint already gone.
    if (!object().activeInHierarchy() || !mission_tags::carries(other, mission_tags::player)) return;
    prefs::set(keys::cam_particle, "done");
    // Both totals are read, raised and written back: 200 cash and a count of 2 become 300 and 3.
    // This class never clears them, so they run on until other code does.
    prefs::set(keys::CheckPointraward, prefs::get(keys::CheckPointraward) + kCash);
    prefs::set(keys::CheckPointCounter, prefs::get(keys::CheckPointCounter) + 1);
    object().setActive(false);
    SoundPlayer::instance().playRing();
}

void RingParticles::describe(Schema<RingParticles>& s) { s.field("ringparticles", &RingParticles::ringparticles).required(); }

void RingParticles::onFrame() {
    // The signal is a flag, not a count: two checkpoints passed before this runs still give one
    // show. Writing "no" afterwards uses it up.
    if (prefs::get(keys::cam_particle) != "done") return;
    show(ringparticles);
    prefs::set(keys::cam_particle, "no");
}

// -- marker and test zones ---------------------------------------------------------

void MarkerZone::describe(Schema<MarkerZone>& s) {
    s.field("Redobject", &MarkerZone::Redobject).required().field("greenobject", &MarkerZone::greenobject).required();
}

void MarkerZone::onStart() {
    show(Redobject);
    hide(greenobject);
}

void MarkerZone::onTriggerEnter(Collider& other) {
    if (mission_tags::carries(other, mission_tags::player)) logInfo("Player enter in trigger");
}

void MarkerZone::onTriggerExit(Collider& other) {
    if (mission_tags::carries(other, mission_tags::player)) logInfo("Player exit");
}

void TestZone::describe(Schema<TestZone>& s) {
    s.field("sprite", &TestZone::sprite)
        .required()
        .field("timer", &TestZone::timer)
        .field("planeairportnear", &TestZone::planeairportnear)
        .field("planesource", &TestZone::planesource)
        .required();
}

void TestZone::onStart() {
    if (checkRef(&sprite, static_cast<bool>(sprite))) sprite->color = kRed;
}

void TestZone::onFrame() { timer += Time::delta(); }

void TestZone::onTriggerEnter(Collider& other) {
    // This part comes before the tag test, so whatever enters starts the sound, while the colour
    // below changes for the aeroplane alone.
    if (checkRef(&planesource, static_cast<bool>(planesource))) {
        planesource->clip = planeairportnear;
        planesource->play();
    }
    if (!mission_tags::carries(other, mission_tags::player)) return;
    logInfo("triger is enter");
    if (sprite) sprite->color = kGreen;
}

void TestZone::onTriggerExit(Collider& other) {
    if (mission_tags::carries(other, mission_tags::player)) logInfo("Exit");
}

void CollisionLogger::describe(Schema<CollisionLogger>&) {}

void CollisionLogger::onCollision(const Collision& c) {
    if (mission_tags::carries(c.object, mission_tags::player)) logInfo("collision working");
}

void EndingReset::describe(Schema<EndingReset>& s) { s.field("onet", &EndingReset::onet); }

void EndingReset::onStart() {
    prefs::set(keys::firefired, 0);
    onet = false;
}

// -- mission props -----------------------------------------------------------------

void Bomb::describe(Schema<Bomb>& s) { s.field("bomb", &Bomb::bomb).required(); }

void Bomb::onCollision(const Collision& c) {
    // Destruction is deferred, so a bomb touching two enemy colliders in one step gets here twice;
    // the pending check keeps it to one explosion.
    if (!mission_tags::carries(c.object, mission_tags::enemy) || object().destroyPending()) return;
    if (checkRef(&bomb, static_cast<bool>(bomb))) {
        // The copy is switched on explicitly, so the template itself can stay inactive in the
        // scene.
        SceneObject& blast = scene().instantiate(*bomb, transform().position(), transform().rotation());
        blast.setActive(true);
    }
    scene().destroy(object());
}

void WreckPart::describe(Schema<WreckPart>& s) {
    s.field("forseint", &WreckPart::forseint).field("onetimee", &WreckPart::onetimee).op("rott", &WreckPart::stopSpin);
}

void WreckPart::onEnable() {
    onetimee = true;
    // Enabled a second time, the part keeps the body it was given the first time.
    RigidBody* body = object().getComponent<RigidBody>();
    if (!body) {
        body = object().addComponent<RigidBody>();
        body->setMass(kMass);
        object().addComponent<BoxCollider>();
    }
    // Replaces whatever value the scene gave the field. With the mass of 5 set above, an impulse
    // of 40 adds 8 units a second on each of x and y, and 79 adds 15.8.
    forseint = Random::rangeInclusive(40, 79);
    const float f = static_cast<float>(forseint);
    body->addForce({f, f, 0}, ForceMode::Impulse);
    schedule(&WreckPart::stopSpin, kSpinSeconds);
    SoundPlayer::instance().playExplosion();
}

void WreckPart::onFrame() {
    // The step is per frame, not scaled by time: over the 2 s a part turns 360 degrees at 60
    // frames a second and 180 at 30.
    if (onetimee) transform().rotate({kSpinStep, 0, 0}, Space::Self);
}

void HomingIntroObject::describe(Schema<HomingIntroObject>& s) {
    s.field("target", &HomingIntroObject::target).field("onetime", &HomingIntroObject::onetime);
}

void HomingIntroObject::onStart() {
    onetime = false;
    target = scene().findWithTag(mission_tags::followed);
}

void HomingIntroObject::onFrame() {
    // Looked up again each frame, so an aeroplane that appears or is exchanged after the start is
    // still followed.
    target = scene().findWithTag(mission_tags::followed);
    if (!target) return;
    const Vec3 goal = target->transform().position();
    transform().lookAt(goal);
    const float d = distance(transform().position(), goal);
    // Disabling the component ends the chase, and onetime keeps it from moving or scheduling a
    // second destroy if it is enabled again.
    if (d <= kNear && !onetime) {
        onetime = true;
        setEnabled(false);
        scheduleCall("destroy", [this] { scene().destroy(object()); }, kLinger);
    } else if (d > kNear && !onetime) {
        // With a target standing still 23 units away the distance goes 18, 13, 8, and the next
        // frame takes the branch above.
        transform().setPosition(moveTowards(transform().position(), goal, kStep));
    }
}

}  // namespace glb
