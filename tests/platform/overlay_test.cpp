// The overlay as a canvas: a full-screen ad takes every press until its close
// button is pressed; banners let presses through to the game.
#include <nlohmann/json.hpp>

#include "engine/core/screen.h"
#include "engine/input/input.h"
#include "engine/input/module.h"
#include "engine/ui/gui.h"
#include "engine/ui/module.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/widgets.h"
#include "engine/render/camera.h"
#include "engine/render/module.h"
#include "engine/render/render_texture.h"
#include "platform/ads/ad_overlay.h"
#include "platform/joystick/joystick.h"
#include "platform/minimap/minimap.h"
#include "engine/input/virtual_input.h"
#include "tests/platform/platform_fixture.h"

namespace glb::test {
namespace {

// Runs a headless engine with input, UI and platform subsystems and checks who receives a tap when
// ads, game widgets and the immediate-mode GUI overlap. ads() hands a script to the platform,
// frames then carry it out, and tap() sends a press whose receiver shows up in gameClicks or in a
// probe's own counter. The fixture's game button spans the canvas, so a tap that gets past an ad
// is counted wherever it lands. State is read only after frames have run, because scripts and
// injected input take effect there. The last two tests use the same canvas for the joystick and
// the minimap.
class Overlay : public ::testing::Test {
protected:
    Overlay() {
        logging::setEcho(false);
        Input::reset();
        Screen::setSize(1280, 720);
        registerRenderTypes();
        registerUiTypes();
        registerPlatformTypes();
        Profile::setCurrent(profile.get());
        AppConfig config;
        config.headless = true;
        config.render = RenderBackend::None;
        engine.addSubsystem(makeInputSystem(config));
        engine.addSubsystem(makeUiSystem(config));
        platform = &engine.addSubsystem(std::make_unique<PlatformSystem>(config));

        // The game: one button over the whole screen.
        SceneObject& canvas = engine.activeScene().createObject("Canvas");
        canvas.addComponent<Canvas>();
        SceneObject& b = engine.activeScene().createObject("Everywhere", &canvas);
        UiRect* r = b.addComponent<UiRect>();
        r->setAnchors("stretch");
        // Stretch anchors take the size from the parent, and a zero sizeDelta adds nothing to it,
        // so the button is as large as the canvas.
        r->sizeDelta = {0, 0};
        b.addComponent<Image>();
        b.addComponent<Button>()->addListener([this] { ++gameClicks; });
    }
    // The body runs before the members are destroyed, so the current-profile pointer is cleared
    // while the profile it points to still exists.
    ~Overlay() override {
        Profile::setCurrent(nullptr);
        logging::setEcho(true);
    }
    // An empty string means the script was accepted; otherwise the returned text appears in the
    // failure. A failed ASSERT here leaves only this helper, so the test itself would go on.
    void ads(const char* json) { ASSERT_EQ(platform->applyAdsScript(nlohmann::json::parse(json)), ""); }
    void tap(Vec2 at) {
        Input::injectTap(1, at);
        engine.runFrames(2);
    }
    // Gives the first close button in the overlay, or a zero-sized rect when there is none; a
    // caller can tell the two apart by checking that the width is above 0.
    Rect closeButton() {
        for (const ads::OverlayBox& b : platform->overlay())
            if (b.role == ads::OverlayRole::CloseButton) return b.rect;
        return {};
    }

    // Declared before the engine and therefore destroyed after it, so the profile object outlives
    // the subsystems. The platform pointer below does not own anything; the engine does.
    std::unique_ptr<Profile> profile = Profile::open(":memory:");
    Engine engine;
    PlatformSystem* platform = nullptr;
    int gameClicks = 0;
};

TEST_F(Overlay, AFullScreenAdTakesEveryPressUntilItIsClosed) {
    // Only 8 frames run up to the check after the close press, far below the 600 given here, so
    // the ad's disappearance can be put down to the button.
    ads(R"({"latency": 1, "viewer": "watch", "watchFrames": 600, "banner": "top", "show": "interstitial"})");
    engine.runFrames(2);
    ASSERT_TRUE(platform->ads().fullScreenAdShowing());
    SceneObject* root = platform->overlayRoot();
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(root->keptAcrossScenes());

    tap({640, 360});
    // A second place, near the bottom left corner, shows that the ad takes presses over the whole
    // screen and not only at its middle.
    tap({20, 700});
    EXPECT_EQ(gameClicks, 0) << "nothing reaches the game under the ad";
    EXPECT_TRUE(platform->ads().fullScreenAdShowing());

    // The rect is copied before the tap, since closing the ad takes its button away with it.
    const Rect close = closeButton();
    ASSERT_GT(close.width, 0);
    tap(close.center());
    EXPECT_EQ(gameClicks, 0) << "the close press is the ad's";
    EXPECT_FALSE(platform->ads().fullScreenAdShowing());

    // The banner stays and lets presses through.
    ASSERT_EQ(platform->ads().onScreen().size(), 1u);
    tap(platform->ads().onScreen()[0].rect.center());
    EXPECT_EQ(gameClicks, 1);
}

// A behaviour drawing an immediate-mode button in the middle of the screen.
struct GuiButtonProbe : Behaviour {
    int presses = 0;
    void onGui() override {
        // The rect spans 560 to 720 across and 330 to 390 down, so its centre is (640, 360), the
        // point the taps below use.
        if (Gui::button(Rect{560, 330, 160, 60}, "Middle")) ++presses;
    }
};

TEST_F(Overlay, AFullScreenAdCoversTheImmediateModeGuiToo) {
    Registry::global().add<GuiButtonProbe>("GuiButtonProbe");
    GuiButtonProbe* probe = engine.activeScene().createObject("Probe").addComponent<GuiButtonProbe>();
    // This tap is the control: without it, an unchanged count under the ad could also mean that
    // the button never worked.
    tap({640, 360});
    ASSERT_EQ(probe->presses, 1) << "the button takes a tap with no ad up";

    ads(R"({"latency": 1, "viewer": "watch", "watchFrames": 600, "show": "interstitial"})");
    engine.runFrames(2);
    ASSERT_TRUE(platform->ads().fullScreenAdShowing());
    EXPECT_TRUE(Gui::covered());
    tap({640, 360});
    // This press goes by the button's label and not by a screen position, so covering the GUI has
    // to stop this second route as well.
    Gui::injectPress("Middle");
    engine.runFrames(2);
    EXPECT_EQ(probe->presses, 1) << "neither a finger nor a script reaches a button under the ad";
    EXPECT_NE(Gui::findButton("Middle"), nullptr) << "the pass still runs";

    tap(closeButton().center());
    engine.runFrames(1);  // the GUI shows again from the frame after the close
    EXPECT_FALSE(Gui::covered());
    tap({640, 360});
    EXPECT_EQ(probe->presses, 2);
}

TEST_F(Overlay, TheCanvasShowsALabelledBoxPerAd) {
    ads(R"({"latency": 1, "banner": ["top-left", {"position": "bottom-right", "size": "medium"}]})");
    engine.runFrames(2);
    SceneObject* root = platform->overlayRoot();
    ASSERT_NE(root, nullptr);
    std::vector<std::string> labels;
    for (Text* t : root->getComponentsInChildren<Text>()) labels.push_back(t->text);
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_NE(labels[0].find("top-left"), std::string::npos) << labels[0];
    EXPECT_NE(labels[1].find("medium rectangle bottom-right"), std::string::npos) << labels[1];
    // Laid out where the network puts them.
    std::vector<ads::OnScreenAd> shown = platform->ads().onScreen();
    // The boxes are compared with the ads index by index, so this relies on the overlay creating
    // them in the order in which onScreen() lists the ads.
    std::vector<Rect> placed;
    for (UiRect* r : root->getComponentsInChildren<UiRect>())
        if (r->object().name() == "Box") placed.push_back(r->screenRect());
    ASSERT_EQ(placed.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_NEAR(placed[i].x, shown[i].rect.x, 0.5f);
        EXPECT_NEAR(placed[i].y, shown[i].rect.y, 0.5f);
        EXPECT_NEAR(placed[i].width, shown[i].rect.width, 0.5f);
    }
}

TEST_F(Overlay, TheJoystickIsDrivenByAFingerOnTheCanvas) {
    Scene& s = engine.activeScene();
    // The stick shares its canvas with the full-screen game button, so the drag below lies over
    // both and just one of them may react.
    SceneObject& stick = s.createObject("Stick", s.findByName("Canvas"));
    UiRect* r = stick.addComponent<UiRect>();
    r->sizeDelta = {200, 200};
    // The offset counts from the screen's centre with y pointing up, while screen y points down:
    // 640 - 300 = 340 and 360 + 100 = 460.
    r->anchoredPosition = {-300, -100};  // pivot at screen (340, 460)
    stick.addComponent<Image>();
    SceneObject& knob = s.createObject("Knob", &stick);
    knob.addComponent<UiRect>()->sizeDelta = {60, 60};
    Joystick* j = stick.addComponent<Joystick>();
    j->radius = 100;
    j->knob.reset(&knob);
    engine.runFrames(1);

    Input::injectDrag(1, {340, 460}, {390, 510}, 5);  // right and down the screen
    engine.runFrames(6);
    EXPECT_TRUE(j->touched());
    // The finger ends 50 pixels right of the pivot and 50 below it; divided by the radius of 100
    // that is 0.5 and -0.5, inside the rim and so not shortened.
    EXPECT_NEAR(VirtualInput::axis("Horizontal"), 0.5f, 0.02f);
    EXPECT_NEAR(VirtualInput::axis("Vertical"), -0.5f, 0.02f);
    EXPECT_EQ(profile->getString("joystickStatecheck"), "true");
    EXPECT_EQ(gameClicks, 0) << "the joystick took the finger";
    engine.runFrames(2);  // the finger lifts
    EXPECT_FALSE(j->touched());
    EXPECT_EQ(VirtualInput::axis("Horizontal"), 0);
}

TEST_F(Overlay, TheMinimapCameraDrawsIntoTheMapImage) {
    Scene& s = engine.activeScene();
    SceneObject& camObject = s.createObject("MapCamera");
    Camera* cam = camObject.addComponent<Camera>();
    SceneObject& image = s.createObject("Map", s.findByName("Canvas"));
    image.addComponent<UiRect>();
    Image* img = image.addComponent<Image>();
    Minimap* map = image.addComponent<Minimap>();
    map->camera.reset(&camObject);
    map->mapImage.reset(&image);
    map->viewSize = 300;
    map->resolution = 128;
    engine.runFrames(1);
    ASSERT_TRUE(cam->targetTexture);
    EXPECT_EQ(cam->targetTexture->width(), 128);
    EXPECT_TRUE(cam->orthographic);
    // An orthographic size is half of the visible height, so a view of 300 units gives 150.
    EXPECT_FLOAT_EQ(cam->orthographicSize, 150);
    ASSERT_NE(img->texture.get(), nullptr);
    // Comparing the pointers proves that the image shows the very texture the camera draws into
    // and not a copy of it.
    EXPECT_EQ(img->texture.get(), cam->targetTexture->texture().get());
}

}  // namespace
}  // namespace glb::test
