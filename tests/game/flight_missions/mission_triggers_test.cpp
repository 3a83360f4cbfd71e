// How a mission ends: the goal zone, the race opponent, the target missions'
// celebration and completion, the crash and the low-altitude zone, with the
// real level controller in the scene and the physics stepping it.
#include "game/flight/flight_controller.h"
#include "game/flight/missions/goal_gate.h"
#include "game/flight/missions/hard_landing.h"
#include "game/flight/missions/mission_hints.h"
#include "game/flight/missions/mission_tags.h"
#include "game/flight/missions/mission_triggers.h"
#include "game/flight/missions/mission_zones.h"
#include "tests/game/flight_missions/missions_fixture.h"

namespace glb::test {
namespace {

// Fixture for the flights below. A test hands `fly` a lambda that builds the scene, then drives
// the mission by placing bodies with `moveTo` and stepping frames, and reads the outcome from
// panels, stored prefs and recorded sounds. The pref `onetimecaling` is the latch that ties these
// together: "yes" while an ending may still run, "no" once one has begun, so a second trigger
// finds the mission already ended.
class MissionEndings : public MissionTest {
protected:
    MissionEndings() {
        missionSoundPlayer();
        adsManager();
        prefs::set(keys::powerpluszPP, 1.f);
    }

    // The level controller with its panels, captions, warnings and HUD texts,
    // and one big and one small aeroplane (the player's, tag "Playertest").
    FlightLevelController& controllerIn(Scene& s) {
        // Call this before the other builders in a scene lambda: it fills `gm`, `plane` and
        // `crash`, and the tests attach further components to `plane`. The aeroplane starts at z =
        // -100, 100 units short of the usual goal at z = 0, so no ending has begun when the flight
        // opens.
        SceneObject& o = s.createObject("GameManager");
        gm = o.addComponent<FlightLevelController>();
        // Panels start hidden unless `active` is passed, so a later `on(...)` shows that the
        // controller switched the panel on. The briefing and the main camera are the two that
        // start visible.
        auto p = [&](const char* name, bool active = false) { return Ref<SceneObject>(&panel(s, name, nullptr, active)); };
        gm->levelcompletepanel = p("CompletePanel");
        gm->levelfailpanel = p("FailPanel");
        gm->Completedtext = p("CompletedCaption");
        gm->FailedText = p("FailedCaption");
        gm->lowalitude = p("LowAltitude");
        gm->speedslowimgtxt = p("SlowDown");
        gm->hitwaypointstxt = p("HitWaypoints");
        gm->tiltbackimgtxt = p("TiltBack");
        gm->trottlehandupsimg = p("ThrottleHand");
        gm->trotlespeedupimg = p("SpeedUp");
        gm->trottleupimgtxt = p("ThrottleUp");
        gm->particlesengine = p("EngineParticles");
        gm->Startpanelinstrctn = p("Briefing", true);
        gm->gm_canvus = p("HUD");
        gm->joystickoff = p("Joystick");
        gm->maincam_pos = p("MainCam", true);
        gm->vir_pos = p("CamPoint");
        gm->timermaintext = text(s, "Timer");
        gm->CHECHPOINTText = text(s, "Checkpoints");
        gm->timermaintextSHOWCOMPLETED = text(s, "TimeAward");
        gm->CheckPointtextSHOWCOMPLETED = text(s, "CheckpointAward");
        plane = &aeroplane(s, "Plane", mission_tags::player, {0, 50, -100});
        crash = plane->addComponent<CrashOnEnemy>();  // it opens the mission when it starts
        // The same object stands in both lists, so the tests have a single player aeroplane to
        // move whichever list is used.
        gm->planeone = {plane};
        gm->plansmall = {plane};
        return *gm;
    }
    // The goal zone with its two cameras.
    GoalZone& goalIn(Scene& s, Vec3 at) {
        // Both cameras are created in the same way. The first test expects the finish camera off
        // and the plane camera on after the start, so that difference has to come from the mission
        // code and not from this helper.
        GoalZone& g = zone<GoalZone>(s, "Goal", at);
        g.CamFinal = &panel(s, "FinalCam");
        g.CamAirplan = &panel(s, "PlaneCam");
        return g;
    }
    // A closed goal: the goal zone and its gate round it, opening after `rings` rings.
    GoalGate& gatedGoalIn(Scene& s, Vec3 at, int rings) {
        // The gate lives on an object of its own at the same place, because the goal's whole
        // object is what it switches off and on. The goal stays reachable through `gate.goal`, and
        // `on(gate->goal)` tells whether it is open.
        GoalZone& g = goalIn(s, at);
        GoalGate& gate = zone<GoalGate>(s, "Goal gate", at);
        gate.goal = &g.object();
        gate.rings = rings;
        gate.closed = &panel(s, "ClosedMarker", nullptr, true);
        return gate;
    }
    // Places the object outright instead of flying it there, so nothing between the two points is
    // touched. Trigger entries and exits show up only once frames have run, hence the settling
    // frames. `settle` doubles as the time spent at the new place: `12 * kSecond` means twelve
    // seconds inside a zone.
    void moveTo(SceneObject& o, Vec3 at, int settle = 2) {
        o.transform().setPosition(at);
        frames(settle);
    }
    int cash() { return prefs::get(keys::totalCash); }

    // Set by `controllerIn` and valid for the scene built last. A test that calls `fly` in a loop
    // gets new pointers on each pass and must not keep the old ones.
    FlightLevelController* gm = nullptr;
    SceneObject* plane = nullptr;
    CrashOnEnemy* crash = nullptr;
};

TEST_F(MissionEndings, ReachingTheGoalShowsTheFinishCameraThenTheCaptionThenThePanelAndPaysOnce) {
    GoalZone* goal = nullptr;
    fly(5, [&](Scene& s) {
        controllerIn(s);
        goal = &goalIn(s, {0, 50, 0});
    });
    prefs::set(keys::CheckPointraward, 300);
    prefs::set(keys::totalCash, 1000);
    // The half second keeps the whole-second bonus steady: the few frames flown before the timer
    // stops take 200.5 down by much less than 0.5, so 200 whole seconds are paid.
    gm->timermain = 200.5f;
    EXPECT_FALSE(on(goal->CamFinal));
    EXPECT_TRUE(on(goal->CamAirplan));
    // One frame here and one below make two frames since the entry. The later waits are counted
    // from there.
    moveTo(*plane, {0, 50, 0}, 1);
    frames(1);
    // At once: the finish camera, the trigger's 200, the timer stopped.
    EXPECT_TRUE(on(goal->CamFinal));
    EXPECT_FALSE(on(goal->CamAirplan));
    EXPECT_EQ(cash(), 1200);
    // A `timez` of 10 goes with a stopped timer. The value of `timermain` read just below must
    // still be the same when the panel comes up.
    EXPECT_EQ(prefs::get(keys::timez), 10);
    EXPECT_EQ(prefs::get(keys::onetimecaling), "no");
    EXPECT_EQ(sounds("completed"), 1);
    const float left = gm->timermain;
    // Brackets the caption tightly: 2 + 3 s - 3 frames is one frame short of 3 s, and the two
    // frames after it land one frame past 3 s.
    frames(3 * kSecond - 3);
    EXPECT_FALSE(on(gm->Completedtext));
    frames(2);
    EXPECT_TRUE(on(gm->Completedtext)) << "the caption at 3 s";
    EXPECT_FALSE(on(gm->levelcompletepanel));
    frames(3 * kSecond);
    EXPECT_TRUE(on(gm->levelcompletepanel)) << "the panel at 6 s";
    EXPECT_EQ(gm->timermain, left) << "the timer stood still from the entry";
    // The start of 1000, then 200 at the entry. With the panel come 1000 for the mission, 200 for
    // the seconds left and 300 for the checkpoints: 2700 in all.
    EXPECT_EQ(cash(), 1000 + 200 + 1000 + 200 + 300);
    EXPECT_EQ(gm->timermaintextSHOWCOMPLETED->text, "200");
    EXPECT_EQ(gm->CheckPointtextSHOWCOMPLETED->text, "300");
    frames(2);
    // The slot now holds 5, the number this flight was started with. The lost flights below leave
    // it at 0.
    EXPECT_EQ(prefs::get(keys::levelsSlot, 0), 5);
    EXPECT_EQ(prefs::get(keys::PlanHandBrkez), "yes");
    // Flying out and in again pays nothing more.
    moveTo(*plane, {0, 50, -100});
    moveTo(*plane, {0, 50, 0});
    // Seven seconds outlast the whole 3 s + 3 s ending, so a second payment would have shown by
    // now, whether at the entry or with the panel.
    frames(7 * kSecond);
    EXPECT_EQ(cash(), 2700);
    EXPECT_EQ(sounds("completed"), 1);
}

// The losing entry uses the same goal zone and the same 3 s and 6 s steps as a win, but leads to
// the failed caption and panel. Neither the payment nor the level slot may change.
TEST_F(MissionEndings, TheOpponentFirstInTheGoalLosesTheRace) {
    SceneObject* opponent = nullptr;
    fly(4, [&](Scene& s) {
        controllerIn(s);
        goalIn(s, {0, 50, 0});
        opponent = &aeroplane(s, "Opponent", mission_tags::opponent, {0, 50, -60});
    });
    prefs::set(keys::totalCash, 0);
    moveTo(*opponent, {0, 50, 0});
    EXPECT_EQ(sounds("failed"), 1) << "at once";
    EXPECT_EQ(prefs::get(keys::timez), 10);
    const float left = gm->timermain;
    moveTo(*plane, {0, 50, 2});  // the player's later entry changes nothing
    // Two frames for the opponent's move, two for the player's and 3 s - 2 frames here come to two
    // frames past 3 s, counted from the opponent's entry. Had the player's entry restarted the
    // sequence, the caption would not be up yet.
    frames(3 * kSecond - 2);
    EXPECT_TRUE(on(gm->FailedText));
    EXPECT_FALSE(on(gm->levelfailpanel));
    frames(3 * kSecond);
    EXPECT_TRUE(on(gm->levelfailpanel));
    EXPECT_FALSE(on(gm->levelcompletepanel));
    EXPECT_FALSE(on(gm->Completedtext));
    EXPECT_EQ(cash(), 0);
    EXPECT_EQ(gm->timermain, left);
    EXPECT_EQ(prefs::get(keys::levelsSlot, 0), 0);
}

// The goal has two ways to complete: at the entry, as in the first test, or by the time summed in
// `timerlvlcomp`. The latch is held at "no" during both entries so that only the second way can
// end this mission.
TEST_F(MissionEndings, TimeInTheGoalZoneAddsUpOverVisitsAndCompletesPastTwentySeconds) {
    GoalZone* goal = nullptr;
    fly(1, [&](Scene& s) {
        controllerIn(s);
        goal = &goalIn(s, {0, 50, 0});
    });
    // Entries while the mission cannot end yet (the previous ending still
    // stored) do not complete; the time inside counts all the same.
    prefs::set(keys::onetimecaling, "no");
    moveTo(*plane, {0, 50, 0}, 12 * kSecond);
    moveTo(*plane, {0, 50, -100});
    EXPECT_NEAR(goal->timerlvlcomp, 12.f, 0.05f);
    moveTo(*plane, {0, 50, 0});
    // The order matters: the latch is released after the aeroplane is back inside. Released before
    // the move, the entry itself would complete the mission and the summed time would not be
    // tested.
    prefs::set(keys::onetimecaling, "yes");
    // 12 s from the first visit, 2 frames of settling and 8 s - 10 frames here make 20 s less 8
    // frames. The 15 frames that follow carry it 7 frames past 20 s.
    frames(8 * kSecond - 10);
    EXPECT_FALSE(on(goal->CamFinal)) << "19.9 s in all";
    frames(15);
    EXPECT_TRUE(on(goal->CamFinal)) << "past 20 s in all";
    EXPECT_EQ(prefs::get(keys::onetimecaling), "no");
    EXPECT_EQ(prefs::get(keys::PlanHandBrkez), "no");
    frames(3 * kSecond);
    EXPECT_EQ(prefs::get(keys::PlanHandBrkez), "yes") << "the brake 3 s after";
    EXPECT_TRUE(on(gm->Completedtext));
    frames(3 * kSecond);
    EXPECT_TRUE(on(gm->levelcompletepanel));
}

TEST_F(MissionEndings, AFireMissionPutsTheFireOutAndCompletesAfterItsCelebration) {
    TargetHit* hit = nullptr;
    TargetMissionFinish* finish = nullptr;
    SceneObject *fire1 = nullptr, *fire2 = nullptr, *target = nullptr, *confetti = nullptr;
    // The hit and its effects sit on the aeroplane, while the completion is a separate "Finish"
    // object with cameras of its own. There is no goal zone here, so the ending can come only from
    // the hit.
    fly(3, [&](Scene& s) {
        controllerIn(s);
        hit = plane->addComponent<TargetHit>();
        hit->Steamonhai = &panel(s, "Steam", nullptr, false);
        auto* endings = plane->addComponent<AeroplaneEndings>();
        confetti = &panel(s, "Confetti", nullptr, false);
        endings->confetti = confetti;
        endings->celebrate = &panel(s, "Celebrate", nullptr, false);
        SceneObject& f = s.createObject("Finish");
        finish = f.addComponent<TargetMissionFinish>();
        finish->CamFinal = &panel(s, "FinalCam");
        finish->CamAirplan = &panel(s, "PlaneCam");
        target = &zone<EndingReset>(s, "FireZone", {0, 50, 0}).object();
        target->setTag(mission_tags::target);
        fire1 = &s.createObject("Fire1");
        fire1->addComponent<FireOut>();
        fire2 = &s.createObject("Fire2");
        fire2->addComponent<FireOut>();
    });
    // These references are tested for validity later. One fire object is gone after the hit, so
    // its raw pointer must not be used, and the test does not depend on which of the two goes out.
    Ref<SceneObject> a(fire1), b(fire2);
    prefs::set(keys::totalCash, 0);
    // With the checkpoint reward at zero, the payment is just the fixed sums and the seconds left.
    prefs::set(keys::CheckPointraward, 0);
    gm->timermain = 250.5f;
    moveTo(*plane, {0, 50, 0}, 1);
    frames(1);
    EXPECT_TRUE(on(hit->Steamonhai));
    EXPECT_EQ(sounds("ring"), 1);
    EXPECT_EQ(prefs::get(keys::timez), 0) << "the timer runs on through the celebration";
    // A second hit does nothing.
    moveTo(*plane, {0, 50, -100});
    moveTo(*plane, {0, 50, 0});
    EXPECT_EQ(sounds("ring"), 1);
    EXPECT_NE(static_cast<bool>(a), static_cast<bool>(b)) << "one fire goes out per hit";
    // The timer starts at 250.5, and completion comes 3 s after the hit, so about 247 s remain. `6
    // / kSecond` is an integer division and gives 0 when a second has more than six frames. The
    // expected cash is then 1000 + 200 + 247 = 1447, give or take 1 for the frame on which the
    // seconds are read.
    const int secondsAtCompletion = 250 - 3 - 6 / kSecond;
    // Six frames have passed since the move, so this stops two frames short of 3 s, and the next
    // four go two frames beyond it.
    frames(3 * kSecond - 8);
    EXPECT_FALSE(on(finish->CamFinal));
    frames(4);
    // 3 s after the hit: completed and paid with the seconds left then.
    EXPECT_TRUE(on(finish->CamFinal));
    EXPECT_EQ(prefs::get(keys::timez), 10);
    EXPECT_NEAR(cash(), 1000 + 200 + secondsAtCompletion, 1);
    EXPECT_EQ(sounds("completed"), 1);
    frames(1);
    EXPECT_TRUE(on(confetti));
    frames(4 * kSecond);
    EXPECT_TRUE(on(gm->Completedtext)) << "caption 4 s after the completion";
    EXPECT_FALSE(on(gm->levelcompletepanel));
    frames(3 * kSecond);
    EXPECT_TRUE(on(gm->levelcompletepanel)) << "panel 3 s later";
    EXPECT_NEAR(cash(), 1000 + 200 + secondsAtCompletion, 1) << "the panel pays nothing more";
    EXPECT_EQ(prefs::get(keys::levelsSlot, 0), 3);
}

// A mast: a solid enemy, with an enemy trigger round it when `zoned`.
static void mast(Scene& s, bool zoned) {
    // The solid box and the trigger share one place and size, so with `zoned` the aeroplane meets
    // both at the same moment. That is the case where two crash reports compete for one crash.
    SceneObject& m = s.createObject("Mast");
    m.setTag(mission_tags::enemy);
    m.transform().setPosition({0, 50, 0});
    m.addComponent<BoxCollider>()->setSize({2, 4, 2});
    if (!zoned) return;
    SceneObject& z = s.createObject("MastZone");
    z.setTag(mission_tags::enemy);
    z.transform().setPosition({0, 50, 0});
    auto* box = z.addComponent<BoxCollider>();
    box->setSize({2, 4, 2});
    box->setTrigger(true);
}

TEST_F(MissionEndings, ACrashByTriggerAndByCollisionInOneFrameRunsOnce) {
    for (bool zoned : {false, true}) {
        SCOPED_TRACE(zoned ? "solid mast in a trigger" : "solid mast");
        // Recorded sounds would otherwise carry over from the first pass, and "boom" would count 2
        // in the second.
        AudioRecorder::clear();
        SceneObject *original = nullptr, *point = nullptr;
        fly(2, [&](Scene& s) {
            controllerIn(s);
            plane->addComponent<AeroplaneEndings>()->firef = &panel(s, "OnFire", nullptr, false);
            original = &panel(s, "Model", plane);
            crash->originalplane = original;
            point = &panel(s, "Nose", plane);
            point->transform().setLocalPosition({0, 0, 2});
            crash->poitonexplosion = point;
            // The explosion and the wreck are created under the scene's templates, and the crash
            // makes its copies from them. Counting by name after the impact therefore shows how
            // often the crash ran.
            crash->explosionfx = &s.createObject("Explosion", &s.templates());
            crash->explosiveplan = &s.createObject("Wreck", &s.templates());
            mast(s, zoned);
        });
        EXPECT_EQ(prefs::get(keys::onetimecaling), "yes");
        // A kinematic body gets no collision reports from a static collider, so the solid mast
        // would go unnoticed. Gravity is off so that the aeroplane does not fall away during the
        // seconds that follow.
        plane->getComponent<RigidBody>()->setKinematic(false);
        plane->getComponent<RigidBody>()->setUseGravity(false);
        moveTo(*plane, {0, 50, 0}, 2);
        int explosions = 0, wrecks = 0;
        for (SceneObject* o : scene().allObjects()) {
            explosions += o->name() == "Explosion";
            wrecks += o->name() == "Wreck";
        }
        EXPECT_EQ(explosions, 1);
        EXPECT_EQ(wrecks, 1);
        EXPECT_EQ(sounds("boom"), 1);
        EXPECT_FALSE(on(original));
        EXPECT_EQ(prefs::get(keys::onetimecaling), "no");
        // Checked for the solid mast alone, where the collision is the only possible cause. With
        // the trigger present either report may come first, so the flag would prove nothing.
        if (!zoned) {
            EXPECT_TRUE(crash->isadshow) << "the collision itself crashed";
        }
        frames(1);
        EXPECT_TRUE(on(scene().find("/OnFire"))) << "the aeroplane is on fire";
        frames(3 * kSecond);
        EXPECT_TRUE(on(gm->FailedText));
        EXPECT_EQ(sounds("failed"), 1);
        frames(3 * kSecond);
        EXPECT_TRUE(on(gm->levelfailpanel));
        EXPECT_EQ(sounds("boom"), 1) << "the controller's own fail flow does not run again";
        EXPECT_EQ(prefs::get(keys::levelsSlot, 0), 0);
    }
}

TEST_F(MissionEndings, LowFlyingWarnsPastFiveSecondsInAllAndFailsPastThirty) {
    LowAltitudeZone* low = nullptr;
    SceneObject* hull = nullptr;
    fly(6, [&](Scene& s) {
        controllerIn(s);
        low = &zone<LowAltitudeZone>(s, "Valley", {0, 0, 0}, {50, 20, 50});
        // A second collider on the aeroplane: the time inside still counts once.
        panel(s, "Wing", plane).addComponent<BoxCollider>()->setSize({8, 0.3f, 2});
        // A body that is not the player's sensor (the aeroplane's own hull
        // leaves a zone after its sensor does).
        hull = &aeroplane(s, "Hull", "Player", {0, 50, 100});
    });
    // The visits add up: 4 s, then 1 s, reaches 5 s without a warning, one more second makes 6 s
    // and warns, and the last 25 s bring 31 s, past the limit of 30. Counted afresh on each visit,
    // those 25 s would not be enough to fail.
    moveTo(*plane, {0, 0, 0}, 4 * kSecond);
    // The wing is a second collider in the zone. If each collider added its own time, these 4 s
    // would count as 8 and the warning would be up already.
    EXPECT_FALSE(on(gm->lowalitude));
    moveTo(*plane, {0, 50, -100});
    moveTo(*plane, {0, 0, 0}, kSecond);
    EXPECT_FALSE(on(gm->lowalitude));
    frames(kSecond);
    EXPECT_TRUE(on(gm->lowalitude)) << "6 s in all: warned on the second visit";
    moveTo(*plane, {0, 50, -100});
    EXPECT_FALSE(on(gm->lowalitude)) << "leaving hides it";
    moveTo(*hull, {0, 0, 0}, kSecond / 2);
    EXPECT_FALSE(on(gm->lowalitude)) << "what stays inside after the sensor has left does not bring it back";
    // The hull is taken out before the long stay, so the 25 s belong to the player's aeroplane
    // alone.
    moveTo(*hull, {0, 50, 100});
    moveTo(*plane, {0, 0, 0}, 25 * kSecond);
    EXPECT_TRUE(on(gm->levelfailpanel));
    EXPECT_FALSE(on(gm->lowalitude));
    EXPECT_EQ(prefs::get(keys::timez), 10) << "the timer stops with the failed panel";
    EXPECT_EQ(sounds("failed"), 0);
}

TEST_F(MissionEndings, CheckpointsShowOnTheHudCounterAfterPlay) {
    std::vector<SceneObject*> rings;
    fly(2, [&](Scene& s) {
        controllerIn(s);
        for (int i = 0; i < 7; ++i) {
            // The rings stand at z = 100 to 700, and the total of 7 on the counter matches them.
            Checkpoint& c = zone<Checkpoint>(s, "Ring" + std::to_string(i), {0, 50, 100.f * (i + 1)});
            c.object().setTag(mission_tags::checkPoint);
        }
    });
    gm->playbtninstrct();
    frames(2);
    EXPECT_EQ(gm->CHECHPOINTText->text, "0/7");
    // Visits z = 100, 200 and 500. Since `moveTo` jumps, the rings at 300 and 400 stay unpassed,
    // and the counter shows rings passed, not the highest one reached.
    for (int i : {0, 1, 4}) moveTo(*plane, {0, 50, 100.f * (i + 1)});
    EXPECT_EQ(gm->CHECHPOINTText->text, "3/7");
}

TEST_F(MissionEndings, TheWaypointHintShowsForAnyoneButHidesOnlyForThePlayer) {
    SceneObject* opponent = nullptr;
    fly(4, [&](Scene& s) {
        controllerIn(s);
        zone<WaypointHintZone>(s, "HintZone", {0, 50, 0});
        zone<SlowDownZone>(s, "Approach", {0, 50, 500});
        opponent = &aeroplane(s, "Opponent", mission_tags::opponent, {0, 50, -60});
    });
    moveTo(*opponent, {0, 50, 0});
    EXPECT_TRUE(on(gm->hitwaypointstxt));
    moveTo(*opponent, {0, 50, -60});
    EXPECT_TRUE(on(gm->hitwaypointstxt)) << "the opponent leaving does not hide it";
    // The player has not been in the zone so far. It is sent in and out again because it is its
    // exit, not the opponent's, that takes the hint down.
    moveTo(*plane, {0, 50, 0});
    moveTo(*plane, {0, 50, -100});
    EXPECT_FALSE(on(gm->hitwaypointstxt));
    // Two bodies have gone in and out by now, yet the message stands in the log once.
    EXPECT_EQ(log.count("hit hit"), 1);
    // The slow-down warning is up only while the player is near the airport.
    moveTo(*plane, {0, 50, 500});
    EXPECT_TRUE(on(gm->speedslowimgtxt));
    EXPECT_TRUE(on(gm->particlesengine));
    moveTo(*plane, {0, 50, 600});
    EXPECT_FALSE(on(gm->speedslowimgtxt));
}

TEST_F(MissionEndings, AClosedGoalWinsNothingUntilEveryRingIsPassedThenOpensRoundTheAeroplane) {
    GoalGate* gate = nullptr;
    std::vector<SceneObject*> rings;
    fly(2, [&](Scene& s) {
        controllerIn(s);
        gate = &gatedGoalIn(s, {0, 50, 0}, 2);
        for (int i = 0; i < 2; ++i) {
            // The rings lie off to the side at x = 200 and 400, level with the starting point, so
            // the jumps into and out of the goal do not touch them.
            Checkpoint& c = zone<Checkpoint>(s, "Ring" + std::to_string(i), {200.f * (i + 1), 50, -100});
            c.object().setTag(mission_tags::checkPoint);
            rings.push_back(&c.object());
        }
    });
    prefs::set(keys::CheckPointCounter, 0);
    prefs::set(keys::totalCash, 0);
    frames(1);
    EXPECT_FALSE(on(gate->goal)) << "closed at the start";
    EXPECT_TRUE(on(gate->closed));
    // Straight into the goal: the hint, and no ending however long it stays.
    moveTo(*plane, {0, 50, 0}, 25 * kSecond);
    EXPECT_TRUE(on(gm->hitwaypointstxt));
    EXPECT_FALSE(on(gm->Completedtext));
    EXPECT_EQ(prefs::get(keys::onetimecaling), "yes");
    moveTo(*plane, {0, 50, -100});
    EXPECT_FALSE(on(gm->hitwaypointstxt)) << "gone once out of it";
    // One ring is not enough.
    moveTo(*plane, rings[0]->transform().position());
    moveTo(*plane, {0, 50, 0});
    EXPECT_FALSE(on(gate->goal));
    EXPECT_TRUE(on(gm->hitwaypointstxt));
    // The last ring, then into the goal.
    moveTo(*plane, rings[1]->transform().position());
    EXPECT_TRUE(on(gate->goal));
    EXPECT_FALSE(on(gate->closed));
    EXPECT_FALSE(on(gm->hitwaypointstxt));
    moveTo(*plane, {0, 50, 0}, 3);
    EXPECT_EQ(prefs::get(keys::onetimecaling), "no");
    EXPECT_EQ(cash(), 200) << "the goal's own 200 at once";
    frames(6 * kSecond + 2);
    EXPECT_TRUE(on(gm->levelcompletepanel));
}

TEST_F(MissionEndings, AGoalOpeningRoundTheWaitingAeroplaneCompletes) {
    GoalGate* gate = nullptr;
    fly(11, [&](Scene& s) {
        controllerIn(s);
        gate = &gatedGoalIn(s, {0, 50, 0}, 4);
    });
    // The count is written straight to the prefs, so no rings are needed in the scene: 3 of 4
    // keeps the goal shut, and the step to 4 opens it while the aeroplane is already inside.
    prefs::set(keys::CheckPointCounter, 3);
    moveTo(*plane, {0, 50, 0}, kSecond);
    EXPECT_TRUE(on(gm->hitwaypointstxt));
    prefs::set(keys::CheckPointCounter, 4);  // the last gate counted with the goal's edge under it
    frames(3);
    EXPECT_TRUE(on(gate->goal));
    EXPECT_FALSE(on(gm->hitwaypointstxt));
    EXPECT_EQ(prefs::get(keys::onetimecaling), "no") << "the goal saw the aeroplane already inside";
}

TEST_F(MissionEndings, ACountLeftFromTheLastFlightDoesNotKeepTheGoalOpenAfterPlay) {
    GoalGate* gate = nullptr;
    fly(1, [&](Scene& s) {
        controllerIn(s);
        gate = &gatedGoalIn(s, {0, 50, 0}, 3);
    });
    // A stored count of 3 meets `rings` = 3, so the goal opens before play. The gate must follow
    // the count downwards too: when play sets it to 0, the goal has to close again instead of
    // staying open.
    prefs::set(keys::CheckPointCounter, 3);  // all three rings of the last run
    frames(1);
    EXPECT_TRUE(on(gate->goal));
    gm->playbtninstrct();  // play counts from 0 again
    frames(1);
    EXPECT_FALSE(on(gate->goal));
    moveTo(*plane, {0, 50, 0}, kSecond);
    EXPECT_EQ(prefs::get(keys::onetimecaling), "yes");
}

TEST_F(MissionEndings, TheOpponentReachingAClosedGoalStillWinsTheRace) {
    SceneObject* opponent = nullptr;
    GoalGate* gate = nullptr;
    fly(4, [&](Scene& s) {
        controllerIn(s);
        gate = &gatedGoalIn(s, {0, 50, 0}, 2);
        opponent = &aeroplane(s, "Opponent", mission_tags::opponent, {0, 50, -60});
    });
    prefs::set(keys::CheckPointCounter, 0);
    frames(1);
    // Asserted, not just expected: if the goal were open already, the checks after it would no
    // longer be about a closed one.
    ASSERT_FALSE(on(gate->goal));
    // The ring count is still 0 of 2, so the opening comes from the opponent's arrival. It has to
    // stay open after the opponent leaves, unlike an opening by count, which goes back when the
    // count does.
    moveTo(*opponent, {0, 50, 0}, 3);
    EXPECT_TRUE(on(gate->goal)) << "open for good once the opponent is there";
    EXPECT_EQ(sounds("failed"), 1);
    EXPECT_EQ(prefs::get(keys::onetimecaling), "no");
    moveTo(*opponent, {0, 50, 300});
    EXPECT_TRUE(on(gate->goal));
    frames(6 * kSecond);
    EXPECT_TRUE(on(gm->levelfailpanel));
}

// -- hard landings ---------------------------------------------------------------

TEST(HardLandingLimits, OnlyATouchFarTooSteepOrABellyLandingFarTooFastBreaksTheAeroplane) {
    HardLanding limits;
    const Vec3 nose{0, 0, 1};
    // Builds a velocity from the speed along the nose (+z) and the sink rate. A positive `sink`
    // points down, so the climbing case passes -5.
    auto at = [](float along, float sink) { return Vec3{0, -sink, along}; };
    struct Case {
        const char* what;
        Vec3 velocity, normal;
        bool gearUp, breaks;
    } cases[] = {
        {"a runway touchdown, gear down", at(47, 4.5f), Vec3::up(), false, false},
        {"a bounce on a deck, gear up", at(57, 10.3f), Vec3::up(), true, false},
        {"the emergency landing at cruise, gear up", at(109, 2), Vec3::up(), true, false},
        {"a dive at the strip", at(100, 37), Vec3::up(), true, true},
        {"just past the sink limit", at(50, 15.5f), Vec3::up(), false, true},
        {"climbing away from the ground", at(60, -5), Vec3::up(), true, false},
        {"a belly landing with the booster", at(180, 1), Vec3::up(), true, true},
        {"the same with the gear down", at(180, 1), Vec3::up(), false, false},
        {"into a wall", Vec3{0, 0, 40}, Vec3{0, 0, -1}, false, true},
        {"along a wall", Vec3{0, 0, 40}, Vec3{1, 0, 0}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(limits.breaks(c.velocity, c.normal, nose, c.gearUp), c.breaks);
    }
}

class HardLandings : public MissionEndings {
protected:
    // The aeroplane of the crash test with the hard-landing check, falling
    // freely (no gravity: it keeps the speed it is given), over a ground.
    void build(Scene& s, bool wheel) {
        controllerIn(s);
        // `HardLanding` goes on the same object as the crash component, and a broken landing is
        // expected to run that component's flow, with its wreck, its sound and the later panels.
        plane->addComponent<HardLanding>();
        plane->getComponent<RigidBody>()->setKinematic(false);
        plane->getComponent<RigidBody>()->setUseGravity(false);
        original = &panel(s, "Model", plane);
        crash->originalplane = original;
        crash->explosionfx = &s.createObject("Explosion", &s.templates());
        crash->explosiveplan = &s.createObject("Wreck", &s.templates());
        if (wheel) {
            SceneObject& w = s.createObject("Wheel", plane);
            // The wheel hangs 0.3 below the origin, with 0.35 of travel and a radius of 0.45, so
            // it reaches down to about 1.1. Contact can then come through the wheel instead of the
            // body.
            w.transform().setLocalPosition({0, -0.3f, 0});
            WheelCollider* wc = w.addComponent<WheelCollider>();
            wc->radius = 0.45f;
            wc->suspensionDistance = 0.35f;
        }
    }
    static void ground(Scene& s) {
        SceneObject& g = s.createObject("Ground");
        // A box 2 high centred at y = -1 puts the surface at y = 0, so heights in these tests are
        // heights above the ground.
        g.transform().setPosition({0, -1, 0});
        g.addComponent<BoxCollider>()->setSize({400, 2, 800});
    }
    int wrecks() {
        int n = 0;
        for (SceneObject* o : scene().allObjects()) n += o->name() == "Wreck";
        return n;
    }
    SceneObject* original = nullptr;
};

TEST_F(HardLandings, MeetingTheGroundFarTooHardIsACrashWithTheCrashFlow) {
    for (bool wheel : {false, true})
        for (float sink : {4.f, 25.f}) {
            SCOPED_TRACE(std::string(wheel ? "on a wheel" : "on the body") + ", sinking " + std::to_string(sink));
            AudioRecorder::clear();
            fly(5, [&](Scene& s) {
                build(s, wheel);
                ground(s);
            });
            plane->transform().setPosition({0, 6, -300});
            // Transform and body are given the same position, so that the physics does not carry
            // on from the old place.
            plane->getComponent<RigidBody>()->setPosition({0, 6, -300});
            plane->getComponent<RigidBody>()->setVelocity({0, -sink, 50});
            int frame = 0;
            // Stops at the first frame on which the crash has taken the latch, so the waits below
            // count from the crash. From a height of 6, sinking at 25 takes 0.24 s to y = 0, and
            // sinking at 4 takes 1.5 s, so the gentle landing also touches down within the 2 s
            // allowed.
            for (; frame < 2 * kSecond && prefs::get(keys::onetimecaling) == "yes"; ++frame) frames(1);
            const bool hard = sink > HardLanding::kMaxSinkSpeed;
            if (hard) {
                EXPECT_LT(frame, kSecond / 2) << "broken as it met the ground";
            }
            EXPECT_EQ(prefs::get(keys::onetimecaling), hard ? "no" : "yes");
            EXPECT_EQ(wrecks(), hard ? 1 : 0);
            EXPECT_EQ(sounds("boom"), hard ? 1 : 0);
            EXPECT_EQ(on(original), !hard);
            if (!hard) continue;
            frames(3 * kSecond - 3);
            EXPECT_FALSE(on(gm->FailedText));
            frames(4);
            EXPECT_TRUE(on(gm->FailedText)) << "the caption 3 s after the crash";
            EXPECT_FALSE(on(gm->levelfailpanel));
            frames(3 * kSecond);
            EXPECT_TRUE(on(gm->levelfailpanel)) << "the failed panel 6 s after it";
            EXPECT_EQ(sounds("boom"), 1);
        }
}

// A landing goal is closed to an aeroplane coming in too hard to land, even
// one that is still under the limit at the goal's top but would pass it by
// the surface; an aeroplane settling in gently completes.
TEST_F(HardLandings, ALandingGoalIsClosedToAnArrivalTooHardToLand) {
    for (float sink : {3.f, 13.f, 25.f}) {
        SCOPED_TRACE("sinking " + std::to_string(sink));
        GoalGate* gate = nullptr;
        fly(5, [&](Scene& s) {
            build(s, false);
            // The goal's box is 4 high around y = 2, so it spans y = 0 to 4, and the gate covers
            // the same space. No ground is built, so the hard arrivals fall right through it.
            GoalZone& g = goalIn(s, {0, 2, 0});
            g.object().getComponent<BoxCollider>()->setSize({40, 4, 100});
            gate = &zone<GoalGate>(s, "Goal gate", {0, 2, 0}, {40, 4, 100});
            gate->goal = &g.object();
            gate->landing = true;
        });
        prefs::set(keys::totalCash, 0);
        plane->transform().setPosition({0, 9, 0});
        plane->getComponent<RigidBody>()->setPosition({0, 9, 0});
        plane->getComponent<RigidBody>()->setVelocity({0, -sink, 0});
        bool closedInside = false;
        // Sinking at 3 from y = 9 ends at y = 3 after 2 s, inside the goal. At 13 or 25 the
        // aeroplane is below y = -3 in under a second, which ends the loop early.
        for (int i = 0; i < 2 * kSecond && plane->transform().position().y > -3; ++i) {
            frames(1);
            const float y = plane->transform().position().y;
            // Remembers any frame on which the goal was off while the aeroplane's centre was
            // within its height. The state at the end of the loop would not do, as the hard
            // arrivals have left the goal by then.
            if (y < 4 && y > 0 && !on(gate->goal)) closedInside = true;
        }
        // Uses its own line of 5 and not `kMaxSinkSpeed`, because the arrival at 13 must be turned
        // away as well.
        const bool soft = sink < 5;
        EXPECT_EQ(prefs::get(keys::onetimecaling), soft ? "no" : "yes");
        // Only the 200 for the entry is due: the loop ends long before the 6 s at which the panel
        // pays the rest.
        EXPECT_EQ(cash(), soft ? 200 : 0);
        EXPECT_EQ(closedInside, !soft);
        EXPECT_FALSE(on(gm->hitwaypointstxt)) << "the ring hint is not for a landing";
    }
}

}  // namespace
}  // namespace glb::test
