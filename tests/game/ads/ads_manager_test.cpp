// The ads manager over the simulated network: the start-up, the single
// instance, the interstitial and rewarded cycles, the reward routing with its
// return to the main menu, the app-open rule and the log texts.
#include <algorithm>

#include "game/core/shared.h"
#include "game/module.h"
#include "tests/game/ads/ads_fixture.h"

namespace glb::test {
namespace {

using ads::AdFormat;
using ads::AdPosition;
using Slot = AdController::Slot;

// Takes its argument by value, so the caller's list keeps its order. Sorting both sides makes a
// comparison ignore the order in which the network lists its banners, while a missing or doubled
// position still fails.
std::vector<AdPosition> sorted(std::vector<AdPosition> v) {
    std::sort(v.begin(), v.end());
    return v;
}

using Startup = AdsTest;

// The frame counts matter here: the first check falls after the network's answer but before the
// half second after which two of the three banners are taken down again.
TEST_F(Startup, MakesThreeBannersAndLeavesOnlyTheTopCentreOneUp) {
    startUp();
    frames(kLatency + 1);
    // A new banner shows itself once loaded: all three are up for a moment.
    EXPECT_EQ(sorted(bannersOnScreen()), sorted({AdPosition::Top, AdPosition::TopLeft, AdPosition::BottomLeft}));
    // Together with the three frames above, 33 frames have run by now. One banner is left, so the
    // comparison needs no sorting.
    frames(30);  // past 0.5 s
    EXPECT_EQ(bannersOnScreen(), std::vector<AdPosition>{AdPosition::Top});

    // These must be fatal assertions, because the lines below dereference the slots and a slot
    // without a banner yields null.
    ASSERT_NE(ads().banner(Slot::Medium), nullptr);
    ASSERT_NE(ads().banner(Slot::TopLeft), nullptr);
    ASSERT_NE(ads().banner(Slot::TopCentre), nullptr);
    EXPECT_EQ(ads().banner(Slot::Medium)->size(), ads::BannerSize::MediumRectangle);
    EXPECT_EQ(ads().banner(Slot::Medium)->position(), AdPosition::BottomLeft);
    for (Slot empty : {Slot::Plain, Slot::TopRight, Slot::BottomLeft, Slot::BottomRight, Slot::BottomCentre})
        EXPECT_EQ(ads().banner(empty), nullptr);
    // At this point the loop covers just the one banner still up. The hidden two are not in the
    // network's on-screen list.
    for (const ads::OnScreenAd& a : net().onScreen()) EXPECT_EQ(a.adUnitId, "banner-unit");
    ASSERT_NE(ads().currentInterstitial(), nullptr);
    ASSERT_NE(ads().currentRewarded(), nullptr);
    EXPECT_EQ(ads().currentInterstitial()->adUnitId(), "inter-unit");
    EXPECT_EQ(ads().currentRewarded()->adUnitId(), "rewarded-unit");
    EXPECT_TRUE(ads().currentInterstitial()->isLoaded());
    EXPECT_TRUE(ads().currentRewarded()->isLoaded());
    // The start-up leaves 20 here and a routed reward writes 10, so the later tests read 20 as
    // proof that no reward was paid.
    EXPECT_EQ(prefs::get(keys::completNext), 20);
    EXPECT_EQ(log.count("Alpha test Inter   "), 1);
}

// Entering the scene twice must leave the first manager, its ads and the saved state untouched.
// The one thing the second entry does change is the time scale.
TEST_F(Startup, RunsOncePerRunHoweverOftenItsSceneLoads) {
    startUp();
    frames(40);
    AdController* first = &ads();
    // Ids are kept rather than pointers, so an ad recreated in the same slot would show up as a
    // different id.
    const ads::AdId banner = ads().banner(Slot::TopCentre)->id();
    const ads::AdId inter = ads().currentInterstitial()->id();
    // Differs from the 20 that the start-up writes. If its once-per-run part ran again, this value
    // would be overwritten.
    prefs::set(keys::completNext, 10);

    // A stopped clock must be running again after the scene is entered, even though the rest of
    // the start-up is skipped the second time.
    Time::setTimeScale(0.f);
    enter("splash");  // brings a second manager and a second start-up
    frames(40);
    EXPECT_EQ(Time::timeScale(), 1.f);
    EXPECT_EQ(&ads(), first);
    // The surviving manager is no longer among the objects of the current scene, so finding
    // nothing here means the second one is gone while the first still answers through the
    // accessor.
    EXPECT_EQ(scene().findComponent<AdController>(true), nullptr) << "the copy removes itself";
    EXPECT_EQ(ads().banner(Slot::TopCentre)->id(), banner);
    EXPECT_EQ(ads().currentInterstitial()->id(), inter);
    EXPECT_EQ(prefs::get(keys::completNext), 10);
    EXPECT_EQ(bannersOnScreen(), std::vector<AdPosition>{AdPosition::Top});
}

// Covers the three outcomes for an id: the interstitial's is set on the scene's component, the
// rewarded one is found only in the settings, and the banner's is in neither place, which is
// logged.
TEST_F(Startup, IdsComeFromTheSceneElseFromTheDeploymentSettings) {
    // Loading replaces the fixture's settings as a whole and does not merge with them. That is why
    // the banner id given there no longer counts.
    settings::loadText(R"({"ads": {"rewardedId": "rewarded-unit"}})");
    sceneFor("splash", [](Scene& s) {
        s.createObject("AdsManager").addComponent<AdController>();
        AdStartup* init = s.createObject("adInitialize").addComponent<AdStartup>();
        init->interstitialId = "scene-inter";
    });
    enter("splash");
    EXPECT_EQ(ads().interstitialId, "scene-inter");
    EXPECT_EQ(ads().rewardedId, "rewarded-unit");
    EXPECT_EQ(ads().bannerId, "");
    EXPECT_TRUE(log.contains("no ad-unit id for ads.bannerId"));
}

using Instance = AdsTest;

// The accessor has to search the loaded scenes, take the manager it finds and move it out of reach
// of scene changes. Otherwise the second scene load would destroy it.
TEST_F(Instance, AdoptsAManagerOfTheLoadedScenesAndKeepsItAcrossLoads) {
    sceneFor("MainMenu", [](Scene& s) {
        SceneObject& o = s.createObject("Ads");
        o.setActive(false);  // never created: only the accessor can find it
        o.addComponent<AdController>();
    });
    enter("MainMenu");
    AdController& found = AdController::instance();
    EXPECT_TRUE(found.live());
    EXPECT_EQ(found.object().name(), "Ads");
    enter("nxt");
    // Compares addresses: the very same object must come back, not a new manager with equal
    // contents.
    EXPECT_EQ(&AdController::instance(), &found);
}

// The accessor returns a reference even when there is no manager. That object reports itself as
// not live, and callers may use it without checking first.
TEST_F(Instance, WithoutAManagerCallsDoNothingAndSayOnce) {
    enter("MainMenu");
    AdController& none = AdController::instance();
    EXPECT_FALSE(none.live());
    none.initBanner(AdController::Slot::TopLeft);
    none.showBanner(AdController::Slot::TopLeft);
    none.initRewardedVideo();
    none.showRewardedVideo();
    none.showInterstitial();
    // Waits as long as a real request would need, so a banner or video wrongly asked for would
    // have had time to appear.
    frames(kLatency + 1);
    EXPECT_TRUE(net().onScreen().empty());
    EXPECT_EQ(none.currentRewarded(), nullptr);
    // Five calls were made on the absent manager, yet the message is logged a single time.
    EXPECT_EQ(log.count("no AdsManager exists"), 1);
}

// -- rewards -----------------------------------------------------------------

struct RewardCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    // The state before the video. The rows are filled in by position and these are all ints, so
    // swapping two columns would still compile.
    int freecash, fortun, counter, lvl, slotBefore;
    int cashAfter, counterAfter, freecashAfter, fortunAfter, livesAfter, slotAfter;
};

class RewardRouting : public AdsTest, public ::testing::WithParamInterface<RewardCase> {};

// Cash starts at 1000, lives at 2, farming mode 3 (slot "levels3").
const RewardCase kRewardCases[] = {
    {"free_cash", 10, 0, 1, 1, 0, 1300, 0, 0, 0, 2, 0},
    {"free_cash_past_the_counter", 10, 0, 0, 1, 0, 1300, -1, 0, 0, 2, 0},
    {"life", 0, 10, 2, 1, 0, 1000, 2, 0, 0, 3, 0},
    {"cash_and_life_armed", 10, 10, 2, 1, 0, 1300, 1, 0, 10, 2, 0},
    {"skip_below_the_slot", 20, 0, 2, 5, 7, 1000, 2, 0, 0, 2, 7},
    {"skip_past_the_slot", 20, 0, 2, 5, 2, 1000, 2, 0, 0, 2, 5},
    {"nothing_armed", 0, 0, 2, 5, 2, 1000, 2, 0, 0, 2, 2},
};

// One reward is paid per video, and free cash goes before the life. With both armed at 10, cash
// goes from 1000 to 1300 and the counter from 2 to 1, while the life stays armed and lives stay at
// 2. With freecash at 20 the level slot is only ever raised: level 5 turns a slot of 2 into 5 but
// leaves a slot of 7 alone.
TEST_P(RewardRouting, PaysTheFirstArmedRewardAndReturnsToTheMenu26FramesLater) {
    const RewardCase& c = GetParam();
    startUp();
    // The counter sits in the persistent scene, so it can still be read after the menu has loaded.
    // Its maximum is 5, so a life added to 2 is not cut off.
    livesCounter(2);
    frames(kLatency + 1);
    prefs::set(keys::totalCash, 1000);
    prefs::set(keys::freecash, c.freecash);
    prefs::set(keys::fortunwheeelcoins, c.fortun);
    prefs::set(keys::freecashCOUNTER, c.counter);
    prefs::set(keys::modeselectionz, 3);
    // A marker in a slot that mode 3 must not touch. A skip written to the wrong slot would change
    // it.
    prefs::set(keys::levelsSlot, 1, 4);
    prefs::set(keys::levelsSlot, 3, c.slotBefore);
    LevelChoice::chooseLevel(c.lvl);
    // Both calls are made for their side effect. The watchers have to exist before the video
    // starts, or they would miss the frames compared below.
    returnWatch();
    watch();

    ads().showRewardedVideo();
    ASSERT_NE(runUntilScene("MainMenu", 200), -1);
    EXPECT_EQ(prefs::get(keys::totalCash), c.cashAfter);
    EXPECT_EQ(prefs::get(keys::freecashCOUNTER), c.counterAfter);
    EXPECT_EQ(prefs::get(keys::freecash), c.freecashAfter);
    EXPECT_EQ(prefs::get(keys::fortunwheeelcoins), c.fortunAfter);
    EXPECT_EQ(LivesCounter::instance().lives(), c.livesAfter);
    EXPECT_EQ(prefs::get(keys::levelsSlot, 3), c.slotAfter);
    EXPECT_EQ(prefs::get(keys::levelsSlot, 1), 4) << "another mode's slot";
    EXPECT_EQ(prefs::get(keys::levelsSlot, 0), 0) << "the flight slot";
    EXPECT_EQ(prefs::get(keys::completNext), 10);
    // The watcher starts at -1 and keeps that value if it never sees the reward, which would make
    // the sum below meaningless.
    ASSERT_GE(returnWatch().frame, 0);
    EXPECT_EQ(watch().firstRequest, returnWatch().frame + AdController::kReturnFrames);
    // Gives a second, unwanted request for the menu time to show itself.
    frames(2);
    EXPECT_EQ(active(), "MainMenu");
    EXPECT_FALSE(engine.scenes().loadPending()) << "one load of the menu";
}

INSTANTIATE_TEST_SUITE_P(Cases, RewardRouting, ::testing::ValuesIn(kRewardCases),
                         [](const auto& info) { return std::string(info.param.name); });

using Rewards = AdsTest;

// Goes through a dry network first and a filled one afterwards, with both rewards armed
// throughout, so that a payment made without a watched video, or a double one, would show in the
// saved values.
TEST_F(Rewards, AVideoThatIsNotReadyPaysNothingAndAFinishedOneLaterPaysOnce) {
    // Set before the start-up, so that its own first load fails as well and counts towards the
    // four failures below.
    configureAds({{"fill", "never"}});
    startUp();
    livesCounter(2);
    frames(kLatency + 1);
    prefs::set(keys::freecash, 10);
    prefs::set(keys::fortunwheeelcoins, 10);
    for (int i = 0; i < 3; ++i) {
        ads().showRewardedVideo();
        EXPECT_TRUE(ads().appOpenHeld());
        frames(kLatency + 1);
        EXPECT_EQ(fullScreen(), nullptr);
    }
    EXPECT_EQ(log.count("rewarded video 2"), 3);
    // The start-up's load and three more, each failure logged once, as it stands.
    EXPECT_EQ(log.count("HandleRewardedAdFailedToLoad event received with message: "), 4);
    // The whole line is compared, so any text added after the colon fails. The interstitial's
    // failure line differs in that it does carry the network's message.
    for (const LogLine& l : log.lines()) {
        if (l.text.rfind("HandleRewardedAdFailedToLoad", 0) == 0) {
            EXPECT_EQ(l.text, "HandleRewardedAdFailedToLoad event received with message: ");
        }
    }
    // Long enough for two things: a return to the menu, due 26 frames after a reward, would have
    // happened, and the 2 s hold on the app-open ad has run out.
    frames(130);
    EXPECT_EQ(active(), "splash");
    EXPECT_EQ(prefs::get(keys::totalCash), 0);
    EXPECT_EQ(prefs::get(keys::freecash), 10);
    EXPECT_EQ(prefs::get(keys::completNext), 20);
    EXPECT_FALSE(ads().appOpenHeld());

    // The network fills again: the same object, asked again, plays once and pays once.
    configureAds({{"fill", "always"}});
    // With nothing loaded, this call only asks for a video. The second call, after the network has
    // answered, is the one that plays it.
    ads().showRewardedVideo();
    frames(kLatency + 1);
    // The same object has been asked to load several times by now. A handler added on each request
    // would log this line more than once.
    EXPECT_EQ(log.count("HandleRewardedAdLoaded event received"), 1);
    ads().showRewardedVideo();
    frames(1);
    ASSERT_NE(fullScreen(), nullptr);
    EXPECT_EQ(fullScreen()->format, AdFormat::Rewarded);
    EXPECT_EQ(log.count("HandleRewardedAdOpening event received"), 1);
    EXPECT_TRUE(ads().appOpenHeld());
    ASSERT_NE(runUntilScene("MainMenu", 200), -1);
    // A single payment of 300 on top of 0. Paying twice would give 600.
    EXPECT_EQ(prefs::get(keys::totalCash), 300);
    EXPECT_EQ(prefs::get(keys::freecash), 0);
    EXPECT_EQ(prefs::get(keys::fortunwheeelcoins), 10) << "the life stays armed for the next reward";
    EXPECT_EQ(LivesCounter::instance().lives(), 2);
    EXPECT_EQ(log.count("HandleRewardedAdClosed event received"), 1);
    // A fresh video is on its way for the next request.
    frames(kLatency + 1);
    EXPECT_TRUE(ads().currentRewarded()->isLoaded());
}

// -- interstitial and the app-open rule --------------------------------------

using FullScreen = AdsTest;

// An interstitial object is used for one showing. Its close creates the next one, requests its
// load and starts the hold on the app-open ad.
TEST_F(FullScreen, AnInterstitialShowsWhenLoadedAndIsReplacedAfterItCloses) {
    startUp();
    frames(kLatency + 1);
    const ads::AdId first = ads().currentInterstitial()->id();
    ads().showInterstitial();
    frames(1);
    ASSERT_NE(fullScreen(), nullptr);
    EXPECT_EQ(fullScreen()->format, AdFormat::Interstitial);
    EXPECT_FALSE(ads().appOpenHeld()) << "a shown interstitial holds nothing until it closes";
    // The simulated viewer watches for 5 frames, and the extra frame lets the close be handled.
    frames(kWatchFrames + 1);
    EXPECT_EQ(fullScreen(), nullptr);
    EXPECT_TRUE(ads().appOpenHeld());
    EXPECT_NE(ads().currentInterstitial()->id(), first);
    // One load from the start-up and one for the replacement.
    EXPECT_EQ(log.count("Alpha test Inter   "), 2);
    frames(kLatency + 1);
    EXPECT_TRUE(ads().currentInterstitial()->isLoaded());
    EXPECT_EQ(active(), "splash") << "only rewards go back to the menu";
}

TEST_F(FullScreen, AnInterstitialNotReadyAsksForALoadAndLogsTheNetworksAnswer) {
    configureAds({{"fill", "never"}});
    startUp();
    frames(kLatency + 1);
    ads().showInterstitial();
    frames(kLatency + 1);
    ads().showInterstitial();
    frames(kLatency + 1);
    EXPECT_EQ(fullScreen(), nullptr);
    // This text has two spaces and a 2 where the load's text has three spaces, so neither count
    // picks up the other's lines.
    EXPECT_EQ(log.count("Alpha test Inter  2 "), 2);
    // One line per answer, with the network's text (asking again adds no second handler).
    EXPECT_EQ(log.count("HandleFailedToReceiveAd event received with message: No fill (test ad network)"), 2);
}

// Closing early still counts as a full-screen ad having gone by: the video is replaced and the
// app-open ad is held, but the reward stays armed and unpaid.
TEST_F(Rewards, AVideoClosedEarlyPaysNothingAndStaysOnTheScreen) {
    configureAds({{"viewer", "close"}});
    startUp();
    frames(kLatency + 1);
    prefs::set(keys::freecash, 10);
    const ads::AdId first = ads().currentRewarded()->id();
    ads().showRewardedVideo();
    // The simulated viewer closes after 3 frames, so the ad has opened and gone again well within
    // these 10.
    frames(10);
    EXPECT_EQ(fullScreen(), nullptr);
    EXPECT_NE(ads().currentRewarded()->id(), first) << "a fresh video after the close";
    EXPECT_TRUE(ads().appOpenHeld());
    // More than the 26 frames a reward waits before going to the menu, so a return set off by
    // mistake would be seen.
    frames(60);
    EXPECT_EQ(active(), "splash");
    EXPECT_EQ(prefs::get(keys::freecash), 10);
    EXPECT_EQ(prefs::get(keys::totalCash), 0);
    EXPECT_EQ(prefs::get(keys::completNext), 20);
}

// Follows the hold through its life: a return during the hold shows nothing, a return after it
// shows the ad, and that ad's own close starts a new hold.
TEST_F(FullScreen, AReturnToTheGameShowsTheAppOpenAdUnlessAFullScreenAdJustWentBy) {
    startUp();
    frames(kLatency + 1);
    // Loaded during the start-up, before the network stops filling, so it remains available for
    // the return further down.
    ASSERT_TRUE(net().appOpen().isAdAvailable());

    // An interstitial that was not ready is asked for: held for 2 s.
    configureAds({{"fill", "never"}});
    ads().showInterstitial();  // the loaded one is shown: not this case
    frames(kWatchFrames + 3);
    ads().showInterstitial();  // the fresh one never fills
    EXPECT_TRUE(ads().appOpenHeld());
    // Leaving and coming back at once, while the hold is on.
    engine.appPause(true);
    engine.appPause(false);
    frames(1);
    EXPECT_EQ(fullScreen(), nullptr);

    frames(121);  // past 2 s
    EXPECT_FALSE(ads().appOpenHeld());
    // The two halves are separated by a frame this time, to show that the ad belongs to the return
    // and not to the departure.
    engine.appPause(true);
    frames(1);
    EXPECT_EQ(fullScreen(), nullptr) << "going away shows nothing";
    engine.appPause(false);
    frames(1);
    ASSERT_NE(fullScreen(), nullptr);
    EXPECT_EQ(fullScreen()->format, AdFormat::AppOpen);

    // Its close holds the next one back like any other full-screen ad.
    frames(kWatchFrames + 1);
    EXPECT_EQ(fullScreen(), nullptr);
    EXPECT_TRUE(ads().appOpenHeld());
}

// The manager is holding the app-open ad back at the moment of the return, so the ad that appears
// must come from the script in the menu scene, which does not ask the manager.
TEST_F(FullScreen, TheResumeScriptShowsTheAppOpenAdWhateverTheManagerHolds) {
    startUp();
    sceneFor("MainMenu", [](Scene& s) { s.createObject("Resume").addComponent<AppOpenAdOnResume>(); });
    enter("MainMenu");
    frames(kLatency + 1);
    ads().showInterstitial();  // shown and closed: the manager holds the app-open ad
    // Enough for the interstitial to be watched and closed, and far short of the 2 s after which
    // the hold would end.
    frames(kWatchFrames + 2);
    ASSERT_TRUE(ads().appOpenHeld());
    engine.appPause(false);
    frames(1);
    ASSERT_NE(fullScreen(), nullptr);
    EXPECT_EQ(fullScreen()->format, AdFormat::AppOpen);
}

// -- the test panel and the registry -----------------------------------------

TEST_F(Startup, TheTestPanelShowsEveryBannerThereIsAndSkipsTheEmptySlots) {
    startUp();
    frames(40);
    ASSERT_EQ(bannersOnScreen(), std::vector<AdPosition>{AdPosition::Top});
    // Created without a scene object, since it reaches the banners through the manager.
    AdTestPanel panel;
    panel.testBanners();
    frames(1);
    EXPECT_EQ(sorted(bannersOnScreen()), sorted({AdPosition::Top, AdPosition::TopLeft, AdPosition::BottomLeft}));
    ads().hideBanner(AdController::Slot::BottomRight);  // empty: nothing happens
    ads().hideBanner(AdController::Slot::Medium);
    frames(1);
    EXPECT_EQ(sorted(bannersOnScreen()), sorted({AdPosition::Top, AdPosition::TopLeft}));
}

// Types, operations and fields are looked up by string, so the spellings and letter case below
// have to match the registration exactly, odd ones included. Renaming one in the code means
// changing it here too.
TEST(AdsRegistration, SceneFilesFindEveryTypeWithItsFieldsAndOperations) {
    registerGameTypes();
    // Either list may be empty, in which case just the type itself, and whatever the other list
    // names, is checked.
    struct Row {
        const char* type;
        std::vector<const char*> ops;
        std::vector<const char*> fields;
    };
    const Row rows[] = {
        {"AdsManager",
         {"initBannerTopLeft", "initBannerTopRight", "initBannerTopCentre", "initBannerBottomLeft",
          "initBannerBottomRight", "initBannerBottomCentre", "initBannerMedium", "initBanner", "showBannerTopLeft",
          "showBannerTopRight", "showBannerTopCenter", "showBannerBottomLeft", "showBannerBottomRight",
          "showBannerBottomCenter", "showBannerMediums", "showBanner", "hideBannertopLeft", "hideBannertopRight",
          "hideBannertopCentre", "hideBannerbottomLeft", "hideBannerbottomRight", "hideBannerbottomCentre",
          "hideBannerMedium", "hideBanner", "initInterstitial", "ShowInterstitialAd", "showInterstitial",
          "showInterstitialAlt", "HideInterstitial", "initrewardedeVideo", "rewardedvideoAD", "appopenclosed"},
         {"interId", "rewardedId", "bannerIdfirst"}},
        {"adInitialize", {"showStartupBanner"}, {"InterstitialId", "rewardedVideoId", "bannarid1"}},
        {"ResumeAdScript", {"onresumeads"}, {}},
        {"testadscallingz", {"interr", "rewarded", "banner"}, {}},
        {"switchcamera",
         {"fortunewheelopen", "closefortunewheelopen", "clickcounter"},
         {"maincam", "maincanvus", "fortunecam", "furtunecanvus", "furtunecanvus2", "SpinBtn", "spinwheeltext",
          "spinwheeltextMAINMENU"}},
        {"TestEvent", {"HitEvent_50", "HitEvent_1000", "HitEvent_2500000", "TestEvent_1", "ResultEvent"}, {}},
        {"rewardedspin", {"REWARDEDVIDEO"}, {}},
        {"Consume_Add_Life",
         {"consume_life", "add_life", "REWARDEDVIDEO", "full_life", "clodebtn"},
         {"LivesText", "TimeToNextLifeText", "onetime"}},
        {"totalCash", {"Opanepanelfun", "closedfun"}, {"cashtotal", "Opanepanel"}},
        {"totalCashEND", {}, {"cashtotal"}},
        {"totalbonus", {}, {"LVLNUM"}},
        {"LIFEALERT", {}, {"FadeOutSpeed"}},
        {"ADSAlternate",
         {"supertractor", "cycle", "police", "plan", "boxing", "antiair", "one", "two", "three", "four", "five"},
         {"adspromo", "scrolval", "xaxis", "aa"}},
        {"ADSAlternatenew", {"one", "two", "three", "four", "five"}, {"adspromo"}},
    };
    // Checks presence only: no operation is called, and a registered name absent from the table
    // goes unnoticed. A missing type ends the test, as its pointer is needed next, while missing
    // operations and fields are all reported.
    for (const Row& r : rows) {
        const TypeInfo* t = Registry::global().find(r.type);
        ASSERT_NE(t, nullptr) << r.type;
        for (const char* op : r.ops) EXPECT_NE(t->op(op), nullptr) << r.type << "." << op;
        for (const char* f : r.fields) EXPECT_NE(t->field(f), nullptr) << r.type << "." << f;
    }
}

}  // namespace
}  // namespace glb::test
