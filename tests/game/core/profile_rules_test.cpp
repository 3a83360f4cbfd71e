// The stored keys, their kinds and defaults, and the rules over them: owned
// markers, stored indices, progress slots, first-run defaults, shared statics.
#include <functional>
#include <optional>
#include <set>

#include "game/core/keys.h"
#include "game/core/prefs.h"
#include "game/core/shared.h"
#include "tests/game/core/fixture.h"

namespace glb::test {
namespace {

using Keys = GameTest;

TEST_F(Keys, TableNamesEveryKeyOnceWithItsKindAndDefault) {
    struct Row {
        const char* name;
        KeyKind kind;
        std::string def;  // as text
    };
    // Both ends of a numbered family stand in for the whole of it, for example unlock1 and
    // unlock19.
    const Row rows[] = {
        {"totalCash", KeyKind::Int, "0"},        {"unlock1", KeyKind::Int, "0"},
        {"unlock19", KeyKind::Int, "0"},         {"unlock_small8", KeyKind::Int, "0"},
        {"levels0", KeyKind::Int, "0"},          {"levels19", KeyKind::Int, "0"},
        {"levels", KeyKind::Int, "0"},           {"completNext", KeyKind::Int, "0"},
        {"soundslider", KeyKind::Float, "0"},    {"Sound", KeyKind::Text, "enabled"},
        {"controlcheck", KeyKind::Text, ""},     {"fasalkatti", KeyKind::Float, "0"},
        {"throtlespeedNEW", KeyKind::Float, "0"}, {"pausedgame", KeyKind::Text, ""},
        {"failedsprite", KeyKind::Text, ""},     {"LongPressEventTriggerHeightU_P", KeyKind::Int, "0"},
    };
    for (const Row& r : rows) {
        const keys::KeyInfo* k = keys::find(r.name);
        ASSERT_NE(k, nullptr) << r.name;
        EXPECT_EQ(k->kind, r.kind) << r.name;
        // Turning the default into text lets one column serve all three kinds. A float goes
        // through int first, so this compares whole numbers: a default of 0.5 would read as "0".
        std::string def = k->kind == KeyKind::Text    ? k->textDefault
                          : k->kind == KeyKind::Float ? std::to_string(static_cast<int>(k->floatDefault))
                                                      : std::to_string(k->intDefault);
        EXPECT_EQ(def, r.def) << r.name;
    }
    // These names sit just outside the families: unlock starts at 1 and ends at 19, and levels
    // ends at 19. "sound" differs from the real key "Sound" by case alone, so lookup is
    // case-sensitive.
    for (const char* notAKey : {"unlock0", "unlock20", "unlock_small0", "levels20", "sound"})
        EXPECT_EQ(keys::find(notAKey), nullptr) << notAKey;

    std::set<std::string> seen;
    for (const keys::KeyInfo& k : keys::all()) EXPECT_TRUE(seen.insert(k.name).second) << "twice: " << k.name;
}

TEST_F(Keys, ReadsGiveTheKeysDefaultWhenAbsentOrOfAnotherKind) {
    EXPECT_EQ(prefs::get(keys::Sound), "enabled");
    EXPECT_EQ(prefs::get(keys::totalCash), 0);
    EXPECT_EQ(prefs::get(keys::soundslider), 0.f);

    // The race menu's integer read of the text key "Sound".
    prefs::set(keys::Sound, "muted");
    // A read of another kind gives the default and leaves the stored value alone, which is why the
    // text read after it still finds "muted".
    EXPECT_EQ(prefs::get(keys::SoundAsInt), 0);
    EXPECT_EQ(prefs::get(keys::Sound), "muted");

    // "throtlespeedNEW" is first written as an int: float reads give 0 until a float write.
    prefs::set(keys::throtlespeedNEWAsInt, 0);
    EXPECT_EQ(prefs::get(keys::throtlespeedNEW), 0.f);
    prefs::set(keys::throtlespeedNEW, 41.5f);
    EXPECT_EQ(prefs::get(keys::throtlespeedNEW), 41.5f);
    // The float write replaced the int, so the int read falls back to the caller's -1. It does not
    // cut 41.5 down to 41.
    EXPECT_EQ(prefs::get(keys::throtlespeedNEWAsInt, -1), -1);

    // A reader's own default wins over the key's.
    prefs::set(keys::totalCash, 7);
    // "levels" and "controlcheck" are absent here, so the caller's default is returned. The second
    // line tells the two defaults apart, as the key's own is empty text. A stored value beats
    // both: totalCash gives 7, not 99.
    EXPECT_EQ(prefs::get(keys::levels, 0), 0);
    EXPECT_EQ(prefs::get(keys::controlcheck, "manual"), "manual");
    EXPECT_EQ(prefs::get(keys::totalCash, 99), 7);
}

TEST_F(Keys, FamilyMembersOutsideTheFamilyAreLoggedAndNotWritten) {
    // Index 20 is one past the end of the family, so the write is dropped with a log line. The
    // read at index -1 logs too and gives 0, which makes the two lines counted below. Index 19 is
    // the last one that is stored.
    prefs::set(keys::unlock, 20, 20);
    EXPECT_FALSE(profile->hasKey("unlock20"));
    EXPECT_EQ(prefs::get(keys::levelsSlot, -1), 0);
    EXPECT_EQ(log.count("not a key"), 2);
    prefs::set(keys::levelsSlot, 19, 3);
    EXPECT_EQ(profile->getInt("levels19"), 3);
}

TEST_F(Keys, OwnedMarkersHoldTheItemsOwnNumber) {
    // Item 0 is owned on a new profile, while item 3 needs its marker.
    EXPECT_TRUE(prefs::owned(keys::unlock, 0));  // vehicle 0 and big plane 0 need no key
    EXPECT_TRUE(prefs::owned(keys::unlock_small, 0));
    EXPECT_FALSE(prefs::owned(keys::unlock, 3));

    // Buying big plane 3 owns showroom vehicle 3: one key serves both lists.
    prefs::setOwned(keys::unlock, 3);
    EXPECT_EQ(profile->getInt("unlock3"), 3);
    EXPECT_TRUE(prefs::owned(keys::unlock, 3));

    // Another value than the item's own number does not own it.
    profile->setInt("unlock4", 1);
    EXPECT_FALSE(prefs::owned(keys::unlock, 4));
    prefs::setOwned(keys::unlock_small, 7);
    EXPECT_TRUE(prefs::owned(keys::unlock_small, 7));
    // The two families keep separate keys: owning small item 7 says nothing about item 7 of the
    // other list.
    EXPECT_FALSE(prefs::owned(keys::unlock, 7));
    // Index 0 lies outside both families, so looking it up would have logged "not a key". A count
    // of zero shows that ownership of item 0 is answered before any lookup.
    EXPECT_EQ(log.count("not a key"), 0) << "item 0 is not looked up";
}

TEST_F(Keys, StoredIndexOutsideItsListFallsBackToItemZero) {
    struct Row {
        std::optional<int> stored;
        int count;
        int expected;
        bool logged;
    };
    // With a count of 6 the valid indices are 0 to 5, so 5 is kept and 6 falls back to 0 with a
    // log line. An absent key also gives 0, but silently, since nothing wrong was stored.
    const Row rows[] = {
        {std::nullopt, 6, 0, false}, {0, 6, 0, false}, {5, 6, 5, false},
        {6, 6, 0, true},             {-1, 6, 0, true}, {19, 20, 19, false},
    };
    for (const Row& r : rows) {
        log.clear();
        // Each row needs its own profile, or the row without a stored value would see the one
        // written by a row before it.
        auto p = Profile::open(":memory:");
        Profile::setCurrent(p.get());
        if (r.stored) p->setInt("carselectednow", *r.stored);
        EXPECT_EQ(prefs::index(keys::carselectednow, r.count), r.expected);
        EXPECT_EQ(log.count("outside its list"), r.logged ? 1 : 0);
        if (r.stored) {
            EXPECT_EQ(p->getInt("carselectednow"), *r.stored) << "the key is never rewritten";
        }
        // The row's profile dies at the end of this pass, so the fixture's profile must be current
        // again before that. The checks above are EXPECT, not ASSERT, so a failure still reaches
        // this line.
        Profile::setCurrent(profile.get());
    }
}

using Progress = GameTest;

TEST_F(Progress, FlightSlotRisesAndStopsAtFourteen) {
    struct Step {
        int level;
        bool raised;
        int slot;
    };
    // The slot moves up to a higher level and is capped at 14: from 9, level 15 stores 14. The
    // result compares the level as given, before the cap, with the slot. Level 20 therefore
    // reports a rise over 14 although the stored number stays the same, while level 14 does not.
    const Step steps[] = {{1, true, 1}, {9, true, 9}, {5, false, 9}, {9, false, 9},
                          {15, true, 14}, {14, false, 14}, {20, true, 14}};
    for (const Step& s : steps) {
        EXPECT_EQ(progress::completeFlight(s.level), s.raised) << "level " << s.level;
        EXPECT_EQ(profile->getInt("levels0"), s.slot) << "after level " << s.level;
    }
    // Flights raise their slot without adding to the score, unlike the farming and single-slot
    // rules below.
    EXPECT_EQ(prefs::get(keys::Completedscore), 0);
}

TEST_F(Progress, FarmingUsesTheSlotOfTheModeAndScoresOnlyWhenItRises) {
    prefs::set(keys::modeselectionz, 3);
    prefs::set(keys::carselectednow, 5);  // the vehicle has no say in the slot
    struct Step {
        std::function<bool(int)> complete;
        int level;
        bool raised;
        int slot;
        int score;
    };
    // A completion that raises the slot adds 5 to the score; a repeat or a lower level adds
    // nothing. A skip raises the slot without scoring, so level 4 leaves the score at 5, and
    // completing level 5 then brings it to 10.
    const Step steps[] = {
        {progress::completeFarming, 2, true, 2, 5},
        {progress::completeFarming, 2, false, 2, 5},
        {progress::completeFarming, 1, false, 2, 5},
        {progress::skipFarming, 4, true, 4, 5},
        {progress::skipFarming, 3, false, 4, 5},
        {progress::completeFarming, 5, true, 5, 10},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(s.complete(s.level), s.raised) << "level " << s.level;
        EXPECT_EQ(profile->getInt("levels3"), s.slot);
        EXPECT_EQ(prefs::get(keys::Completedscore), s.score);
    }
    // Mode 3 writes to levels3. The absent keys show that neither the flight slot nor a slot
    // numbered after the selected vehicle, 5, was touched.
    EXPECT_FALSE(profile->hasKey("levels0"));
    EXPECT_FALSE(profile->hasKey("levels5"));
    EXPECT_EQ(progress::modeSlot(7), "levels7");
}

TEST_F(Progress, FarmingWithoutAValidModeCountsAsModeOne) {
    // 0 and 8 are the nearest values outside 1 to 7. The log is cleared for each mode so that
    // every one must report itself once, and -2 comes last because the check after the loop reads
    // it back.
    for (int mode : {0, 8, -2}) {
        log.clear();
        prefs::set(keys::modeselectionz, mode);
        EXPECT_EQ(progress::farmingSlot(), "levels1");
        EXPECT_EQ(log.count("outside 1..7"), 1);
    }
    EXPECT_EQ(prefs::get(keys::modeselectionz), -2) << "the mode is not rewritten";
}

TEST_F(Progress, SingleSlotCountsTheHighestLevelAgain) {
    struct Step {
        int level;
        bool stored;
        int slot;
        int score;
    };
    // Here an equal level counts as well as a higher one, and each one stored adds 2. Level 3
    // twice gives 2 and then 4, level 2 changes nothing, and level 4 brings the score to 6.
    // Farming differs: there a repeated level earns nothing.
    const Step steps[] = {{3, true, 3, 2}, {3, true, 3, 4}, {2, false, 3, 4}, {4, true, 4, 6}};
    for (const Step& s : steps) {
        EXPECT_EQ(progress::completeSingle(s.level), s.stored) << "level " << s.level;
        EXPECT_EQ(prefs::get(keys::levels), s.slot);
        EXPECT_EQ(prefs::get(keys::Completedscore), s.score);
    }
}

using FirstRun = GameTest;

TEST_F(FirstRun, DefaultsAreInstalledWhenAbsentOrAlwaysAsEachScreenSays) {
    struct Row {
        const char* what;
        std::function<void()> install;
        std::function<void()> before;  // a value written earlier (a second run)
        std::function<void()> checkFresh;
        std::function<void()> checkAfterBefore;
    };
    // The fallbacks -99 and "?" are values no row expects, so an absent key fails the check
    // instead of passing as a default. The lambdas capture this and read profile when they are
    // called, so they see whichever profile the loop has just opened.
    auto i = [this](const char* k, int v) { return [this, k, v] { EXPECT_EQ(profile->getInt(k, -99), v) << k; }; };
    auto f = [this](const char* k, float v) { return [this, k, v] { EXPECT_EQ(profile->getFloat(k, -99), v) << k; }; };
    auto t = [this](const char* k, std::string v) { return [this, k, v] { EXPECT_EQ(profile->getString(k, "?"), v) << k; }; };
    auto absent = [this](const char* k) { return [this, k] { EXPECT_FALSE(profile->hasKey(k)) << k; }; };
    auto both = [](std::function<void()> a, std::function<void()> b) { return [a, b] { a(); b(); }; };
    // Rows whose two checks differ keep a value written earlier; rows with the same check twice
    // overwrite it, as the loading screen does when it turns 0.25 into 1. The plane panel for a
    // big plane level leaves the small plane's key absent, while the one for a small plane level
    // installs both.
    const Row rows[] = {
        {"main menu panels", firstrun::mainMenuPanels, [this] { profile->setInt("freecashCOUNTER", 0); },
         i("freecashCOUNTER", 2), i("freecashCOUNTER", 0)},
        {"settings panel", firstrun::settingsPanel, [this] { profile->setString("controlcheck", "tilt"); },
         t("controlcheck", "manual"), t("controlcheck", "tilt")},
        {"sound buttons", firstrun::soundButtons, [this] { profile->setInt("soundd", 20); }, i("soundd", 10),
         i("soundd", 20)},
        {"plane panel, big plane level", [] { firstrun::planePanel(true); },
         [this] { profile->setInt("planselectedbig", 4); },
         both(i("planselectedbig", 0), absent("planselectedsmall")), i("planselectedbig", 4)},
        {"plane panel, small plane level", [] { firstrun::planePanel(false); },
         [this] { profile->setInt("planselectedsmall", 6); },
         both(i("planselectedbig", 0), i("planselectedsmall", 0)), i("planselectedsmall", 6)},
        {"loading screen", firstrun::loadingScreen, [this] { profile->setFloat("soundslider", 0.25f); },
         f("soundslider", 1.f), f("soundslider", 1.f)},
        {"one-button mute", firstrun::oneButtonMute, [this] { profile->setString("Sound", "muted"); },
         t("Sound", "enabled"), t("Sound", "enabled")},
        {"ads start-up", firstrun::adsStartup, [this] { profile->setInt("completNext", 10); },
         i("completNext", 20), i("completNext", 20)},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // Assigning here destroys the profile that was current, so setCurrent must follow before
        // anything reads or writes a key.
        profile = Profile::open(":memory:");
        Profile::setCurrent(profile.get());
        r.install();
        r.checkFresh();
        // The second run starts from a new profile too, so that the value from before() is the
        // only thing the installer finds, not what its first run left.
        profile = Profile::open(":memory:");
        Profile::setCurrent(profile.get());
        r.before();
        r.install();
        r.checkAfterBefore();
    }
}

TEST(SharedStatics, ChoosingALevelPicksThePlaneSizeAndAFreshRunStartsAtZero) {
    // This test does not use the fixture, so it must clear what earlier tests left in the statics
    // itself.
    resetSharedStatics();
    EXPECT_EQ(LevelChoice::currentLevel, 0);
    EXPECT_TRUE(LevelChoice::flownWithBigPlane);
    EXPECT_EQ(RaceChoice::chosenCycle, 0);
    // Levels 3, 4, 7, 9, 13 and 14 take the small plane; the other nine of the fifteen take the
    // big one. A change to the level list must be matched here.
    const std::set<int> small{3, 4, 7, 9, 13, 14};
    for (int level = 1; level <= 15; ++level) {
        LevelChoice::chooseLevel(level);
        EXPECT_EQ(LevelChoice::currentLevel, level);
        EXPECT_EQ(LevelChoice::flownWithBigPlane, !small.contains(level)) << "level " << level;
    }
    RaceChoice::chosenCycle = 3;
    resetSharedStatics();
    EXPECT_EQ(LevelChoice::currentLevel, 0);
    EXPECT_TRUE(LevelChoice::flownWithBigPlane);
    EXPECT_EQ(RaceChoice::chosenCycle, 0);
}

}  // namespace
}  // namespace glb::test
