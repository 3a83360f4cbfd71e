// The game's flight scene (content/scenes/level1.json) played level by level:
// the briefing or the intro, play, then the aeroplane carried through the
// level's own rings (in the order the scene lists them) to its goal or its
// target. Every mission must complete, pay and record its progress; the
// target missions must not complete without their target; the race is lost
// to an opponent left alone; low flying warns; a crash fails; the timer runs
// out. The aeroplane is carried (placed each frame), not flown: the flying is
// the flight bot's; this is about what each level holds and how it ends.
//
// With GLB_MISSION_SHOTS=DIR set (and a display, e.g. under xvfb-run) the
// runs use the window backend and MissionShots writes pictures of every
// mission into DIR.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/modules.h"
#include "engine/content/content.h"
#include "engine/core/core.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/render_system.h"
#include "engine/render/texture.h"
#include "engine/service/settings.h"
#include "engine/ui/widgets.h"
#include "game/core/keys.h"
#include "game/core/prefs.h"
#include "game/core/scenes.h"
#include "game/core/shared.h"
#include "game/flight/flight_controller.h"
#include "game/flight/flight_model.h"
#include "game/flight/missions/mission_tags.h"
#include "game/module.h"
#include "platform/lives/lives.h"

namespace glb {
namespace {

constexpr int kSecond = 60;
constexpr int kLevels = 14;
bool targetMission(int n) { return n == 3 || n == 7 || n == 8 || n == 9 || n == 13 || n == 14; }
bool airfieldLevel(int n) { return n != 6 && n != 9 && n != 10 && n != 12; }

const char* shotsDir() { return std::getenv("GLB_MISSION_SHOTS"); }

AppConfig missionConfig() {
    AppConfig c;
    c.render = shotsDir() ? RenderBackend::Window : RenderBackend::None;
    c.headless = !shotsDir();
    c.fixedDt = 1.0 / 60.0;
    c.profilePath = ":memory:";
    c.contentDir = std::string(GLB_SOURCE_DIR) + "/content";
    c.settingsPath = c.contentDir + "/settings.json";
    return c;
}

// Takes a picture of the frame just drawn, before it is shown.
class ShotTaker : public Subsystem {
public:
    std::string pending;
    std::vector<std::string> written;
    void present() override {
        if (pending.empty()) return;
        auto px = render::readScreenPixels();
        for (Color32& c : px) c.a = 255;
        if (auto tex = Texture::fromPixels(render::screenWidth(), render::screenHeight(), px); tex && tex->savePng(pending))
            written.push_back(pending);
        pending.clear();
    }
};

class MissionContent : public ::testing::TestWithParam<int> {
protected:
    static void SetUpTestSuite() {
        logging::setEcho(false);
        const AppConfig c = missionConfig();
        settings::load(c.settingsPath);
        addExtraTypes(&registerGameTypes);
        configureModules(c);
        registerAllTypes();
        LivesCounter::setDefaultClock([] { return int64_t{1'000'000}; });
    }

    void SetUp() override {
        resetSharedStatics();
        const AppConfig c = missionConfig();
        EngineConfig ec;
        ec.fixedDt = c.fixedDt;
        engine = std::make_unique<Engine>(ec);
        shots = &engine->addSubsystem(std::make_unique<ShotTaker>());
        addModuleSystems(*engine, c);
        engine->scenes().setBuild(readBuild(c.contentDir));
        engine->scenes().setSource(std::make_shared<FileSceneSource>(c.contentDir));
        engine->scenes().setThreadedLoads(false);
    }
    void TearDown() override {
        carried_ = false;
        engine.reset();
        Time::setTimeScale(1);
    }

    // Enters level n as the menu leaves it, runs the briefing (or the intro
    // and its 5 s) and presses play; 2 s later the controls are on.
    void play(int n, bool introShot = false) {
        level = n;
        LevelChoice::chooseLevel(n);
        LevelChoice::chosenFrom = LevelChoice::LevelList::Flight;  // chosen on the flight pages
        prefs::set(keys::totalCash, 500);
        prefs::set(keys::levelsSlot, 0, n - 1);
        prefs::set(keys::CheckPointraward, 0);
        ASSERT_TRUE(engine->scenes().load(scenes::level1));
        ASSERT_TRUE(engine->scenes().endOfFrame());
        scene = &engine->activeScene();
        frames(2);
        gm = FlightLevelController::Instance();
        ASSERT_NE(gm, nullptr);
        if (introShot) {
            frames(2 * kSecond);
            shot("intro_level" + std::to_string(n));
            frames(3 * kSecond + 5);
        }
        frames(FlightLevelController::introLevel(n) && !introShot ? 5 * kSecond + 5 : 30);
        ASSERT_TRUE(gm->Startpanelinstrctn->activeSelf()) << "the briefing is up";
        gm->playbtninstrct();
        frames(2 * kSecond + 5);
        plane = gm->chosenPlane();
        planeRef_.reset(plane);
        ASSERT_NE(plane, nullptr);
        ASSERT_TRUE(plane->activeInHierarchy());
        body = plane->getComponent<RigidBody>();
        ASSERT_EQ(prefs::get(keys::onetimecaling), "yes");
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            // Carried only while the aeroplane is there (not after the scene changed).
            if (carried_ && planeRef_) hold(carryTo_);
            engine->runFrames(1);
        }
    }
    // Keeps the aeroplane at `at`, still, until told otherwise.
    void hold(Vec3 at) {
        carried_ = true;
        carryTo_ = at;
        plane->transform().setPosition(at);
        if (body) {
            body->setPosition(at);
            body->setVelocity({});
            body->setAngularVelocity({});
        }
    }
    // Carries the aeroplane in a straight line to `to` at `speed` m/s.
    void carry(Vec3 to, float speed = 120) {
        const Vec3 from = plane->transform().position();
        const int steps = std::max(1, static_cast<int>(distance(from, to) / speed * kSecond));
        for (int i = 1; i <= steps; ++i) {
            hold(lerp(from, to, float(i) / steps));
            engine->runFrames(1);
        }
    }

    SceneObject& levelRoot() { return *scene->find("/Levels/Level " + std::to_string(level)); }
    // The level's rings, in the order the scene lists them.
    std::vector<SceneObject*> rings() {
        std::vector<SceneObject*> out;
        for (const auto& c : levelRoot().children())
            if (c->compareTag(mission_tags::checkPoint)) out.push_back(c.get());
        return out;
    }
    SceneObject* goal() { return levelRoot().findChild("Goal"); }
    // The level's target zone (the refuelling zone rides behind the tanker).
    SceneObject* target() {
        for (SceneObject* o : scene->findAllWithTag(mission_tags::target))
            if (o->isDescendantOf(levelRoot())) return o;
        return nullptr;
    }
    // Flies the level's task: every ring, then the goal or the target. With
    // `inFlight`, a picture is taken on the way (in front of the second ring,
    // or of the goal or target).
    void flyTask(const std::string& inFlight = "") {
        int ringNo = 0;
        for (SceneObject* r : rings()) {
            carry(r->transform().position() - r->transform().forward() * 60.f);
            if (++ringNo == 2 && !inFlight.empty()) shot(inFlight);
            carry(r->transform().position() + r->transform().forward() * 30.f);
        }
        if (ringNo < 2 && !inFlight.empty()) {
            SceneObject* end = goal() ? goal() : target();
            const Vec3 to = end->transform().position();
            const Vec3 from = plane->transform().position();
            carry(to + normalized(from - to) * 250.f + Vec3{0, 30, 0});
            shot(inFlight);
        }
        if (SceneObject* g = goal()) {
            carry(g->transform().position());
        } else if (SceneObject* t = target()) {
            carry(t->transform().position() - Vec3{0, 0, 80});
            // A zone that moves is followed.
            for (int i = 0; i < kSecond; ++i) {
                hold(t->transform().position());
                engine->runFrames(1);
            }
        }
    }
    bool shown(const Ref<SceneObject>& o) { return o && o->activeSelf(); }
    int cash() { return prefs::get(keys::totalCash); }

    // A picture of the next frame as DIR/name.png (with GLB_MISSION_SHOTS only).
    void shot(const std::string& name) {
        if (!shotsDir()) return;
        shots->pending = std::string(shotsDir()) + "/" + name + ".png";
        frames(1);
    }

    std::unique_ptr<Engine> engine;
    ShotTaker* shots = nullptr;
    Scene* scene = nullptr;
    FlightLevelController* gm = nullptr;
    SceneObject* plane = nullptr;
    RigidBody* body = nullptr;
    int level = 0;

    bool carried_ = false;

private:
    Vec3 carryTo_;
    Ref<SceneObject> planeRef_;
};

TEST_P(MissionContent, TheMissionsTaskCompletesItPaysAndRecordsIt) {
    play(GetParam());
    EXPECT_EQ(shown(scene->find("/Canvas/HUD/Lights holder/Lights")), airfieldLevel(level))
        << "the lights button is up on the airfield levels only";
    const int ringCount = static_cast<int>(rings().size());
    EXPECT_TRUE(goal() || target()) << "the level has a goal or a target";
    EXPECT_EQ(goal() == nullptr, targetMission(level)) << "target missions end at their target, the rest at a goal";
    flyTask();
    frames(12 * kSecond);
    EXPECT_TRUE(shown(gm->levelcompletepanel));
    EXPECT_FALSE(shown(gm->levelfailpanel));
    EXPECT_EQ(prefs::get(keys::CheckPointCounter), ringCount);
    EXPECT_EQ(prefs::get(keys::levelsSlot, 0), level);
    const int secondsLeft = std::stoi(gm->timermaintextSHOWCOMPLETED->text);
    EXPECT_GT(secondsLeft, 200) << "a careful player has time to spare";
    RecordProperty("secondsLeft", secondsLeft);
    EXPECT_EQ(cash(), 500 + 1200 + secondsLeft + 100 * ringCount);
    // Next leads back to the main menu, whose flight side takes the return
    // request (and opens the flight pages).
    gm->onnextlevel();
    EXPECT_EQ(prefs::get(keys::completNext), 10);
    frames(3);
    EXPECT_EQ(engine->activeScene().name(), scenes::MainMenu);
    EXPECT_NE(prefs::get(keys::completNext), 10) << "the request was taken";
}

// A goal mission ends at its goal however it is reached; a target mission only at its target.
class TargetMissionContent : public MissionContent {};

TEST_P(TargetMissionContent, FlyingStraightToTheEndWithoutTheTaskDoesNotWin) {
    const int n = GetParam();
    play(n);
    // Straight to the airfield's far end, and wait there: no target, no ending.
    carry({0, 200, 600});
    gm->timermain = 3;
    frames(8 * kSecond);
    EXPECT_FALSE(shown(gm->levelcompletepanel));
    EXPECT_TRUE(shown(gm->levelfailpanel)) << "the time ran out";
    EXPECT_EQ(prefs::get(keys::levelsSlot, 0), n - 1);
    EXPECT_EQ(cash(), 500);
}

// Where the rings are the task, the goal stays closed until they are passed;
// at the closed goal the "hit the waypoints" hint is up.
class RingMissionContent : public MissionContent {};

TEST_P(RingMissionContent, TheGoalIsClosedUntilEveryRingIsPassed) {
    play(GetParam());
    ASSERT_FALSE(rings().empty());
    SceneObject* gate = levelRoot().findChild("Goal gate");
    ASSERT_NE(gate, nullptr);
    carry(gate->transform().position());
    frames(22 * kSecond);  // past the 20 s a stay would take
    EXPECT_TRUE(shown(gm->hitwaypointstxt));
    EXPECT_EQ(prefs::get(keys::onetimecaling), "yes");
    EXPECT_FALSE(shown(gm->Completedtext));
    EXPECT_EQ(cash(), 500);
}

// A landing goal hugs its strip or deck: a pass 8 m over it is not a landing.
class LandingMissionContent : public MissionContent {};

TEST_P(LandingMissionContent, APassOverTheStripIsNotALanding) {
    play(GetParam());
    const Vec3 g = goal()->transform().position();
    carry(g + Vec3{0, 60, -300});
    carry(g + Vec3{0, 8, -100}, 60);
    carry(g + Vec3{0, 8, 100}, 60);
    EXPECT_EQ(prefs::get(keys::onetimecaling), "yes");
    carry(g + Vec3{0, -0.7f, 120}, 40);  // on its wheels
    EXPECT_EQ(prefs::get(keys::onetimecaling), "no");
}

INSTANTIATE_TEST_SUITE_P(Levels, RingMissionContent, ::testing::Values(1, 2, 4, 10, 11, 12),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });
INSTANTIATE_TEST_SUITE_P(Levels, LandingMissionContent, ::testing::Values(5, 6),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });
INSTANTIATE_TEST_SUITE_P(Levels, MissionContent, ::testing::Range(1, kLevels + 1),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });
INSTANTIATE_TEST_SUITE_P(Levels, TargetMissionContent, ::testing::Values(3, 7, 8, 9, 13, 14),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

class MissionFailures : public MissionContent {};

// Pictures of every mission in flight, three intros, the fire put out, the
// refuelling, a crash and the completed panel (GLB_MISSION_SHOTS only).
TEST_F(MissionFailures, MissionShots) {
    if (!shotsDir()) GTEST_SKIP() << "set GLB_MISSION_SHOTS=DIR to take the pictures";
    std::size_t written = 0;  // each level's run has a picture taker of its own
    for (int n = 1; n <= kLevels; ++n) {
        SCOPED_TRACE(n);
        const bool intro = n == 3 || n == 8 || n == 13;
        play(n, intro);
        flyTask("flight_level" + std::to_string(n));
        if (n == 3) {
            frames(kSecond);
            shot("fire_put_out");
        }
        if (n == 9) shot("refuelling");
        frames(12 * kSecond);
        if (n == 1) shot("completed_panel");
        EXPECT_TRUE(shown(gm->levelcompletepanel));
        written += shots->written.size();
        TearDown();  // a fresh run for each level
        SetUp();
    }
    EXPECT_EQ(written, 14u + 3u + 3u);
}

// A crash is pictured a fifth of a second on: the explosion and the wreck in
// front of the chase camera, before the tumbling aeroplane turns it over.
constexpr int kCrashShotFrames = 12;

TEST_F(MissionFailures, CrashShot) {
    if (!shotsDir()) GTEST_SKIP() << "set GLB_MISSION_SHOTS=DIR to take the picture";
    play(12);
    SceneObject* ship = levelRoot().findChild("Enemy ship 0");
    carry(ship->transform().position() + Vec3{0, 40, -300});
    carry(ship->transform().position() + Vec3{0, 15, 0});
    carried_ = false;  // the wreck falls and tumbles on its own
    EXPECT_EQ(prefs::get(keys::onetimecaling), "no");
    frames(kCrashShotFrames);
    shot("crash");
    EXPECT_EQ(shots->written.size(), 1u);
}

// A dive onto the farm strip: the aeroplane breaks on it.
TEST_F(MissionFailures, HardLandingShot) {
    if (!shotsDir()) GTEST_SKIP() << "set GLB_MISSION_SHOTS=DIR to take the picture";
    play(5);
    const Vec3 g = goal()->transform().position();
    carry(g + Vec3{0, 30, -90});
    carried_ = false;
    // Nose 25 degrees down at cruise, straight at the strip.
    const Quat down = Quat::lookRotation(normalized(Vec3{0, -0.47f, 1}));
    plane->transform().setRotation(down);
    body->setRotation(down);
    body->setVelocity(plane->transform().forward() * 107.f);
    for (int i = 0; i < 4 * kSecond && prefs::get(keys::onetimecaling) == "yes"; ++i) frames(1);
    EXPECT_EQ(prefs::get(keys::onetimecaling), "no") << "broken on the strip";
    frames(kCrashShotFrames);
    shot("hard_landing");
    EXPECT_EQ(shots->written.size(), 1u);
}

// The take-off hints of level 1 come one at a time ("look around" after them),
// and "tilt back to climb" only where the tilt steers.
TEST_F(MissionFailures, TheTakeOffHintsComeOneAtATimeAndFitTheScheme) {
    for (const char* scheme : {"manual", "tilt", "joystick"}) {
        SCOPED_TRACE(scheme);
        prefs::set(keys::controlcheck, scheme);
        play(1);
        const std::vector<std::pair<const char*, Ref<SceneObject>>> hints = {
            {"throttle up", gm->trottleupimgtxt}, {"speed up", gm->trotlespeedupimg},
            {"tilt back", gm->tiltbackimgtxt}, {"hand on the throttle", gm->trottlehandupsimg},
            {"look around", gm->headmovementzz}};
        int most = 0;
        bool throttleUp = false, tiltBack = false, lookAround = false;
        for (int i = 0; i < 8 * kSecond; ++i) {
            frames(1);
            if (!gm->gm_canvus->activeInHierarchy()) continue;
            int up = 0;
            for (const auto& [name, h] : hints)
                if (h->activeInHierarchy() && h != gm->trottlehandupsimg) ++up;
            most = std::max(most, up);
            throttleUp |= gm->trottleupimgtxt->activeInHierarchy();
            tiltBack |= gm->tiltbackimgtxt->activeInHierarchy();
            lookAround |= gm->headmovementzz->activeInHierarchy();
        }
        EXPECT_EQ(most, 1) << "one spoken hint at a time";
        EXPECT_TRUE(throttleUp);
        EXPECT_TRUE(lookAround) << "look around comes after the take-off hints";
        EXPECT_EQ(tiltBack, std::string(scheme) == "tilt");
        for (const auto& [name, h] : hints) EXPECT_FALSE(h->activeInHierarchy()) << name << " is still up";
        TearDown();
        SetUp();
    }
}

// LIGHTS on the HUD turns the airfield's floodlights on and the sun down, and back.
TEST_F(MissionFailures, TheLightsButtonTurnsTheFloodlightsOver) {
    play(1);
    SceneObject* button = scene->find("/Canvas/HUD/Lights holder/Lights");
    ASSERT_TRUE(shown(button));
    Light* flood = scene->find("/Airfield props/Floodlights/Floodlight 0")->getComponent<Light>();
    ASSERT_FALSE(flood->enabled());
    button->getComponent<Button>()->click();
    EXPECT_TRUE(flood->enabled());
    button->getComponent<Button>()->click();
    EXPECT_FALSE(flood->enabled());
}

// An intro shows the mission's own title from 2 s to 5 s.
TEST_F(MissionFailures, AnIntroShowsItsMissionsTitle) {
    for (int n : {3, 13}) {
        SCOPED_TRACE(n);
        level = n;
        LevelChoice::chooseLevel(n);
        LevelChoice::chosenFrom = LevelChoice::LevelList::Flight;
        ASSERT_TRUE(engine->scenes().load(scenes::level1));
        ASSERT_TRUE(engine->scenes().endOfFrame());
        scene = &engine->activeScene();
        SceneObject* title = scene->find("/Canvas/SkipDemo/Intro title");
        frames(kSecond);
        EXPECT_FALSE(title->activeInHierarchy());
        frames(2 * kSecond);
        ASSERT_TRUE(title->activeInHierarchy());
        int shownTitles = 0;
        for (const auto& t : title->children())
            if (t->activeSelf()) {
                ++shownTitles;
                EXPECT_EQ(t->name(), "Level " + std::to_string(n));
            }
        EXPECT_EQ(shownTitles, 1);
        frames(3 * kSecond);
        EXPECT_FALSE(title->activeInHierarchy());
        TearDown();
        SetUp();
    }
}

TEST_F(MissionFailures, TheOpponentLeftAloneWinsTheRace) {
    play(4);
    hold(plane->transform().position());
    SceneObject* opponent = levelRoot().findChild("Opponent");
    ASSERT_NE(opponent, nullptr);
    for (int i = 0; i < 150 * kSecond && !shown(gm->levelfailpanel); ++i) frames(1);
    EXPECT_TRUE(shown(gm->levelfailpanel)) << "the opponent reached the goal first";
    EXPECT_LT(distance(opponent->transform().position(), goal()->transform().position()), 200.f);
    EXPECT_FALSE(shown(gm->levelcompletepanel));
    EXPECT_EQ(prefs::get(keys::levelsSlot, 0), 3);
}

TEST_F(MissionFailures, LowOverTheSeaTheWarningComesPastFiveSeconds) {
    play(6);
    SceneObject* sea = levelRoot().findChild("Sea level");
    ASSERT_NE(sea, nullptr);
    const Vec3 low = sea->transform().position();
    carry(low + Vec3{0, 200, 0});
    carry(low);
    frames(4 * kSecond);
    EXPECT_FALSE(shown(gm->lowalitude));
    carry(low + Vec3{0, 200, 0});
    carry(low);
    frames(2 * kSecond);
    EXPECT_TRUE(shown(gm->lowalitude)) << "6 s low in all";
    carry(low + Vec3{0, 200, 0});
    EXPECT_FALSE(shown(gm->lowalitude));
}

TEST_F(MissionFailures, FlyingIntoABalloonIsACrash) {
    play(2);
    SceneObject* balloon = levelRoot().findChild("Balloon 1");
    ASSERT_NE(balloon, nullptr);
    carry(balloon->transform().position() + Vec3{0, 0, -80});
    carry(balloon->transform().position());
    frames(7 * kSecond);
    EXPECT_TRUE(shown(gm->FailedText));
    EXPECT_TRUE(shown(gm->levelfailpanel));
    EXPECT_FALSE(shown(gm->levelcompletepanel));
    EXPECT_EQ(prefs::get(keys::levelsSlot, 0), 1);
}

TEST_F(MissionFailures, TheAltitudeOverAZoneIsTheHeightAboveTheGround) {
    play(5);
    Vec3 above = goal()->transform().position();  // 40 m over the strip, well over the zone
    above.y = 40;
    carry(above);
    frames(10);
    EXPECT_NEAR(plane->getComponent<AeroplaneFlightModel>()->altitude(), 40.f, 1.f);
}

TEST_F(MissionFailures, WhenTheTimeRunsOutTheMissionFails) {
    play(1);
    gm->timermain = 2;
    frames(6 * kSecond);
    EXPECT_TRUE(shown(gm->levelfailpanel));
    EXPECT_EQ(prefs::get(keys::onetimecaling), "no");
    // The goal after the time-out changes nothing.
    carry(goal()->transform().position());
    frames(7 * kSecond);
    EXPECT_FALSE(shown(gm->levelcompletepanel));
    EXPECT_EQ(prefs::get(keys::levelsSlot, 0), 0);
}

}  // namespace
}  // namespace glb
