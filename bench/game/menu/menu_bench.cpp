// The menu screens in a headless frame with the UI layer laid out: the hub's
// menu panels with three flight pages of level buttons, the swipe pages, the
// scrolled strip and the settings panel ("MainMenu"), and the third level
// list with its 20 lock overlays ("LevelsMenu"), against an empty scene. The
// scenes are the small menu files the tests use.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/content/content.h"
#include "engine/core/core.h"
#include "engine/profile/profile.h"
#include "engine/ui/module.h"
#include "game/frontend/menu_hub.h"
#include "game/module.h"
#include "platform/module.h"

namespace glb {
namespace {

const std::string kMenus = std::string(GLB_SOURCE_DIR) + "/tests/game/menu/fixtures/menus";

void BM_MenuFrame(benchmark::State& state) {
    logging::setEcho(false);
    static bool registered = false;
    if (!registered) {
        registered = true;
        registerUiTypes();
        registerPlatformTypes();
        registerGameTypes();
    }
    std::unique_ptr<Profile> profile = Profile::open(":memory:");
    Profile::setCurrent(profile.get());
    Engine engine;
    AppConfig config;
    config.headless = true;
    config.render = RenderBackend::None;
    engine.addSubsystem(makeUiSystem(config));
    const int which = static_cast<int>(state.range(0));
    const char* scene = which == 1 ? "MainMenu" : which == 2 ? "LevelsMenu" : nullptr;
    if (scene) {
        engine.scenes().setSource(std::make_shared<FileSceneSource>(kMenus));
        engine.scenes().setBuild(readBuild(kMenus));
        engine.scenes().load(scene);
    } else {
        auto source = std::make_shared<CodeSceneSource>();
        source->add("Empty", [](Scene&) {});
        engine.scenes().setSource(source);
        engine.scenes().setBuild({"Empty"});
        engine.scenes().load("Empty");
    }
    engine.runFrames(2);
    for (auto _ : state) engine.runFrame();
    state.SetLabel(scene ? scene : "empty scene");
    Profile::setCurrent(nullptr);
}
BENCHMARK(BM_MenuFrame)->Arg(0)->Arg(1)->Arg(2);

// Laying the three flight pages out, as the hub does when it starts.
void BM_FlightPagesLayout(benchmark::State& state) {
    logging::setEcho(false);
    std::unique_ptr<Profile> profile = Profile::open(":memory:");
    Profile::setCurrent(profile.get());
    profile->setInt("levels0", 12);
    Engine engine;
    HubPanels* gm = nullptr;
    auto source = std::make_shared<CodeSceneSource>();
    source->add("MainMenu", [&gm](Scene& s) {
        gm = s.createObject("GuiManagers").addComponent<HubPanels>();
        Ref<SceneObject>* pages[] = {&gm->flightPage1, &gm->flightPage2, &gm->flightPage3};
        for (int p = 0; p < 3; ++p) {
            SceneObject& page = s.createObject("Page" + std::to_string(p));
            for (int i = 0; i < 5; ++i) {
                SceneObject& b = s.createObject("Level", &page);
                b.addComponent<Button>();
                for (const char* c : {"Lock", "Label", "Marker"}) s.createObject(c, &b);
            }
            pages[p]->reset(&page);
        }
    });
    engine.scenes().setSource(source);
    engine.scenes().setBuild({"MainMenu"});
    engine.scenes().load("MainMenu");
    engine.runFrames(1);
    for (auto _ : state) gm->layOutFlightPages();
    Profile::setCurrent(nullptr);
}
BENCHMARK(BM_FlightPagesLayout);

}  // namespace
}  // namespace glb
