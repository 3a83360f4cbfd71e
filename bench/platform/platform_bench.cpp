// Costs of the device services per frame: the ad simulation and its overlay,
// the lives texts the displays poll, the spline follower, and a web GET round
// trip on the loopback interface.
#include <benchmark/benchmark.h>

#include <optional>
#include <thread>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/input/module.h"
#include "engine/profile/profile.h"
#include "engine/ui/module.h"
#include "platform/device/url.h"
#include "platform/device/web.h"
#include "platform/lives/lives.h"
#include "platform/module.h"
#include "platform/platform_system.h"
#include "platform/spline/spline_follower.h"

namespace glb {
namespace {

// One headless frame of an engine whose only content is the ad overlay:
// seven banners, optionally with an interstitial over them.
void BM_FrameWithAds(benchmark::State& state) {
    logging::setEcho(false);
    Screen::setSize(1280, 720);
    registerPlatformTypes();
    auto profile = Profile::open(":memory:");
    Profile::setCurrent(profile.get());
    {
        Engine engine;
        AppConfig config;
        config.headless = true;
        config.render = RenderBackend::None;
        registerUiTypes();
        engine.addSubsystem(makeInputSystem(config));
        engine.addSubsystem(makeUiSystem(config));
        auto& p = engine.addSubsystem(std::make_unique<PlatformSystem>(config));
        if (state.range(0) > 0) {
            p.applyAdsScript(nlohmann::json::parse(R"({"latency": 1, "watchFrames": 100000000,
                "banner": ["top-left", "top", "top-right", "bottom-left", "bottom", "bottom-right",
                           {"position": "bottom-left", "size": "medium"}]})"));
            if (state.range(0) > 1) p.applyAdsScript(nlohmann::json::parse(R"({"show": "interstitial"})"));
        }
        engine.runFrames(3);
        for (auto _ : state) engine.runFrame();
    }
    Profile::setCurrent(nullptr);
}
BENCHMARK(BM_FrameWithAds)->Arg(0)->Arg(1)->Arg(2)->ArgNames({"ads"});

// What the lives displays ask every frame: the count and the time to the next life.
void BM_LivesTexts(benchmark::State& state) {
    logging::setEcho(false);
    registerPlatformTypes();
    auto profile = Profile::open(":memory:");
    Profile::setCurrent(profile.get());
    {
        Engine engine;
        LivesCounter* c = engine.activeScene().createObject("Lives").addComponent<LivesCounter>();
        c->consumeLife();
        for (auto _ : state) {
            benchmark::DoNotOptimize(c->livesText());
            benchmark::DoNotOptimize(c->timeToNextLifeText());
        }
    }
    Profile::setCurrent(nullptr);
}
BENCHMARK(BM_LivesTexts);

void BM_SplineAdvance(benchmark::State& state) {
    logging::setEcho(false);
    registerPlatformTypes();
    Engine engine;
    SplineFollower* f = engine.activeScene().createObject("Plane").addComponent<SplineFollower>();
    for (int i = 0; i < state.range(0); ++i) {
        float a = static_cast<float>(i) * 6.2831853f / static_cast<float>(state.range(0));
        f->points.push_back({std::cos(a) * 200.f, 20.f + std::sin(3 * a) * 10.f, std::sin(a) * 200.f});
    }
    f->rebuild();
    for (auto _ : state) f->advance(1.f / 60.f);
}
BENCHMARK(BM_SplineAdvance)->Arg(8)->Arg(64)->ArgNames({"points"});

void BM_PercentEncodeName(benchmark::State& state) {
    const std::string name = "Top pilot|no/1 ";
    for (auto _ : state) benchmark::DoNotOptimize(percentEncodeSegment(name));
}
BENCHMARK(BM_PercentEncodeName);

// From get() to the callback on the "main thread", polling deliver() as frames would.
void BM_WebGetLoopback(benchmark::State& state) {
    logging::setEcho(false);
    httplib::Server server;
    server.Get("/board", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("name1|300\nname2|200\n", "text/plain");
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread t([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::yield();
    const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/board";
    WebClient client;
    for (auto _ : state) {
        std::optional<std::string> answer;
        client.get(url, [&](const std::string& text) { answer = text; });
        while (!answer) {
            client.deliver();
            std::this_thread::yield();
        }
    }
    client.shutdown();
    server.stop();
    t.join();
}
BENCHMARK(BM_WebGetLoopback)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace glb
