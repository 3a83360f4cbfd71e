// The game fixture with the device services in the frame: a PlatformSystem
// whose simulated network answers in a few frames, deployment settings with
// the ad-unit ids, a fresh ads start-up, and a lives counter on a clock the
// test moves.
#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/service/settings.h"
#include "engine/ui/module.h"
#include "game/ads/ads_manager.h"
#include "game/ads/ads_startup.h"
#include "game/core/keys.h"
#include "game/core/prefs.h"
#include "platform/ads/app_open.h"
#include "platform/ads/sim_network.h"
#include "platform/lives/lives.h"
#include "platform/module.h"
#include "platform/platform_system.h"
#include "tests/game/core/fixture.h"

namespace glb::test {

// Frames of the simulated network in these tests.
inline constexpr int kLatency = 2;
inline constexpr int kWatchFrames = 5;

// Writes down the first frame at whose end "completNext" read 10 (the frame an
// earned reward was routed in).
class ReturnWatch : public Behaviour {
public:
    int64_t frame = -1;
    void onLateFrame() override {
        if (frame < 0 && prefs::get(keys::completNext) == 10) frame = Engine::get().frame();
    }
};

class AdsTest : public GameTest {
protected:
    AdsTest() {
        static bool registered = false;
        if (!registered) {
            registered = true;
            registerPlatformTypes();
            registerUiTypes();
        }
        AppConfig config;
        config.headless = true;
        config.render = RenderBackend::None;
        platform = &engine.addSubsystem(std::make_unique<PlatformSystem>(config));
        configureAds({{"fill", "always"}, {"latency", kLatency}, {"viewer", "watch"}, {"watchFrames", kWatchFrames},
                      {"closeFrames", 3}});
        settings::loadText(R"({"ads": {"interstitialId": "inter-unit", "rewardedId": "rewarded-unit",
                                        "bannerId": "banner-unit"}})");
        AdStartup::firstStartup = true;
        LivesCounter::setDefaultClock([this] { return clock; });
    }
    ~AdsTest() override {
        LivesCounter::setDefaultClock({});
        settings::loadText("{}");
    }

    ads::SimulatedAdNetwork& net() { return static_cast<ads::SimulatedAdNetwork&>(platform->ads()); }
    void configureAds(const nlohmann::json& j) { net().configure(j); }

    // "splash" with the manager and the start-up, entered.
    void startUp() {
        sceneFor("splash", [](Scene& s) {
            s.createObject("AdsManager").addComponent<AdController>();
            s.createObject("adInitialize").addComponent<AdStartup>();
        });
        enter("splash");
    }
    AdController& ads() { return AdController::instance(); }

    // A lives counter kept across scenes, holding `n` lives.
    LivesCounter& livesCounter(int n, int max = 5) {
        SceneObject& o = engine.persistentScene().createObject("Lives");
        LivesCounter* c = o.addComponent<LivesCounter>();
        c->maxLives = max;
        profile->setInt(LivesCounter::kLivesKey, n);
        return *c;
    }

    ReturnWatch& returnWatch() {
        if (!returnWatch_)
            returnWatch_ = engine.persistentScene().createObject("ReturnWatch").addComponent<ReturnWatch>();
        return *returnWatch_;
    }

    // The full-screen ad on screen, if any.
    const ads::OnScreenAd* fullScreen() {
        screen_ = net().onScreen();
        for (const ads::OnScreenAd& a : screen_)
            if (a.format != ads::AdFormat::Banner) return &a;
        return nullptr;
    }
    // Positions of the banners on screen.
    std::vector<ads::AdPosition> bannersOnScreen() {
        std::vector<ads::AdPosition> out;
        for (const ads::OnScreenAd& a : net().onScreen())
            if (a.format == ads::AdFormat::Banner) out.push_back(a.position);
        return out;
    }

    int64_t clock = 1'000'000;
    PlatformSystem* platform = nullptr;

private:
    ReturnWatch* returnWatch_ = nullptr;
    std::vector<ads::OnScreenAd> screen_;
};

}  // namespace glb::test
