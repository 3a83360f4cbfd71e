/*
 * Carries the endings of a flight level: reaching the goal, hitting a target, crashing and flying
 * too low. The classes mostly signal each other through prefs keys that one writes and another
 * polls each frame and resets. TargetHit sets "firelevel_particles", AeroplaneEndings answers with
 * delayed "celebrated" keys, and TargetMissionFinish completes the level on those. "firefired"
 * carries a crash or a completion back to AeroplaneEndings, while "onetimecaling" is the lock that
 * lets GoalZone and CrashOnEnemy end a mission once. Captions and panels follow in scheduled
 * steps.
 */
#include "game/flight/missions/mission_triggers.h"

#include <algorithm>

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/types.h"
#include "game/core/keys.h"
#include "game/core/prefs.h"
#include "game/core/shared.h"
#include "game/core/sound_player.h"
#include "game/flight/flight_controller.h"
#include "game/flight/missions/mission_tags.h"

namespace glb {

namespace {

constexpr int kStopped = 10;    // "timez": the level timer stands still
// AeroplaneEndings::onFrame() tells the two "firefired" values apart and sets the key back to 0
// once it has acted.
constexpr int kCrashed = 10;    // "firefired"
constexpr int kCompleted = 20;  // "firefired"
constexpr int kRaised = 10;     // "celebrated", "celebratedlve3", "celebratedlve9"
constexpr int kRaceLevel = 4;

// Only the exact text "yes" counts as open. CrashOnEnemy::onStart() writes it, and until then
// neither the goal zone nor a crash ends the level.
bool missionOpen() { return prefs::get(keys::onetimecaling) == "yes"; }
void closeMission() { prefs::set(keys::onetimecaling, "no"); }
void addCash(int amount) { prefs::set(keys::totalCash, prefs::get(keys::totalCash) + amount); }

FlightLevelController* controller() { return FlightLevelController::Instance(); }

// Whether one of the controller's panels is up (false without a controller).
bool panelShown(Ref<SceneObject> FlightLevelController::*panel) {
    FlightLevelController* gm = controller();
    return gm && (gm->*panel) && (gm->*panel)->activeSelf();
}

void showPanel(const Behaviour& self, Ref<SceneObject> FlightLevelController::*panel, bool on = true) {
    if (FlightLevelController* gm = controller()) self.setShown(gm->*panel, on);
}

// The finish camera goes on before the flight camera goes off, so the swap has no moment with both
// off.
void swapToFinishCamera(const Behaviour& self, const Ref<SceneObject>& finish, const Ref<SceneObject>& flight) {
    self.show(finish);
    self.hide(flight);
}

}  // namespace

// -- trigerlevelcomplte --------------------------------------------------------------

void GoalZone::describe(Schema<GoalZone>& s) {
    s.field("timerlvlcomp", &GoalZone::timerlvlcomp)
        .field("CamFinal", &GoalZone::CamFinal)
        .required()
        .field("CamAirplan", &GoalZone::CamAirplan)
        .required()
        .op("dddd", &GoalZone::dddd)
        .op("ddd_completed", &GoalZone::ddd_completed)
        .op("ffff4", &GoalZone::ffff4)
        .op("fff_failedon4", &GoalZone::fff_failedon4)
        .op("PlanHandBrke", &GoalZone::PlanHandBrke);
}

// Returns the zone to its state before any ending. `ontimedtt` stays true until this zone has
// ended the level, whether won by the player or lost to the opponent.
void GoalZone::onStart() {
    prefs::set(keys::PlanHandBrkez, "no");
    timerlvlcomp = 0;
    hide(CamFinal);
    show(CamAirplan);
    ontimedtt = true;
}

// Closing the mission here shuts out a later crash and the opponent's arrival, since both check
// that lock. The caption comes one kStepSeconds later through dddd(), and the panel one more after
// that through ddd_completed().
void GoalZone::reached() {
    swapToFinishCamera(*this, CamFinal, CamAirplan);
    prefs::set(keys::firefired, kCompleted);
    prefs::set(keys::timez, kStopped);
    closeMission();
    addCash(kMissionTriggerCash);
    SoundPlayer::instance().playLevelCompleted();
    schedule(&GoalZone::dddd, kStepSeconds);
    ontimedtt = false;
}

void GoalZone::onTriggerEnter(Collider& other) {
    if (mission_tags::carries(other, mission_tags::player) && ontimedtt && missionOpen() &&
        !panelShown(&FlightLevelController::levelcompletepanel))
        reached();
    // The opponent's arrival counts only on the race level. It pays no cash and leaves the cameras
    // alone, and its caption and failed panel follow the same two-step timing through ffff4() and
    // fff_failedon4().
    if (mission_tags::carries(other, mission_tags::opponent) && ontimedtt && LevelChoice::currentLevel == kRaceLevel &&
        missionOpen() && !panelShown(&FlightLevelController::levelfailpanel)) {
        prefs::set(keys::timez, kStopped);
        closeMission();
        SoundPlayer::instance().playLevelFailed();
        schedule(&GoalZone::ffff4, kStepSeconds);
        ontimedtt = false;
    }
}

void GoalZone::onTriggerStay(Collider& other) {
    // Stays come for each collider, so an aeroplane with three of them would run the timer three
    // times too fast. Once the flag is set, further stays add nothing.
    if (!mission_tags::carries(other, mission_tags::player) || countedThisStep_) return;
    countedThisStep_ = true;
    timerlvlcomp += Time::delta();
    // Completes the level for an aeroplane whose enter did not count, for example because it came
    // in before the mission was open. The brake key is set after one kStepSeconds here, a step
    // earlier than ddd_completed() would set it.
    if (timerlvlcomp > kStaySeconds && ontimedtt && missionOpen()) {
        reached();
        schedule(&GoalZone::PlanHandBrke, kStepSeconds);
    }
}

void GoalZone::dddd() {
    showPanel(*this, &FlightLevelController::Completedtext);
    schedule(&GoalZone::ddd_completed, kStepSeconds);
}

void GoalZone::ddd_completed() {
    // The key that onStart() set to "no" turns to "yes" only now, together with the panel, unless
    // the stay path has already done it.
    prefs::set(keys::PlanHandBrkez, "yes");
    showPanel(*this, &FlightLevelController::levelcompletepanel);
    if (FlightLevelController* gm = controller()) gm->onlevelcompletedd();
}

void GoalZone::ffff4() {
    showPanel(*this, &FlightLevelController::FailedText);
    schedule(&GoalZone::fff_failedon4, kStepSeconds);
}

void GoalZone::fff_failedon4() {
    showPanel(*this, &FlightLevelController::levelfailpanel);
    if (FlightLevelController* gm = controller()) gm->onlevelfaillvl4();
}

void GoalZone::PlanHandBrke() { prefs::set(keys::PlanHandBrkez, "yes"); }

// -- fire_level3 ---------------------------------------------------------------------

void TargetHit::describe(Schema<TargetHit>& s) {
    s.field("onetime", &TargetHit::onetime)
        .field("onetimeT", &TargetHit::onetimeT)
        .field("Steamonhai", &TargetHit::Steamonhai)
        .field("BOMBERON", &TargetHit::BOMBERON)
        .field("LuggageOn", &TargetHit::LuggageOn);
}

void TargetHit::onStart() {
    // A "done" still in the key would make AeroplaneEndings celebrate a target that was not hit in
    // this flight.
    prefs::set(keys::firelevel_particles, "no");
    onetime = false;
    onetimeT = false;
}

void TargetHit::onTriggerEnter(Collider& other) {
    // The flag is tested before the tag, so after the first hit further target zones, or more
    // colliders of the same one, do nothing.
    if (onetime || !mission_tags::carries(other, mission_tags::target)) return;
    onetime = true;
    // Set on every level, whatever the switch below shows; AeroplaneEndings::onFrame() decides by
    // level what follows.
    prefs::set(keys::firelevel_particles, "done");
    switch (LevelChoice::currentLevel) {
        case 3:
        case 14: show(Steamonhai); break;
        case 7: show(LuggageOn); break;
        case 8: show(BOMBERON); break;
        default: break;  // 9 and 13 show nothing here
    }
    SoundPlayer::instance().playRing();
}

// -- firecollide ---------------------------------------------------------------------

void AeroplaneEndings::describe(Schema<AeroplaneEndings>& s) {
    s.field("firef", &AeroplaneEndings::firef)
        .field("celebrate", &AeroplaneEndings::celebrate)
        .field("confetti", &AeroplaneEndings::confetti)
        .field("finalcam_M9", &AeroplaneEndings::finalcam_M9)
        .field("rb", &AeroplaneEndings::rb)
        .field("onend", &AeroplaneEndings::onend)
        .op("celebratedd", &AeroplaneEndings::celebratedd);
}

void AeroplaneEndings::onStart() {
    prefs::set(keys::fireoff, "no");
    onend = false;
    prefs::set(keys::celebrated, kRaised);  // half throttle on the first frame
    // Clears an ending still waiting in the key, which the first frame would otherwise play.
    prefs::set(keys::firefired, 0);
    // A body set in the scene is kept; the object's own is looked up only when none was given.
    if (!rb) rb = object().getComponent<RigidBody>();
}

// Each key is reset in the frame it is acted on, so one signal gives one reaction although the
// polling runs every frame. A crash sets "firefired" to 0 before the completion test, so the two
// cannot both run on one value.
void AeroplaneEndings::onFrame() {
    if (prefs::get(keys::firefired) == kCrashed) {
        onend = true;
        prefs::set(keys::firefired, 0);
        show(firef);
        // An impulse is a single push and needs no frame time. Since the key is already cleared,
        // it is given once per crash.
        if (rb) rb->addForce(Vec3::up() * kCrashImpulse, ForceMode::Impulse);
    }
    if (prefs::get(keys::firefired) == kCompleted) {
        prefs::set(keys::celebrated, kRaised);
        prefs::set(keys::firefired, 0);
        show(celebrate);
        show(confetti);
    }
    // On level 3 a hit sets "fireoff" at once, which lets FireOut remove its object, and
    // celebratedd() runs 3 s later; TargetMissionFinish then completes the level. Levels 7, 8 and
    // 9 wait 4 s and leave the fire key alone. On levels not listed the signal is dropped.
    if (prefs::get(keys::firelevel_particles) == "done") {
        switch (LevelChoice::currentLevel) {
            case 3:
            case 13:
            case 14:
                prefs::set(keys::fireoff, "yes");
                schedule(&AeroplaneEndings::celebratedd, 3.f);
                break;
            case 7:
            case 8: schedule(&AeroplaneEndings::celebratedd, 4.f); break;
            case 9:
                show(finalcam_M9);
                schedule(&AeroplaneEndings::celebratedd, 4.f);
                break;
            default: break;
        }
        // Without this reset each following frame would schedule another celebratedd().
        prefs::set(keys::firelevel_particles, "no");
    }
    // The pivot is the aeroplane's own position, so it turns without being moved. Scaling by the
    // frame time keeps the tumble equally fast at any frame rate, and it goes on for as long as
    // `onend` is set.
    if (onend) transform().rotateAround(transform().position(), -Vec3::right(), kTumbleDegreesPerSecond * Time::delta());
}

void AeroplaneEndings::celebratedd() {
    prefs::set(keys::celebratedlve3, kRaised);
    prefs::set(keys::celebrated, kRaised);
    prefs::set(keys::celebratedlve9, kRaised);
}

// -- trigerlevel3 --------------------------------------------------------------------

void TargetMissionFinish::describe(Schema<TargetMissionFinish>& s) {
    s.field("timerlvlcomp", &TargetMissionFinish::timerlvlcomp)
        .field("CamFinal", &TargetMissionFinish::CamFinal)
        .required()
        .field("CamAirplan", &TargetMissionFinish::CamAirplan)
        .required()
        .op("dddd", &TargetMissionFinish::dddd)
        .op("ddd_completed", &TargetMissionFinish::ddd_completed);
}

void TargetMissionFinish::onStart() {
    hide(CamFinal);
    show(CamAirplan);
    ontimed = true;
}

void TargetMissionFinish::onTriggerStay(Collider&) { timerlvlcomp += Time::delta(); }

void TargetMissionFinish::onFrame() {
    // celebratedd() raises both keys together. The first one found completes the level and clears
    // `ontimed`; the second is then only reset, so the cash is paid once.
    for (const IntKey* key : {&keys::celebratedlve3, &keys::celebratedlve9}) {
        if (prefs::get(*key) != kRaised) continue;
        prefs::set(*key, 0);
        if (!panelShown(&FlightLevelController::levelcompletepanel) && ontimed) complete();
    }
}

// Tells the controller of the completion at once, ahead of the caption and the panel, which follow
// after kCaptionDelay and a further kPanelDelay.
void TargetMissionFinish::complete() {
    swapToFinishCamera(*this, CamFinal, CamAirplan);
    prefs::set(keys::firefired, kCompleted);
    prefs::set(keys::timez, kStopped);
    if (FlightLevelController* gm = controller()) gm->onlevelcompletedd();
    addCash(kMissionTriggerCash);
    SoundPlayer::instance().playLevelCompleted();
    schedule(&TargetMissionFinish::dddd, kCaptionDelay);
    ontimed = false;
}

void TargetMissionFinish::dddd() {
    showPanel(*this, &FlightLevelController::Completedtext);
    schedule(&TargetMissionFinish::ddd_completed, kPanelDelay);
}

void TargetMissionFinish::ddd_completed() {
    showPanel(*this, &FlightLevelController::levelcompletepanel);
    if (FlightLevelController* gm = controller()) gm->onlevelcompletedd();  // pays nothing the second time
}

// -- ParticleSystemDestroyer ---------------------------------------------------------

void FireOut::describe(Schema<FireOut>&) {}

void FireOut::onFrame() {
    // An object already waiting to be destroyed must not use up a "yes" meant for another one.
    if (prefs::get(keys::fireoff) != "yes" || object().destroyPending()) return;
    // Resetting the key before the destruction means one "yes" removes one object, the first whose
    // frame comes round.
    prefs::set(keys::fireoff, "no");
    scene().destroy(object());
}

// -- oncollsionenterfail -------------------------------------------------------------

void CrashOnEnemy::describe(Schema<CrashOnEnemy>& s) {
    s.field("explosionfx", &CrashOnEnemy::explosionfx)
        .field("explosiveplan", &CrashOnEnemy::explosiveplan)
        .field("poitonexplosion", &CrashOnEnemy::poitonexplosion)
        .field("originalplane", &CrashOnEnemy::originalplane)
        .field("firedemo", &CrashOnEnemy::firedemo)
        .field("isadshow", &CrashOnEnemy::isadshow)
        .op("ffff", &CrashOnEnemy::ffff)
        .op("fff_failedon", &CrashOnEnemy::fff_failedon);
}

// Opens the mission lock. GoalZone, the landing check of GoalGate and breakUp() all wait for this
// "yes".
void CrashOnEnemy::onStart() { prefs::set(keys::onetimecaling, "yes"); }

// Swaps the aeroplane for an explosion and a wreck, then starts the failed ending: the caption
// after one kCaptionDelay, the panel after two. It does not look at the lock itself, so callers
// must check that the mission is open and close it.
void CrashOnEnemy::crash() {
    hide(originalplane);
    auto place = [this](const Ref<SceneObject>& original, const Transform& at) {
        if (!checkRef(&original, static_cast<bool>(original))) return;
        // The copy is switched on explicitly, so the original may be kept inactive in the scene.
        // An unset original is skipped and the rest of the crash goes on.
        scene().instantiate(*original, at.position(), at.rotation()).setActive(true);
    };
    // Without a set explosion point the blast appears at the aeroplane itself.
    place(explosionfx, poitonexplosion ? poitonexplosion->transform() : transform());
    place(explosiveplan, transform());
    // AeroplaneEndings picks this up in its frame, shows the fire and starts the tumble.
    prefs::set(keys::firefired, kCrashed);
    schedule(&CrashOnEnemy::ffff, kCaptionDelay);
    SoundPlayer::instance().playExplosion();
}

void CrashOnEnemy::onTriggerEnter(Collider& other) {
    if (mission_tags::carries(other, mission_tags::fireDemo)) show(firedemo);
    if (mission_tags::carries(other, mission_tags::enemy) && missionOpen() && !isadshow) {
        crash();
        // With the lock closed, the enter of another enemy collider no longer gets through the
        // check above.
        closeMission();
    }
}

void CrashOnEnemy::onCollision(const Collision& c) {
    if (mission_tags::carries(c.object, mission_tags::enemy)) breakUp();
}

// The common way in for enemy collisions and for HardLanding. The lock is closed before the crash
// runs, so several contacts in one step still give one explosion, and `isadshow` blocks a repeat
// even if the key is set to "yes" again.
void CrashOnEnemy::breakUp() {
    if (!missionOpen() || isadshow) return;
    closeMission();
    crash();
    isadshow = true;
}

void CrashOnEnemy::ffff() {
    showPanel(*this, &FlightLevelController::FailedText);
    SoundPlayer::instance().playLevelFailed();
    schedule(&CrashOnEnemy::fff_failedon, kCaptionDelay);
}

void CrashOnEnemy::fff_failedon() {
    showPanel(*this, &FlightLevelController::levelfailpanel);
    if (FlightLevelController* gm = controller()) gm->onlevelfail();
}

// -- trigerlowalitude ----------------------------------------------------------------

void LowAltitudeZone::describe(Schema<LowAltitudeZone>& s) { s.field("timeralitude", &LowAltitudeZone::timeralitude); }

void LowAltitudeZone::onTriggerEnter(Collider& other) {
    // Counts colliders instead of keeping a flag, because the aeroplane enters and leaves part by
    // part. With three in and two out the count is 1 and the warning stays.
    if (mission_tags::carries(other, mission_tags::player)) ++playerCollidersInside_;
}

void LowAltitudeZone::onTriggerStay(Collider&) {
    // Many colliders may report a stay; with the flag set only the first of them adds its time.
    if (countedThisStep_) return;
    countedThisStep_ = true;
    timeralitude += Time::delta();
    if (timeralitude > kWarnAfter && playerCollidersInside_ > 0) showPanel(*this, &FlightLevelController::lowalitude);
    if (timeralitude > kFailAfter) {
        showPanel(*this, &FlightLevelController::levelfailpanel);
        // The warning test above may have put the picture up in this same call, so hiding it has
        // to come afterwards.
        showPanel(*this, &FlightLevelController::lowalitude, false);
        // The failed panel is up: the timer stops, so no time-out follows it.
        prefs::set(keys::timez, kStopped);
    }
}

void LowAltitudeZone::onTriggerExit(Collider& other) {
    if (!mission_tags::carries(other, mission_tags::player)) return;
    // Stopping at 0 keeps an exit without a counted enter from making the count negative, which
    // would hide the next real entry.
    playerCollidersInside_ = std::max(0, playerCollidersInside_ - 1);
    if (playerCollidersInside_ == 0) showPanel(*this, &FlightLevelController::lowalitude, false);
}

}  // namespace glb
