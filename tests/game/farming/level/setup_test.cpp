// Level set-up: the vehicle by level, the level's objects and tools, the
// trigger objects met on the way, the field progress and the guide markers.
#include "engine/physics/collider.h"
#include <algorithm>

#include "engine/core/registry.h"
#include "game/farming/level_setup.h"
#include "tests/game/farming/level/level_fixture.h"

namespace glb::test {
namespace {

// A tagged object with a box collider, as the vehicle meets it.
Collider& tagged(Scene& s, const std::string& tag, SceneObject* parent = nullptr) {
    SceneObject& o = s.createObject(tag, parent);
    o.setTag(tag);
    return *o.addComponent<BoxCollider>();
}

// Plain pointers into the scene that play() builds. They are filled by buildVehicles and are of
// use only while that scene is loaded.
struct Vehicles {
    VehiclePlacer* enable = nullptr;
    SceneObject *tractor = nullptr, *harvester = nullptr, *harvesterOnly = nullptr;
    SceneObject *starts = nullptr, *parkingStarts = nullptr;
};

// Start points are numbered along x, with level starts at z = 10 and parking starts at z = -10, so
// a vehicle's position tells which list and which entry was used. They all begin hidden, so an
// active one shows that the placer picked it.
void buildVehicles(Scene& s, Vehicles& v, int startPoints) {
    v.starts = &s.createObject("LevelStart");
    v.parkingStarts = &s.createObject("ParkingStart");
    for (int i = 0; i < startPoints; ++i) {
        SceneObject& a = s.createObject("Start" + std::to_string(i + 1), v.starts);
        a.transform().setPosition({float(i), 0, 10});
        a.setActive(false);
        SceneObject& b = s.createObject("Parking" + std::to_string(i + 1), v.parkingStarts);
        b.transform().setPosition({float(i), 0, -10});
        b.setActive(false);
    }
    v.tractor = &s.createObject("Tractor");
    v.harvester = &s.createObject("Harvester");
    v.harvesterOnly = &s.createObject("HarvesterOnly");
    v.enable = s.createObject("Setup").addComponent<VehiclePlacer>();
    v.enable->levelStarts = v.starts;
    v.enable->parkingStarts = v.parkingStarts;
    v.enable->vehicles = {v.tractor, v.harvester};
    v.enable->harvesterLevelObjects = v.harvesterOnly;
}

class VehicleChoice : public FarmTest {};

TEST_F(VehicleChoice, TheLevelPicksTheVehicleAndItsStartPoint) {
    // Levels 9, 23 and 135 take the harvester, and the other placed ones take the tractor. Level
    // 141 has a start point in the scene, as 141 are built, yet nothing is placed there, so the
    // result does not come from a missing child.
    struct Case {
        int level;
        bool placed, harvester;
    } cases[] = {{9, true, true}, {23, true, true}, {135, true, true}, {10, true, false},
                 {139, true, false}, {1, true, false}, {141, false, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.level);
        Vehicles v;
        play(1, k.level, [&](Scene& s) { buildVehicles(s, v, 141); });
        // Levels count from 1 and children from 0, so level 9 uses child 8.
        SceneObject* start = v.starts->child(k.level - 1);
        EXPECT_EQ(start->activeSelf(), k.placed);
        // Without a placement the tractor stays active at the origin, and the remaining checks do
        // not apply.
        if (!k.placed) {
            EXPECT_TRUE(on(v.tractor));
            EXPECT_EQ(v.tractor->transform().position(), Vec3(0, 0, 0));
            continue;
        }
        EXPECT_EQ(on(v.harvester), k.harvester);
        EXPECT_EQ(on(v.tractor), !k.harvester);
        EXPECT_EQ(on(v.harvesterOnly), k.harvester);
        // Both vehicles are moved to the start point, including the one that is switched off.
        EXPECT_EQ(v.tractor->transform().position(), start->transform().position());
        EXPECT_EQ(v.harvester->transform().position(), start->transform().position());
        // Placed again after a second.
        v.tractor->transform().setPosition({0, 5, 0});
        frames(60);
        EXPECT_EQ(v.tractor->transform().position(), start->transform().position());
    }
}

TEST_F(VehicleChoice, ParkingPlacesOnlyTheTractor) {
    Vehicles v;
    play(2, 3, [&](Scene& s) { buildVehicles(s, v, 10); });
    EXPECT_TRUE(v.parkingStarts->child(2)->activeSelf());
    // Level 3 uses the child at index 2, whose x is 2, and z = -10 shows that it came from the
    // parking list. The harvester is left at the origin.
    EXPECT_EQ(v.tractor->transform().position(), Vec3(2, 0, -10));
    EXPECT_EQ(v.harvester->transform().position(), Vec3(0, 0, 0));
    EXPECT_TRUE(on(v.harvesterOnly));  // left as the scene has it
}

// Handles to the parts of a built level. The vectors are filled by appending, so a Level must be
// empty before buildLevel is given it again.
struct Level {
    ToolRoute* home = nullptr;
    SceneObject *blackpanel = nullptr, *intro = nullptr, *arrow = nullptr, *fuel = nullptr;
    std::vector<SceneObject*> tools, levels, parking;
    Slider* fill = nullptr;
    Text* tt = nullptr;
    SceneObject* vehicle = nullptr;
};

// Panels, tools and levels start hidden, so a test that finds one active knows that ToolRoute
// switched it on. The progress bar, its text and the vehicle start active, which makes a hidden
// bar a result as well.
void buildLevel(Scene& s, Level& l) {
    auto hidden = [&](const std::string& name, SceneObject* parent = nullptr) {
        SceneObject& o = s.createObject(name, parent);
        o.setActive(false);
        return &o;
    };
    l.blackpanel = hidden("Black");
    l.intro = hidden("Intro");
    l.arrow = hidden("Arrow");
    l.fuel = hidden("Fuel");
    l.fill = s.createObject("Fill").addComponent<Slider>();
    // The full scale of the field progress. The percentages in the tests are shares of 220, so a
    // stored 110 would be half the field.
    l.fill->maxValue = 220;
    l.tt = s.createObject("Progress").addComponent<Text>();
    for (int i = 0; i < 8; ++i) l.tools.push_back(hidden("Tool" + std::to_string(i)));
    for (int i = 0; i < 14; ++i) {
        SceneObject* lvl = hidden("Level" + std::to_string(i + 1));
        // The order matters, because the tests reach these by index: child(1) is the field and
        // child(2) the way home.
        for (const char* c : {"Start", "Field", "Home"}) hidden(c, lvl);
        l.levels.push_back(lvl);
        l.parking.push_back(hidden("Parking" + std::to_string(i + 1)));
    }
    l.vehicle = &s.createObject("Vehicle");
    l.home = l.vehicle->addComponent<ToolRoute>();
    l.home->topShade = l.blackpanel;
    for (SceneObject* t : l.tools) l.home->tools.emplace_back(t);
    for (SceneObject* t : l.levels) l.home->farmingLevels.emplace_back(t);
    for (SceneObject* t : l.parking) l.home->parkingLevels.emplace_back(t);
    l.home->fieldProgressBar = l.fill;
    l.home->progressText = l.tt;
    l.home->introPanel = l.intro;
    l.home->guideArrow = l.arrow;
    l.home->fuelGauge = l.fuel;
}

class LevelFlow : public FarmTest {
protected:
    void start(int mode, int level) {
        farmSoundPlayer();
        play(mode, level, [this](Scene& s) { buildLevel(s, l); });
    }
    // Calls the handler directly, without a physics step or a frame, so what a test sees straight
    // afterwards was done inside onTriggerEnter. A new object is made on each call, so touching
    // the same tag twice is two separate meetings. The collider is returned to let the test see
    // whether its object was hidden.
    Collider& touch(const std::string& tag) {
        Collider& c = tagged(scene(), tag);
        l.home->onTriggerEnter(c);
        return c;
    }
    Level l;
};

TEST_F(LevelFlow, RouteAndToolLevelsStartInTheirPhase) {
    start(1, 4);
    // Level 4 has no tool, so it opens in phase 1 with the fuel gauge shown. A tool level opens in
    // phase 10 with the gauge hidden.
    EXPECT_EQ(prefs::get(keys::allfollow), 1);
    EXPECT_TRUE(on(l.levels[3]));
    EXPECT_TRUE(on(l.fuel));
    EXPECT_TRUE(on(l.intro));
    EXPECT_TRUE(on(l.arrow));
    EXPECT_FALSE(on(&l.fill->object()));
    EXPECT_EQ(prefs::get(keys::fellinwater), "no");
    EXPECT_EQ(l.tt->text, "0 % Done !");
}

TEST_F(LevelFlow, AToolLevelRunsFromTheToolToTheFieldAndHome) {
    prefs::set(keys::fasalkatti, 50.f);  // from an earlier level
    start(1, 5);
    // Progress is kept in the preferences and outlives a level, so the start has to clear it.
    // Otherwise the 50 stored above would count towards this field.
    EXPECT_EQ(prefs::get(keys::fasalkatti), 0.f);
    EXPECT_EQ(prefs::get(keys::allfollow), 10);
    EXPECT_FALSE(on(l.fuel));
    Collider& tool = touch("tool");
    EXPECT_EQ(prefs::get(keys::allfollow), 100);
    // Level 5 uses tool 2, as the table in the LevelRules test gives it. Taking the tool also
    // opens the field part of the level and hides the object that was touched.
    EXPECT_TRUE(on(l.tools[2]));
    EXPECT_TRUE(on(l.levels[4]->child(1)));
    EXPECT_FALSE(tool.object().activeSelf());
    EXPECT_TRUE(on(l.blackpanel));
    touch("CheckPoint");
    EXPECT_TRUE(on(&l.fill->object()));
    EXPECT_FALSE(on(l.fuel));
    touch("parkk");
    EXPECT_EQ(prefs::get(keys::allfollow), 300);
    EXPECT_TRUE(on(l.levels[4]->child(2)));

    // Two touches before a frame passes must still lead to one report. The value is then changed
    // to 20 by hand, so that a second report, which would write 10 again, could be seen after the
    // third touch.
    touch("home");
    touch("home");
    EXPECT_NE(prefs::get(keys::completeBG), 10);  // reported on the next frame
    frames(1);
    EXPECT_EQ(prefs::get(keys::completeBG), 10);
    prefs::set(keys::completeBG, 20);
    touch("home");
    frames(2);
    EXPECT_EQ(prefs::get(keys::completeBG), 20);
}

TEST_F(LevelFlow, TheFieldIsDoneAbove99Percent) {
    start(1, 2);
    touch("tool");
    // 217 of 220 is 98.64 percent, which the text rounds to 99, but the field is not done. 218 is
    // 99.09 percent: the text stays the same and the phase moves to 300. The limit is therefore
    // tested on the unrounded share, not on the number shown.
    prefs::set(keys::fasalkatti, 217.f);
    frames(1);
    EXPECT_EQ(l.tt->text, "99 % Done !");
    EXPECT_EQ(l.fill->value(), 217.f);
    EXPECT_EQ(prefs::get(keys::allfollow), 100);
    prefs::set(keys::fasalkatti, 218.f);
    frames(1);
    EXPECT_EQ(l.tt->text, "99 % Done !");
    EXPECT_EQ(prefs::get(keys::allfollow), 300);
    EXPECT_TRUE(on(l.levels[1]->child(2)));
    EXPECT_FALSE(on(&l.fill->object()));
    // The step runs once: the phase set later by the level stays.
    prefs::set(keys::allfollow, 200);
    frames(1);
    EXPECT_EQ(prefs::get(keys::allfollow), 200);
}

TEST_F(LevelFlow, ARouteLevelIgnoresParkAndEndsAtTheNotifier) {
    start(1, 7);
    // On a tool level this tag moves the phase on to 300. On a route level neither the phase nor
    // the touched object changes, and "notifier" is what ends the route, with phase 200.
    Collider& parkk = touch("parkk");
    EXPECT_TRUE(parkk.object().activeSelf());
    EXPECT_EQ(prefs::get(keys::allfollow), 1);
    Collider& ring = touch("chechs");
    EXPECT_FALSE(ring.object().activeSelf());
    EXPECT_EQ(sounds("ring"), 1);
    touch("notifier");
    EXPECT_EQ(prefs::get(keys::allfollow), 200);
    EXPECT_FALSE(on(l.arrow));
    EXPECT_TRUE(on(l.fuel));
}

TEST_F(LevelFlow, WaterOnlySoundsAndMarksTheFall) {
    start(1, 3);
    Collider& water = touch("failedparking");
    EXPECT_EQ(sounds("failed"), 1);
    EXPECT_FALSE(water.object().activeSelf());
    EXPECT_EQ(prefs::get(keys::fellinwater), "done");
    frames(2);
    // The fall is sounded and recorded, but two frames later the level has still not been reported
    // as complete.
    EXPECT_NE(prefs::get(keys::completeBG), 10);
}

TEST_F(LevelFlow, ParkingLevelsCarryTheirToolAndOnlyHomeCounts) {
    // Parking has its own choice of tools, separate from toolOf: parking level 8 carries tool 7,
    // while farming level 8 uses tool 4. Parking level 1 carries tool 0, though farming level 1
    // has none.
    struct Case {
        int level, tool;
    } cases[] = {{8, 7}, {9, 1}, {1, 0}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.level);
        // Cleared before each build, because buildLevel appends to the vectors. Without this,
        // index 0 would still point into the scene of the previous case.
        l = Level{};
        play(2, k.level, [this](Scene& s) { buildLevel(s, l); });
        for (int t = 0; t < 8; ++t) EXPECT_EQ(on(l.tools[t]), t == k.tool) << t;
        EXPECT_TRUE(on(l.parking[k.level - 1]));
        EXPECT_FALSE(on(l.intro));
        Collider& tool = touch("tool");
        EXPECT_TRUE(tool.object().activeSelf());
        touch("home");
        frames(1);
        EXPECT_EQ(prefs::get(keys::completeBG), 10);
        // Overwrites the 10 just reported, so the next case cannot pass on a value left behind by
        // this one.
        prefs::set(keys::completeBG, 20);
    }
}

class Guides : public FarmTest {};

TEST_F(Guides, MarkersFollowThePhaseAndRouteMarkersGoAt200) {
    SceneObject *before = nullptr, *after = nullptr, *first = nullptr, *marker = nullptr;
    prefs::set(keys::allfollow, 1);
    play(1, 1, [&](Scene& s) {
        before = &s.createObject("Before");
        after = &s.createObject("After");
        first = &s.createObject("First");
        auto* g = s.createObject("Guide").addComponent<PhaseMarkers>();
        g->toFieldMarkers = before;
        g->toHomeMarkers = after;
        g->toToolMarkers = first;
        marker = &s.createObject("Marker");
        marker->addComponent<RouteMarkerRemover>();
    });
    // Both markers were created active, so it is the start of the level that hides them.
    EXPECT_FALSE(on(before));
    EXPECT_FALSE(on(after));
    EXPECT_TRUE(on(first));  // phase 1 changes nothing
    // The cases run in order in one scene, and each begins from the state the last one left. Phase
    // 42 is not one of the known phases and is expected to match what 300 showed, so it has to
    // stay directly after 300.
    struct Case {
        int phase;
        bool before, after, first;
    } cases[] = {{10, false, false, true}, {100, true, false, false}, {300, false, true, false},
                 {42, false, true, false}, {200, false, false, false}};
    for (const Case& k : cases) {
        prefs::set(keys::allfollow, k.phase);
        frames(1);
        EXPECT_EQ(on(before), k.before) << k.phase;
        EXPECT_EQ(on(after), k.after) << k.phase;
        EXPECT_EQ(on(first), k.first) << k.phase;
    }
    // Hidden objects can be found by name too, so a null result means that the marker was removed
    // and not just switched off. The local pointer must not be used after this.
    EXPECT_EQ(scene().findByName("Marker"), nullptr);
}

TEST_F(Guides, TheArrowTurnsToTheTaggedObjectOfThePhase) {
    SceneObject *arrow = nullptr, *tool = nullptr, *field = nullptr;
    prefs::set(keys::allfollow, 10);
    play(1, 2, [&](Scene& s) {
        tool = &s.createObject("ToolSpot");
        tool->setTag("destination");
        tool->transform().setPosition({10, 0, 0});
        field = &s.createObject("FieldSpot");
        field->setTag("target");
        field->transform().setPosition({0, 0, -10});
        arrow = &s.createObject("Arrow");
        arrow->addComponent<GuideArrow>();
    });
    auto facing = [&] { return arrow->transform().forward(); };
    // The arrow stands at the origin, so the tool spot at x = 10 gives a forward of +x, and the
    // field spot at z = -10 gives -z.
    EXPECT_NEAR(facing().x, 1.f, 1e-4);
    prefs::set(keys::allfollow, 100);
    frames(1);
    EXPECT_NEAR(facing().z, -1.f, 1e-4);
    prefs::set(keys::allfollow, 300);
    // The field spot is moved to +x during phase 300. An arrow still following it would turn
    // there, so facing -z shows that it has let go of that target.
    field->transform().setPosition({10, 0, 0});
    frames(1);
    EXPECT_NEAR(facing().z, -1.f, 1e-4);
}

TEST(LevelRules, ToolAndRouteLevels) {
    // Indexed by level number, so entry 0 is padding. A -1 marks a level without a tool, and the
    // loop also checks that each level is of exactly one kind, route or tool.
    const int tools[15] = {-1, -1, 0, 1, -1, 2, 3, -1, 4, 5, -1, 6, -1, 7, -1};
    for (int n = 1; n <= 14; ++n) {
        EXPECT_EQ(farmlevel::toolOf(n), tools[n]) << n;
        EXPECT_NE(farmlevel::isRouteLevel(n), farmlevel::isToolLevel(n)) << n;
    }
    // Halves round to the even neighbour: 12.5 becomes 12 and 37.5 becomes 38. Rounding halves up
    // would give 13 for the first.
    EXPECT_EQ(farmlevel::percentText(12.5), "12");
    EXPECT_EQ(farmlevel::percentText(37.5), "38");
    EXPECT_EQ(farmlevel::percentText(98.636), "99");
}

}  // namespace
}  // namespace glb::test

namespace glb::test {
namespace {

// Scene files name the types, their fields and the operations buttons bind to.
class FarmLevelTypes : public FarmTest {};  // the fixture registers the game's types

TEST_F(FarmLevelTypes, RegisteredByNameWithTheirFieldsAndOperations) {
    // The strings are the registered names and must match letter for letter, odd spellings
    // included. Renaming one in the registration breaks the scenes that use it.
    struct Case {
        const char* type;
        std::vector<std::string> fields, ops;
    } cases[] = {
        {"gameScript",
         {"settingPanel", "PausePanel", "failedPanel", "completePanel", "completePaneltext", "failedPaneltext",
          "totalTime", "timer", "onetime", "onetimeC", "isgameover", "hints"},
         {"setingtex", "close", "pause", "resumebtn", "restartbtn", "menubtn", "nextbtn", "rewardedVideo",
          "UpdateLevelTimer"}},
        {"clicksPlay", {"interactive", "pauseImage", "paused"}, {"onPause", "onPauseExit", "menu", "Restart"}},
        {"Level2Enable", {"LevelStart", "parkingstartlevel", "Player", "harvesters"}, {"TractorPartions"}},
        {"toolCheckPointHome",
         {"blackpanel", "alltractortools", "gameslevel", "parkinglevel", "fasalfill", "tt", "ads", "onetimez",
          "introotext", "allfollowone", "arrowenabledisable", "sliderfuel"},
         {"LoadLevelSpray"}},
        {"activnow", {"cotton"}, {}},
        {"activnowcotton", {"cotton", "wheat"}, {}},
        {"Beforeaftercheck", {"beforec", "afterc", "firstc"}, {}},
        {"destroyedcheckpoint", {}, {}},
        {"lookarrow", {"targets"}, {}},
        {"sprayColliderScript", {"count", "tt", "ads", "onetime"}, {}},
        {"fasalColliderScript", {"count", "tt", "ads", "onetime"}, {}},
        {"hallcolliderscript", {"count", "tt", "ads", "onetime"}, {"LoadLevelSpray"}},
        {"KhetCollisionScript", {"p"}, {}},
        {"landscapetexture", {"m_MainTexture"}, {}},
        {"Hall", {"mipmapCount", "markColor"}, {}},
        {"Hallnew", {}, {}},
        {"destroyingscriptt", {}, {}},
        {"handactivee", {}, {"hands"}},
        {"Particlecollision", {"daany"}, {"stoped", "release"}},
        {"TractorColliderwithHall", {"onetime"}, {}},
        {"LightWithTractor", {"success", "onetime"}, {"onClick"}},
        {"CharacterMove", {"chara", "runSpeed", "yRotation"}, {"movebacha1", "movebacha2", "movebacha3"}},
        {"CharacterMove1", {"chara", "runSpeed", "yRotation"}, {"movebacha1", "movebacha2", "movebacha3"}},
        {"babyrun", {"points", "currPt", "speed"}, {}},
        {"checkinout", {"CHECHPOINTFIRE"}, {}},
        {"leaderchech", {"lederonoff"}, {}},
        {"instat", {"bombb"}, {"one"}},
        {"instantiattt", {"particalss", "rrr", "oneee"}, {"nnn", "yy"}},
    };
    for (const Case& k : cases) {
        const TypeInfo* t = Registry::global().find(k.type);
        // Ends the test at the first unknown type, since the lines below read through the pointer.
        ASSERT_NE(t, nullptr) << k.type;
        std::vector<std::string> fields, ops;
        for (const FieldInfo& f : t->fields) fields.push_back(f.name);
        for (const OpInfo& o : t->ops) ops.push_back(o.name);
        EXPECT_EQ(fields, k.fields) << k.type;  // in declaration order
        // Fields must match as a whole list, including their order, while operations are looked up
        // one by one. A type may therefore register further operations without failing here, but
        // not further fields.
        for (const std::string& op : k.ops) EXPECT_NE(std::find(ops.begin(), ops.end(), op), ops.end()) << k.type << "." << op;
    }
}

}  // namespace
}  // namespace glb::test
