// The main menu's hub components in a headless frame: the showroom camera
// (its button rows, the unlock keys and the mode level list of 20 levels),
// the plane panel's ownership refresh, five livery components and the plane
// statistic bars, against the same frame with no hub.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/profile/profile.h"
#include "engine/render/renderer.h"
#include "engine/ui/widgets.h"
#include "game/core/prefs.h"
#include "game/frontend/hub_camera.h"
#include "game/frontend/livery_textures.h"
#include "game/frontend/plane_selection.h"
#include "game/frontend/showroom_stats.h"
#include "game/module.h"

namespace glb {
namespace {

// Makes n bare children of the parent, numbered from 0, and returns references in that same order,
// so entry i is the object whose name ends in i.
hub::ObjectList row(Scene& s, SceneObject& parent, const std::string& name, int n) {
    hub::ObjectList out;
    for (int i = 0; i < n; ++i) out.emplace_back(&s.createObject(name + std::to_string(i), &parent));
    return out;
}

void buildHub(Scene& s) {
    SceneObject& canvas = s.createObject("Canvas");
    ShowroomCamera* cam = s.createObject("ShowroomCamera").addComponent<ShowroomCamera>();
    // Filled first because the level and lock lists below are parented to entry 1 of this row.
    // With fewer than two panels that index would run past the end.
    cam->hubPanels = row(s, canvas, "Hub", 5);
    cam->backdrop.reset(&s.createObject("Backdrop", &canvas));
    cam->modePanel.reset(&s.createObject("Modes", &canvas));
    SceneObject& levels = s.createObject("Levels", cam->hubPanels[1].get());
    SceneObject& locks = s.createObject("Locks", cam->hubPanels[1].get());
    // Levels and locks are made in pairs, so child i of one list matches child i of the other. The
    // level entries carry a Button, while the locks are plain objects.
    for (int i = 0; i < 20; ++i) {
        s.createObject("Level" + std::to_string(i), &levels).addComponent<Button>();
        s.createObject("Lock" + std::to_string(i), &locks);
    }
    cam->levelsPanel.reset(&levels);
    cam->levelLockedPanel.reset(&locks);
    cam->target.emplace_back(&s.createObject("Display"));
    // The rows differ in length, here and in the plane panel below: Select19 has no Buy19, and
    // there are 11 big models but 10 trial buttons. An index that fits one list need not fit its
    // neighbour.
    cam->buyButtons = row(s, canvas, "Buy", 19);
    cam->selectButtons = row(s, canvas, "Select", 20);
    cam->notEnoughCashPanel.reset(&s.createObject("NoCash", &canvas));
    cam->fireworks.reset(&s.createObject("Fireworks"));

    PlanePanel* p = s.createObject("PlanePanel", &canvas).addComponent<PlanePanel>();
    SceneObject& panel = p->object();
    p->bigPlaneModels = row(s, panel, "Big", 11);
    p->smallPlaneModels = row(s, panel, "Small", 8);
    p->bigSelectButtons = row(s, panel, "BigGo", 11);
    p->bigBuyButtons = row(s, panel, "BigBuy", 11);
    p->bigTrialButtons = row(s, panel, "BigTry", 10);
    p->smallSelectButtons = row(s, panel, "SmallGo", 8);
    p->smallBuyButtons = row(s, panel, "SmallBuy", 9);
    p->smallTrialButtons = row(s, panel, "SmallTry", 8);
    // Both components refer to the same panel object, so this line has to come after the camera's
    // reference is set.
    p->notEnoughCashPanel = cam->notEnoughCashPanel;
    p->loadingPanel.reset(&s.createObject("Loading", &canvas));

    std::vector<Asset<Texture>> liveries;
    // One texture for each livery the components know, kept at 2x2 so that building them costs
    // little. The same list is then given to all five livery components.
    for (int i = 0; i < LiveryBase::kLiveries; ++i) liveries.push_back({"", Texture::create(2, 2)});
    // A single material fills every slot of every renderer made here, 1 + 4 * 6 = 25 in all, so a
    // change made to it through one slot shows in the others.
    auto material = std::make_shared<Material>();
    auto vehicle = [&](const std::string& name, int slots) {
        MeshRenderer* r = s.createObject(name).addComponent<MeshRenderer>();
        for (int i = 0; i < slots; ++i) r->materials.push_back({"m", material});
        return r;
    };
    // This livery sits on the object that has the renderer. The four below sit on objects of their
    // own and reach a six-slot body through their character reference.
    vehicle("Painted", 1)->object().addComponent<SharedMaterialLivery>()->liveries = liveries;
    for (int n = 0; n < 4; ++n) {
        MeshRenderer* body = vehicle("Body" + std::to_string(n), 6);
        SixMaterialLivery* c = s.createObject("Livery" + std::to_string(n)).addComponent<SixMaterialLivery>();
        c->character.reset(body);
        c->liveries = liveries;
    }
    // The bars join the plane panel on its own object, so switching that object off stops both
    // components together.
    PlaneStatBars* bars = panel.addComponent<PlaneStatBars>();
    for (Ref<Slider>* r : {&bars->comfort, &bars->brakes, &bars->engine, &bars->landinggear})
        r->reset(s.createObject("Bar", &panel).addComponent<Slider>());
}

void BM_HubFrame(benchmark::State& state) {
    logging::setEcho(false);
    registerGameTypes();
    auto profile = Profile::open(":memory:");
    // The profile is made current before the prefs are written, and outlives the engine because it
    // is declared first.
    Profile::setCurrent(profile.get());
    // Marks keys 1, 3, 5, 7 and 9 as owned and leaves the even ones alone, so the hub meets both
    // owned and unowned entries.
    for (int k = 1; k <= 9; k += 2) prefs::setOwned(keys::unlock, k);
    prefs::set(keys::modeselectionz, 1);
    prefs::set(keys::levelsSlot, 1, 6);
    Engine engine;
    auto source = std::make_shared<CodeSceneSource>();
    const bool withHub = state.range(0) != 0;
    source->add("MainMenu", [withHub](Scene& s) {
        if (withHub) buildHub(s);
    });
    engine.scenes().setSource(source);
    engine.scenes().setBuild({"MainMenu"});
    engine.scenes().load("MainMenu");
    // Two frames run untimed, which keeps the components' first-frame work out of the measurement.
    engine.runFrames(2);
    for (auto _ : state) engine.runFrame();
    state.SetLabel(withHub ? "hub" : "empty scene");
}
BENCHMARK(BM_HubFrame)->Arg(0)->Arg(1);

}  // namespace
}  // namespace glb
