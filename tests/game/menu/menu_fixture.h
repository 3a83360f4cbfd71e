// The game fixture for the menu screens: the device services in the frame
// (a simulated ad network that answers in two frames), a live ads manager
// with the three banners the start-up fills, a sound player that records its
// clicks, and a record of the addresses opened and of quit requests.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/recorder.h"
#include "engine/core/screen.h"
#include "engine/core/trace.h"
#include "engine/input/input.h"
#include "engine/input/module.h"
#include "engine/service/settings.h"
#include "engine/ui/module.h"
#include "engine/ui/widgets.h"
#include "game/ads/ads_manager.h"
#include "game/core/keys.h"
#include "game/core/prefs.h"
#include "game/core/shared.h"
#include "game/core/sound_player.h"
#include "game/frontend/levels_lists.h"
#include "platform/ads/sim_network.h"
#include "platform/module.h"
#include "platform/platform_system.h"
#include "tests/game/core/fixture.h"

namespace glb::test {

inline constexpr int kAdLatency = 2;

class MenuTest : public GameTest {
protected:
    MenuTest() {
        static bool registered = false;
        if (!registered) {
            registered = true;
            registerUiTypes();
            registerPlatformTypes();
        }
        AppConfig config;
        config.headless = true;
        config.render = RenderBackend::None;
        Screen::setSize(config.width, config.height);
        Input::reset();
        engine.addSubsystem(makeInputSystem(config));
        engine.addSubsystem(makeUiSystem(config));
        platform = &engine.addSubsystem(std::make_unique<PlatformSystem>(config));
        net().configure({{"fill", "always"}, {"latency", kAdLatency}, {"viewer", "watch"}, {"watchFrames", 5},
                         {"closeFrames", 3}});
        settings::loadText(R"({"store": {"rate": "https://store.example/this-game",
                                          "privacy": "https://store.example/privacy",
                                          "developer": "https://store.example/developer"}})");
        trace::setSink([this](std::string_view event, const TraceFields& fields) {
            if (event != "url" && event != "quit") return;
            std::string what(event);
            for (const TraceField& f : fields)
                if (f.key == "url") what += " " + std::get<std::string>(f.value);
            outside.push_back(what);
        });
        LevelPageScroller::position = 0;  // a static of the run
    }
    ~MenuTest() override {
        trace::setSink({});
        settings::loadText("{}");
        Input::reset();
    }

    ads::SimulatedAdNetwork& net() { return static_cast<ads::SimulatedAdNetwork&>(platform->ads()); }

    // A live ads manager with the banners and full-screen ads of the start-up,
    // loaded. Call before entering the scene under test.
    AdController& adsManager() {
        SceneObject& o = engine.persistentScene().createObject("AdsManager");
        AdController* m = o.addComponent<AdController>();
        m->interstitialId = "inter-unit";
        m->rewardedId = "rewarded-unit";
        m->bannerId = "banner-unit";
        m->initBanner(AdController::Slot::Medium);
        m->initBanner(AdController::Slot::TopCentre);
        m->initBanner(AdController::Slot::TopLeft);
        m->initInterstitial();
        m->initRewardedVideo();
        frames(kAdLatency + 1);
        return *m;
    }

    // A sound player whose click is the clip "click".
    void soundPlayer() {
        SceneObject& o = engine.persistentScene().createObject("SoundPlayer");
        AudioSource* src = o.addComponent<AudioSource>();
        src->playOnAwake = false;
        SoundPlayer* p = o.addComponent<SoundPlayer>();
        p->clickClip.ptr = AudioClip::fromSamples("click", 22050, 1, std::vector<int16_t>(2205, 1000));
        p->menuMusic.reset(src);
        p->gameplayLoop.reset(src);
    }
    int clicks() { return AudioRecorder::count("oneShot", "click"); }

    // Which of the start-up's banners are on screen: the top-left, top-centre
    // and medium ones, as "TL", "TC", "M".
    std::string banners() {
        std::string out;
        bool tl = false, tc = false, m = false;
        for (const ads::OnScreenAd& a : net().onScreen()) {
            if (a.format != ads::AdFormat::Banner) continue;
            if (a.size == ads::BannerSize::MediumRectangle) m = true;
            else if (a.position == ads::AdPosition::TopLeft) tl = true;
            else if (a.position == ads::AdPosition::Top) tc = true;
        }
        if (tl) out += "TL ";
        if (tc) out += "TC ";
        if (m) out += "M ";
        return out;
    }
    bool fullScreenShowing() { return net().fullScreenAdShowing(); }
    // Whether a full-screen ad opened within the next few frames.
    bool fullScreenOpens(int within = 3) {
        for (int i = 0; i < within; ++i) {
            if (fullScreenShowing()) return true;
            frames(1);
        }
        return fullScreenShowing();
    }

    // Objects for the scene under test.
    static SceneObject& panel(Scene& s, const std::string& name, SceneObject* parent = nullptr, bool active = true) {
        SceneObject& o = s.createObject(name, parent);
        o.setActive(active);
        return o;
    }
    static Ref<SceneObject> ref(SceneObject& o) { return Ref<SceneObject>(&o); }

    PlatformSystem* platform = nullptr;
    std::vector<std::string> outside;  // "url ADDRESS", "quit"
};

}  // namespace glb::test
