/*
 * Sets up the main menu in code and gives the tests ways to drive and observe it. The constructor
 * registers the component types, adds a headless platform with a simulated ad network, and puts a
 * sound player and an ads manager in the persistent scene, where they outlive scene changes.
 * enterHub() then builds and enters "MainMenu", leaving pointers to its objects in `hub`, so tests
 * call it before they touch those. The remaining helpers read results back from the ad network and
 * the audio recorder, or run an action inside a frame.
 */
#include "tests/game/hub/hub_fixture.h"

#include <nlohmann/json.hpp>

#include "engine/audio/audio_source.h"
#include "engine/audio/recorder.h"
#include "game/core/prefs.h"
#include "game/core/sound_player.h"
#include "engine/render/module.h"
#include "engine/ui/module.h"
#include "platform/module.h"
#include "platform/spline/spline_follower.h"

namespace glb::test {

namespace {

// A tenth of a second of mono sound: 2205 samples at 22050 Hz. The name matters more than the
// samples, since the recorder counts plays by it.
std::shared_ptr<AudioClip> tone(const std::string& name) {
    return AudioClip::fromSamples(name, 22050, 1, std::vector<int16_t>(2205, 1000));
}

void addSoundPlayer(Scene& s) {
    SceneObject& o = s.createObject("SoundPlayer");
    o.addComponent<AudioSource>()->playOnAwake = false;
    AudioSource* menu = s.createObject("menumusic", &o).addComponent<AudioSource>();
    AudioSource* game = s.createObject("gameplay", &o).addComponent<AudioSource>();
    SoundPlayer* p = o.addComponent<SoundPlayer>();
    p->menuMusic.reset(menu);
    p->gameplayLoop.reset(game);
    // These two names are the ones clicks() and browseSounds() look for; change them together.
    p->clickClip.ptr = tone("click");
    p->vehicleSwitchClip.ptr = tone("next");
}

SceneObject& panel(Scene& s, const std::string& name, SceneObject* parent = nullptr, bool active = true) {
    SceneObject& o = s.createObject(name, parent);
    o.setActive(active);
    return o;
}

// `n` children of `parent`, kept in `out` and in the list field `field`.
void row(Scene& s, SceneObject& parent, const std::string& name, int n, std::vector<SceneObject*>& out,
         hub::ObjectList& field, bool active = true) {
    for (int i = 0; i < n; ++i) {
        SceneObject& o = panel(s, name + std::to_string(i), &parent, active);
        out.push_back(&o);
        // Both lists grow in step, so index i means the same object to the test and to the
        // component.
        field.emplace_back(&o);
    }
}

}  // namespace

// Valid after enterHub(), for i from 0 to kLevelButtons - 1. activeSelf() reads the overlay's own
// switch, so the answer does not depend on whether the hub panel above it is showing.
bool Hub::levelOpen(int i) const {
    const Button* b = levelButtons[static_cast<std::size_t>(i)]->getComponent<Button>();
    return b->interactable && !lockOverlays[static_cast<std::size_t>(i)]->activeSelf();
}

HubTest::HubTest() {
    // The fixture is constructed anew for each test, but the type registry is shared by the whole
    // process, so registration runs once.
    static bool registered = false;
    if (!registered) {
        registered = true;
        // Before any test adds a widget or a renderer from code, so that they
        // keep their scene-file names.
        registerUiTypes();
        registerRenderTypes();
        registerPlatformTypes();
    }
    AppConfig config;
    config.headless = true;
    config.render = RenderBackend::None;
    platform = &engine.addSubsystem(std::make_unique<PlatformSystem>(config));
    // The network is configured before the manager's init calls below, so their requests already
    // meet these settings.
    net().configure({{"fill", "always"}, {"latency", 1}, {"viewer", "watch"}, {"watchFrames", 5}});

    Scene& keep = engine.persistentScene();
    addSoundPlayer(keep);
    AdController* manager = keep.createObject("AdsManager").addComponent<AdController>();
    manager->bannerId = "banner-unit";
    manager->rewardedId = "rewarded-unit";
    manager->interstitialId = "inter-unit";
    manager->initBanner(AdController::Slot::TopLeft);
    manager->initBanner(AdController::Slot::TopRight);
    manager->initBanner(AdController::Slot::TopCentre);
    manager->initBanner(AdController::Slot::BottomLeft);
    manager->initBanner(AdController::Slot::BottomRight);
    manager->initBanner(AdController::Slot::BottomCentre);
    manager->initBanner(AdController::Slot::Medium);
    manager->initInterstitial();
    manager->initRewardedVideo();
    prefs::set(keys::soundslider, 1.f);
    // Clears whatever earlier tests recorded, so that the sound counts start from zero.
    AudioRecorder::clear();
}

HubTest::~HubTest() = default;

void HubTest::enterHub(bool withPlanes) {
    sceneFor("MainMenu", [this, withPlanes](Scene& s) {
        // The lists below are appended to, so a second build without this reset would keep
        // pointers into the previous scene at the front, and every index would be off.
        hub = Hub{};
        SceneObject& canvas = panel(s, "Canvas");
        SceneObject& cam = s.createObject("ShowroomCamera");
        cam.transform().setPosition({0, 2, -8});
        SceneObject& display = s.createObject("Display");
        display.transform().setPosition({3, 0.5f, 4});
        hub.display = &display;
        // The camera's fields are filled before it is added, as the scene loader does.
        auto c = std::make_unique<ShowroomCamera>();
        ShowroomCamera& cc = *c;
        for (int i = 0; i < 5; ++i) {
            // Only panel 4, the one that holds the showroom, starts active. The level list hangs
            // under panel 1 and starts hidden with it.
            SceneObject& p = panel(s, "Hub" + std::to_string(i), &canvas, i == 4);
            hub.hubPanels.push_back(&p);
            cc.hubPanels.emplace_back(&p);
        }
        hub.backdrop = &panel(s, "Backdrop", &canvas, false);
        cc.backdrop.reset(hub.backdrop);
        hub.modePanel = &panel(s, "Modes", &canvas, false);
        cc.modePanel.reset(hub.modePanel);
        SceneObject& levels = panel(s, "Levels", hub.hubPanels[1]);
        SceneObject& locks = panel(s, "Locks", hub.hubPanels[1]);
        cc.levelsPanel.reset(&levels);
        cc.levelLockedPanel.reset(&locks);
        // Taken when the scene is built, so a test must set modeLevels before it calls enterHub().
        cc.modeLevels = modeLevels;
        // Looked up by its registered name; when no such type is registered the buttons simply go
        // without the highlight.
        const TypeInfo* highlight = Registry::global().find("maxirotation");
        for (int i = 0; i < kLevelButtons; ++i) {
            SceneObject& b = panel(s, "Level" + std::to_string(i + 1), &levels);
            // Buttons start locked, so a level that levelOpen() reports as open was unlocked by
            // the camera and not by this set-up.
            b.addComponent<Button>()->interactable = false;
            if (highlight) b.addComponent(*highlight)->setEnabled(false);
            hub.levelButtons.push_back(&b);
            // Overlay i belongs to button i by position alone, as the two sit under different
            // parents.
            hub.lockOverlays.push_back(&panel(s, "Lock" + std::to_string(i + 1), &locks));
        }
        cc.target.emplace_back(&display);
        SceneObject& showroom = panel(s, "Showroom", hub.hubPanels[4]);
        // There is one buy button fewer than there are vehicles, while every vehicle has a select
        // button, so the last select index is out of range for hub.buy.
        row(s, showroom, "Buy", ShowroomCamera::kVehicles - 1, hub.buy, cc.buyButtons);
        row(s, showroom, "Select", ShowroomCamera::kVehicles, hub.select, cc.selectButtons);
        hub.buyPanel = &panel(s, "NoCash", &canvas, false);
        cc.notEnoughCashPanel.reset(hub.buyPanel);
        hub.fireworks = &panel(s, "Fireworks", nullptr, false);
        cc.fireworks.reset(hub.fireworks);
        cc.attachTo(cam, Registry::global().of<ShowroomCamera>());
        // Moving the unique_ptr hands over ownership without moving the component, so the fields
        // filled through `cc` are those of the attached camera.
        hub.camera = static_cast<ShowroomCamera*>(cam.attach(std::move(c)));

        // Without the plane panel, hub.planes and the plane lists stay null or empty; tests of
        // that part need withPlanes.
        if (!withPlanes) return;
        SceneObject& start = panel(s, "LevelStart", &canvas);
        // Filled first and attached last, for the same reason as the camera.
        auto p = std::make_unique<PlanePanel>();
        PlanePanel& ps = *p;
        SceneObject& models = panel(s, "Planes", nullptr);
        for (int i = 0; i < PlanePanel::kBigPlanes; ++i) {
            SceneObject& m = panel(s, "Big" + std::to_string(i), &models);
            m.addComponent<SplineFollower>()->setEnabled(false);
            hub.bigModels.push_back(&m);
            ps.bigPlaneModels.emplace_back(&m);
        }
        for (int i = 0; i < PlanePanel::kSmallPlanes; ++i) {
            SceneObject& m = panel(s, "Small" + std::to_string(i), &models);
            m.addComponent<SplineFollower>()->setEnabled(false);
            hub.smallModels.push_back(&m);
            ps.smallPlaneModels.emplace_back(&m);
        }
        // Select rows start hidden while buy and trial rows start visible, so a visible select
        // button is the panel's doing. The row lengths differ too: big trials are one short of the
        // big planes and small buys one over the small planes, so don't share an index bound
        // between them.
        row(s, start, "BigSelect", PlanePanel::kBigPlanes, hub.bigSelect, ps.bigSelectButtons, false);
        row(s, start, "BigBuy", PlanePanel::kBigPlanes, hub.bigBuy, ps.bigBuyButtons);
        row(s, start, "BigTrial", PlanePanel::kBigPlanes - 1, hub.bigTrial, ps.bigTrialButtons);
        row(s, start, "SmallSelect", PlanePanel::kSmallPlanes, hub.smallSelect, ps.smallSelectButtons, false);
        row(s, start, "SmallBuy", PlanePanel::kSmallPlanes + 1, hub.smallBuy, ps.smallBuyButtons);
        row(s, start, "SmallTrial", PlanePanel::kSmallPlanes, hub.smallTrial, ps.smallTrialButtons);
        hub.planeBuyPanel = &panel(s, "PlaneNoCash", &start, false);
        ps.notEnoughCashPanel.reset(hub.planeBuyPanel);
        hub.loadingPanel = &panel(s, "Loading", &canvas, false);
        ps.loadingPanel.reset(hub.loadingPanel);
        ps.attachTo(start, Registry::global().of<PlanePanel>());
        hub.planes = static_cast<PlanePanel*>(start.attach(std::move(p)));
    });
    enter("MainMenu");
}

// Being a set, the result compares directly with the expected names in any order, but two banners
// in one position show up as one entry.
std::set<std::string> HubTest::bannersUp() {
    std::set<std::string> out;
    for (const ads::OnScreenAd& a : net().onScreen()) {
        if (a.format != ads::AdFormat::Banner) continue;
        // Size is tested before position, so a medium rectangle is reported as "M" wherever it is
        // placed and never as an edge banner.
        if (a.size == ads::BannerSize::MediumRectangle) {
            out.insert("M");
            continue;
        }
        switch (a.position) {
            case ads::AdPosition::TopLeft: out.insert("TL"); break;
            case ads::AdPosition::Top: out.insert("T"); break;
            case ads::AdPosition::TopRight: out.insert("TR"); break;
            case ads::AdPosition::BottomLeft: out.insert("BL"); break;
            case ads::AdPosition::Bottom: out.insert("B"); break;
            case ads::AdPosition::BottomRight: out.insert("BR"); break;
            // Any other position comes out as "?", which makes a comparison fail visibly instead
            // of dropping the banner.
            default: out.insert("?"); break;
        }
    }
    return out;
}

// Covers the same seven slots that the constructor initialises; a new slot has to be added there,
// here and in hideAllBanners().
void HubTest::showAllBanners() {
    AdController& a = ads();
    a.showBanner(AdController::Slot::TopLeft);
    a.showBanner(AdController::Slot::TopRight);
    a.showBanner(AdController::Slot::TopCentre);
    a.showBanner(AdController::Slot::BottomLeft);
    a.showBanner(AdController::Slot::BottomRight);
    a.showBanner(AdController::Slot::BottomCentre);
    a.showBanner(AdController::Slot::Medium);
}

void HubTest::hideAllBanners() {
    AdController& a = ads();
    a.hideBanner(AdController::Slot::TopLeft);
    a.hideBanner(AdController::Slot::TopRight);
    a.hideBanner(AdController::Slot::TopCentre);
    a.hideBanner(AdController::Slot::BottomLeft);
    a.hideBanner(AdController::Slot::BottomRight);
    a.hideBanner(AdController::Slot::BottomCentre);
    a.hideBanner(AdController::Slot::Medium);
}

// Checks the format alone and stops at the first match, so it does not tell how many such ads are
// up.
bool HubTest::fullScreenAdUp(ads::AdFormat format) {
    for (const ads::OnScreenAd& a : net().onScreen())
        if (a.format == format) return true;
    return false;
}

// Both counts run from the last AudioRecorder::clear(), which is in the constructor;
// freshProfile() does not reset them, so tables of cases should compare differences.
int HubTest::clicks() { return AudioRecorder::count("oneShot", "click"); }
int HubTest::browseSounds() { return AudioRecorder::count("oneShot", "next"); }

void HubTest::freshProfile() {
    std::unique_ptr<Profile> p = Profile::open(":memory:");
    // The new profile becomes current before the move below destroys the old one, so the current
    // pointer never refers to a dead profile.
    Profile::setCurrent(p.get());
    profile = std::move(p);
    // An empty profile has lost the volume set in the constructor, so it is set again.
    prefs::set(keys::soundslider, 1.f);
}

void HubTest::press(std::function<void()> op) {
    // The action is queued for the next frame and frames(1) then runs exactly that frame, so its
    // effects are there to check when press() returns.
    doAt(engine.frame() + 1, std::move(op));
    frames(1);
}

}  // namespace glb::test
