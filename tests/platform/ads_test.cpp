// The ad network stand-in: fill, latency, viewers, the app-open ad's expiry,
// events on the main thread inside the frame, and the trace of every call.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/service/settings.h"
#include "platform/ads/app_open.h"
#include "platform/ads/sim_network.h"
#include "platform/lives/lives.h"
#include "tests/platform/platform_fixture.h"

namespace glb::test {
namespace {

using namespace glb::ads;

// The cast in sim() relies on the fixture's platform using the simulated network. configure()
// takes JSON text, and malformed text throws from the parser before it reaches the network.
class Ads : public PlatformTest {
protected:
    AdNetwork& net() { return platform->ads(); }
    SimulatedAdNetwork& sim() { return static_cast<SimulatedAdNetwork&>(platform->ads()); }
    void configure(const char* json) { net().configure(nlohmann::json::parse(json)); }
};

// Where and when an event arrived.
struct Arrival {
    std::string what;
    int64_t frame;
    bool mainThread;
    bool inFrame;
};

// The handlers keep a pointer to this recorder, so it must stay in place and alive while a watched
// ad can still raise events. "main" is the thread that constructed the recorder, here the test's
// own.
struct Recorder {
    std::vector<Arrival> seen;
    std::thread::id main = std::this_thread::get_id();
    // The name is copied into the handler, but frame, thread and frame state are read when the
    // event arrives, which is what the tests compare.
    auto note(std::string what) {
        return [this, what] {
            seen.push_back({what, Engine::get().frame(), std::this_thread::get_id() == main, Engine::get().inFrame()});
        };
    }
    // Adds ":msg" when the event carries text, so a test can require a reason without fixing its
    // wording: a load failure with a reason becomes "failedToLoad:msg".
    auto noteMessage(std::string what) {
        return [this, what](const std::string& message) {
            seen.push_back({what + (message.empty() ? "" : ":msg"), Engine::get().frame(),
                            std::this_thread::get_id() == main, Engine::get().inFrame()});
        };
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (auto& a : seen) out.push_back(a.what);
        return out;
    }
    void watch(FullScreenAd& ad) {
        ad.onLoaded += note("loaded");
        ad.onFailedToLoad += noteMessage("failedToLoad");
        ad.onOpening += note("opening");
        ad.onFailedToShow += noteMessage("failedToShow");
        ad.onClosed += note("closed");
    }
    void watch(RewardedAd& ad) {
        // The cast picks the overload for FullScreenAd. Without it this function would call itself
        // without end.
        watch(static_cast<FullScreenAd&>(ad));
        // The reward event passes an argument that note's handler does not take, so a handler is
        // built and called on the spot.
        ad.onEarnedReward += [this](const Reward&) { note("reward")(); };
    }
};

TEST_F(Ads, FillAndLatencyDecideWhenAndWhetherALoadAnswers) {
    struct Case {
        const char* settings;
        int framesToAnswer;  // frames after the load's frame
        bool loaded;
    };
    const Case cases[] = {
        {R"({"fill": "always", "latency": 1})", 1, true},
        {R"({"fill": "always", "latency": 7})", 7, true},
        {R"({"fill": "always", "latency": 0})", 1, true},  // never inside the call that loads
        {R"({"fill": 1.0, "latency": 3})", 3, true},
        {R"({"fill": "never", "latency": 4})", 4, false},
        {R"({"fill": 0, "latency": 2})", 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        configure(c.settings);
        frames(1);
        auto inter = net().createInterstitial("inter");
        Recorder rec;
        rec.watch(*inter);
        const int64_t loadFrame = engine.frame();
        inter->load();
        EXPECT_FALSE(inter->isLoaded());
        // Stops one frame short of the answer. With latency 7, six silent frames run here and the
        // seventh delivers the event, at loadFrame + 7. With a wait of 1 this runs no frames.
        frames(c.framesToAnswer - 1);
        EXPECT_TRUE(rec.seen.empty()) << "answered early";
        EXPECT_FALSE(inter->isLoaded());
        frames(1);
        ASSERT_EQ(rec.seen.size(), 1u);
        EXPECT_EQ(rec.seen[0].what, c.loaded ? "loaded" : "failedToLoad:msg");
        EXPECT_EQ(rec.seen[0].frame, loadFrame + c.framesToAnswer);
        EXPECT_TRUE(rec.seen[0].mainThread);
        EXPECT_TRUE(rec.seen[0].inFrame);
        EXPECT_EQ(inter->isLoaded(), c.loaded);
        // Extra frames would expose a second answer to the same load.
        frames(5);
        EXPECT_EQ(rec.seen.size(), 1u) << "one answer per load";
    }
}

TEST_F(Ads, AProbabilityFillIsSeededAndFillsAboutThatShare) {
    configure(R"({"fill": 0.5, "latency": 1})");
    int filled = 0;
    // Out of 200 loads at 0.5 about 100 should fill, with a standard deviation near 7. The bounds
    // lie 40 away on either side, so they catch a wrong share rather than ordinary spread. A new
    // ad per turn keeps the loads independent.
    for (int i = 0; i < 200; ++i) {
        auto inter = net().createInterstitial("inter");
        inter->load();
        frames(1);
        filled += inter->isLoaded();
    }
    EXPECT_GT(filled, 60);
    EXPECT_LT(filled, 140);
}

TEST_F(Ads, ViewersOfARewardedVideo) {
    // The reward depends on how long the video stays up. A viewer who closes at frame 3 of a 5
    // frame video gets none, and neither does one whose close button is pressed long before frame
    // 50.
    struct Case {
        const char* settings;
        bool pressClose;  // the close button, two frames after the ad opened
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {R"({"viewer": "watch", "watchFrames": 5})", false, {"loaded", "opening", "reward", "closed"}},
        {R"({"viewer": "close", "closeFrames": 3, "watchFrames": 5})", false, {"loaded", "opening", "closed"}},
        {R"({"viewer": "watch", "watchFrames": 50})", true, {"loaded", "opening", "closed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        // The cases carry just the viewer's keys, so fill and latency are set first and must
        // survive the second call.
        configure(R"({"fill": "always", "latency": 1})");
        configure(c.settings);
        auto video = net().createRewarded("video");
        Recorder rec;
        rec.watch(*video);
        video->load();
        frames(1);
        ASSERT_TRUE(video->isLoaded());
        video->show();
        // Checked before a frame runs: show() itself uses up the load, not the later opening
        // event.
        EXPECT_FALSE(video->isLoaded()) << "a shown ad is used up";
        frames(1);
        EXPECT_TRUE(net().fullScreenAdShowing());
        if (c.pressClose) {
            frames(2);
            net().closeFullScreenAd();
        }
        // Longer than the longest video of 50 frames, so a reward wrongly left pending after an
        // early close would still turn up in the list.
        frames(60);
        EXPECT_EQ(rec.names(), c.events);
        EXPECT_FALSE(net().fullScreenAdShowing());
        for (auto& a : rec.seen) EXPECT_TRUE(a.mainThread && a.inFrame) << a.what;
    }
}

TEST_F(Ads, AnInterstitialClosesOnceAfterEachShow) {
    configure(R"({"fill": "always", "latency": 1, "viewer": "watch", "watchFrames": 3})");
    auto inter = net().createInterstitial("inter");
    Recorder rec;
    rec.watch(*inter);
    // The same object is loaded again after its close, so one ad can serve several rounds, one
    // load per show. Each round leaves four events, eight in total.
    for (int round = 0; round < 2; ++round) {
        inter->load();
        frames(1);
        inter->show();
        inter->show();  // a second show of the same load fails, it does not open twice
        // Well past the 3 watch frames, so the close arrives before the next round's load.
        frames(10);
    }
    EXPECT_EQ(rec.names(), (std::vector<std::string>{"loaded", "opening", "failedToShow:msg", "closed", "loaded",
                                                     "opening", "failedToShow:msg", "closed"}));
}

TEST_F(Ads, AHandlerMayReplaceTheAdThatCalledIt) {
    // What the ads manager does: a fresh interstitial from inside the closed event.
    configure(R"({"fill": "always", "latency": 1, "viewer": "watch", "watchFrames": 2})");
    std::unique_ptr<InterstitialAd> inter;
    int closes = 0;
    // A std::function held by reference, because the closed handler has to call init again.
    std::function<void()> init = [&] {
        inter = net().createInterstitial("inter");
        // init() assigns to inter and so destroys the ad whose event is running, together with
        // this handler. The count therefore comes first and nothing may follow the init() call.
        // The network, for its part, must not touch the old ad after raising the event.
        inter->onClosed += [&] {
            ++closes;
            init();
        };
        inter->load();
    };
    init();
    for (int i = 0; i < 3; ++i) {
        frames(1);
        ASSERT_TRUE(inter->isLoaded());
        inter->show();
        // Covers the two watch frames and the close, whose handler has already created and loaded
        // the next ad. The frame at the top of the next round leaves time for that load to answer.
        frames(5);
    }
    EXPECT_EQ(closes, 3);
    // An ad dropped while its answer is on the way hears nothing.
    Recorder rec;
    auto dropped = net().createInterstitial("inter");
    rec.watch(*dropped);
    dropped->load();
    // The ad goes before any frame has run, so its answer is still pending. Three frames take the
    // network past the latency of 1, and the recorder must stay empty.
    dropped.reset();
    frames(3);
    EXPECT_TRUE(rec.seen.empty());
}

TEST_F(Ads, BannersShowThemselvesOnceLoadedAndToggle) {
    configure(R"({"fill": "always", "latency": 2})");
    auto top = net().createBanner("b", BannerSize::Standard, AdPosition::Top);
    auto medium = net().createBanner("b", BannerSize::MediumRectangle, AdPosition::BottomLeft);
    top->load();
    medium->load();
    medium->hide();  // hidden before it loaded: stays hidden
    // Reads the network's list afresh on each call, so the checks follow show, hide and
    // destruction without running a frame in between.
    auto shown = [&] {
        std::vector<std::string> out;
        for (const OnScreenAd& a : net().onScreen()) out.push_back(std::string(positionName(a.position)));
        return out;
    };
    frames(1);
    EXPECT_TRUE(shown().empty());
    // Both loads answer on this second frame, but the medium banner was hidden while loading, so
    // just the top one appears.
    frames(1);
    EXPECT_EQ(shown(), std::vector<std::string>{"top"});
    medium->show();
    top->hide();
    EXPECT_EQ(shown(), std::vector<std::string>{"bottom-left"});
    top->show();
    EXPECT_EQ(shown().size(), 2u);
    // Boxes at their positions, inside the screen, labelled by size and position.
    for (const OverlayBox& b : net().drawList()) {
        EXPECT_EQ(b.role, OverlayRole::Banner);
        EXPECT_GE(b.rect.x, 0);
        EXPECT_GE(b.rect.y, 0);
        EXPECT_TRUE(b.label.find("banner") != std::string::npos || b.label.find("medium") != std::string::npos)
            << b.label;
    }
    configure(R"({"fill": "never"})");
    auto never = net().createBanner("b", BannerSize::Standard, AdPosition::BottomRight);
    never->load();
    // A failed load adds nothing to the screen: the two earlier banners remain, though the new
    // banner object still exists.
    frames(3);
    EXPECT_EQ(shown().size(), 2u);
    top.reset();  // a dropped banner leaves the screen
    EXPECT_EQ(shown(), std::vector<std::string>{"bottom-left"});
}

TEST_F(Ads, AFullScreenAdDrawsItsCountdownAndCloseButtonOverTheBanners) {
    configure(R"({"fill": "always", "latency": 1, "viewer": "watch", "watchFrames": 120})");
    auto banner = net().createBanner("b", BannerSize::Standard, AdPosition::Top);
    banner->load();
    auto inter = net().createInterstitial("inter");
    inter->load();
    // One frame answers both loads, the banner's and the interstitial's.
    frames(1);
    inter->show();
    frames(1);
    std::vector<OverlayBox> boxes = net().drawList();
    // The order matters as well as the count: the banner comes first, then the ad's panel, caption
    // and close button on top of it. The caption is read by index 2 again below.
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_EQ(boxes[0].role, OverlayRole::Banner);
    EXPECT_EQ(boxes[1].role, OverlayRole::FullScreen);
    EXPECT_EQ(boxes[2].role, OverlayRole::Caption);
    EXPECT_EQ(boxes[3].role, OverlayRole::CloseButton);
    EXPECT_EQ(boxes[1].rect, (Rect{0, 0, 1280, 720}));
    EXPECT_EQ(boxes[2].label, "closes in 2 s");
    // 120 watch frames are two seconds at 60 frames a second. Another 60 frames leave about one
    // second, and the caption must follow.
    frames(60);
    EXPECT_EQ(net().drawList()[2].label, "closes in 1 s");
}

TEST_F(Ads, TheAppOpenAdExpiresAfterFourHoursAndReloadsAfterClose) {
    configure(R"({"fill": "always", "latency": 1, "viewer": "close", "closeFrames": 2})");
    int64_t now = 1'700'000'000;
    AppOpenController& appOpen = net().appOpen();
    // The controller reads this variable as its clock, in seconds, so hours pass by adding to it
    // and no frames are needed.
    appOpen.setClock([&] { return now; });
    TraceRecord trace;
    // Counts requests in the trace rather than ads on hand, which shows a doubled load as well as
    // a missing one.
    auto loads = [&] {
        int n = 0;
        for (auto& op : trace.adsOps()) n += op == "load appOpen";
        return n;
    };

    appOpen.loadAd();
    appOpen.loadAd();  // already loading: no second request
    frames(1);
    EXPECT_EQ(loads(), 1);
    ASSERT_TRUE(appOpen.isAdAvailable());

    // Tests the limit from both sides: at kExpirySeconds - 1 the ad is still available, and at
    // exactly kExpirySeconds it is not.
    now += AppOpenController::kExpirySeconds - 1;  // still fresh
    EXPECT_TRUE(appOpen.isAdAvailable());
    now += 1;  // four hours old
    EXPECT_FALSE(appOpen.isAdAvailable());
    // On an expired ad this starts a new load and shows nothing. The replacement answers one frame
    // later, and its age counts from the current clock, so it is available straight away.
    appOpen.showAdIfAvailable();
    frames(1);
    EXPECT_FALSE(net().fullScreenAdShowing()) << "an expired ad is not shown";
    EXPECT_EQ(loads(), 2) << "it is replaced";
    ASSERT_TRUE(appOpen.isAdAvailable());

    appOpen.showAdIfAvailable();
    frames(1);
    EXPECT_TRUE(net().fullScreenAdShowing());
    EXPECT_TRUE(appOpen.isShowingAd());
    // The viewer closes after 2 frames, so four are enough for the close and for the request that
    // follows it.
    frames(4);  // the viewer closes it
    EXPECT_FALSE(net().fullScreenAdShowing());
    EXPECT_EQ(loads(), 3) << "a new ad is loaded after the close";
    frames(1);
    EXPECT_TRUE(appOpen.isAdAvailable());
}

TEST_F(Ads, TheAppOpenAdIsNotShownOverAnotherFullScreenAd) {
    configure(R"({"fill": "always", "latency": 1, "viewer": "watch", "watchFrames": 30})");
    AppOpenController& appOpen = net().appOpen();
    appOpen.loadAd();
    auto inter = net().createInterstitial("inter");
    inter->load();
    frames(1);
    inter->show();
    frames(1);
    // The interstitial has 30 frames to run, so this call meets it on screen. The refusal must
    // leave the loaded app-open ad unspent.
    appOpen.showAdIfAvailable();
    frames(1);
    EXPECT_FALSE(appOpen.isShowingAd());
    ASSERT_EQ(net().onScreen().back().format, AdFormat::Interstitial);
    EXPECT_TRUE(appOpen.isAdAvailable()) << "kept for a later return";
}

TEST_F(Ads, TheTraceRecordsEveryRequestShowHideAndEvent) {
    configure(R"({"fill": "always", "latency": 1, "viewer": "watch", "watchFrames": 2})");
    TraceRecord trace;
    auto banner = net().createBanner("b", BannerSize::Standard, AdPosition::TopLeft);
    banner->load();
    auto video = net().createRewarded("v");
    video->load();
    frames(1);
    banner->hide();
    banner->show();
    video->show();
    frames(4);
    // Calls and events share one list in the order they happen: "show rewarded" is the call and
    // "opening rewarded" the event after it. Loads answer in the order they were asked for. A
    // banner appearing by itself after loading adds no "show" line; the one here comes from the
    // explicit call.
    EXPECT_EQ(trace.adsOps(),
              (std::vector<std::string>{"create banner", "load banner", "create rewarded", "load rewarded",
                                        "loaded banner", "loaded rewarded", "hide banner", "show banner",
                                        "show rewarded", "opening rewarded", "earnedReward rewarded",
                                        "closed rewarded"}));
    for (const TraceLine& l : trace.lines)
        if (l.event == "ads") {
            EXPECT_FALSE(l.str("unit").empty());
        }
}

TEST_F(Ads, BadSettingsAreLoggedAndKeepTheOldValue) {
    configure(R"({"fill": 0.25, "latency": 4, "viewer": "close"})");
    // A copy, taken before the bad settings go in, so that it can be compared with what the
    // network holds afterwards.
    const SimSettings before = sim().settings();
    LogCapture log;
    configure(R"({"fill": "sometimes", "latency": -1, "viewer": "sleep", "watchFrames": 0, "colour": 1})");
    EXPECT_EQ(sim().settings().fill, before.fill);
    EXPECT_EQ(sim().settings().latency, before.latency);
    EXPECT_EQ(sim().settings().viewer, before.viewer);
    EXPECT_EQ(sim().settings().watchFrames, before.watchFrames);
    // One message per rejected entry: an unknown fill word, a negative latency, an unknown viewer,
    // zero watch frames and an unknown key.
    EXPECT_EQ(log.count("ads settings"), 5);
    net().configure(nlohmann::json::array());
    EXPECT_TRUE(log.contains("expected an object"));
}

TEST_F(Ads, ScriptCommandsPutAdsUpWithoutTheGame) {
    // The script call returns an error text, and an empty one means success. This script puts up
    // two banners and an interstitial, hence three ads on screen two frames later.
    EXPECT_EQ(platform->applyAdsScript(nlohmann::json::parse(
                  R"({"latency": 1, "watchFrames": 40, "banner": ["top-left", {"position": "bottom",
                      "size": "medium"}], "show": "interstitial"})")),
              "");
    frames(1);  // loaded; the interstitial shows itself
    frames(1);  // opening
    ASSERT_EQ(net().onScreen().size(), 3u);
    EXPECT_TRUE(net().fullScreenAdShowing());
    EXPECT_EQ(platform->applyAdsScript(nlohmann::json::parse(R"({"close": true})")), "");
    frames(1);
    EXPECT_FALSE(net().fullScreenAdShowing());
    // An unknown position or format must come back as an error text instead of passing silently.
    EXPECT_NE(platform->applyAdsScript(nlohmann::json::parse(R"({"banner": "middle"})")), "");
    EXPECT_NE(platform->applyAdsScript(nlohmann::json::parse(R"({"show": "popup"})")), "");
}

TEST(PlatformSettings, TheSettingsFileConfiguresTheSimulationAndTheLives) {
    logging::setEcho(false);
    // The process id in the name keeps test runs at the same time from sharing a file.
    const auto path =
        std::filesystem::temp_directory_path() / ("glb_platform_settings_" + std::to_string(::getpid()) + ".json");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before load reads it.
    std::ofstream(path) << R"({"ads": {"interstitialId": "x", "appOpenId": "open-1",
                                       "simulation": {"fill": "never", "latency": 12, "viewer": "close"}},
                             "lives": {"maxLives": 3, "minutesPerLife": 2.5}})";
    // The platform layer reads the settings the app loaded (and merged with the user's file).
    AppConfig config;
    // Starts before the load, so the empty-log check below covers both reading the file and
    // building the platform.
    LogCapture log;
    ASSERT_TRUE(settings::load(path.string()));
    auto system = makePlatformSystem(config);
    auto& p = static_cast<PlatformSystem&>(*system);
    const auto& sim = static_cast<SimulatedAdNetwork&>(p.ads()).settings();
    EXPECT_EQ(sim.fill, 0.f);
    EXPECT_EQ(sim.latency, 12);
    EXPECT_EQ(sim.viewer, Viewer::Close);
    EXPECT_EQ(p.ads().appOpenUnit(), "open-1");
    EXPECT_EQ(LivesCounter::defaults().maxLives, 3);
    EXPECT_EQ(LivesCounter::defaults().minutesPerLife, 2.5f);
    EXPECT_EQ(LivesCounter().maxLives, 3);
    EXPECT_TRUE(log.lines().empty()) << "the game's own ad keys are not the simulation's business";

    std::ofstream(path) << R"({"lives": {"maxLives": -2, "minutesPerLife": "ten"}})";
    ASSERT_TRUE(settings::load(path.string()));
    // The returned system is dropped at once. What counts is the side effect on the lives
    // defaults: both values are refused, with one message each, and 3 and 2.5 stay.
    makePlatformSystem(config);
    EXPECT_EQ(log.count("lives."), 2);
    EXPECT_EQ(LivesCounter::defaults().maxLives, 3) << "bad values keep what was there";
    // The defaults, the loaded settings and the log echo are shared by the whole process, so they
    // are put back for the tests that follow.
    LivesCounter::setDefaults({});
    settings::loadText("{}");
    std::filesystem::remove(path);
    logging::setEcho(true);
}

}  // namespace
}  // namespace glb::test
