// The screens of the parts that are not open yet: their banners, the time
// scale they start with, and the one way back to the menu.
#include "game/frontend/coming_soon.h"

#include "game/core/scene_switches.h"
#include "tests/game/menu/menu_fixture.h"

namespace glb::test {
namespace {

// Builds a "GameLiveMenu" scene around one ComingSoonScreen and a back link to "MainMenu", then
// checks what the screen does on arrival and how it is left. The scene function runs again on each
// entry, so screen and link point at the objects of the latest one. A test therefore assigns setUp
// first and calls enter afterwards.
class Soon : public MenuTest {
protected:
    Soon() {
        sceneFor("GameLiveMenu", [this](Scene& s) {
            auto c = std::make_unique<ComingSoonScreen>();
            link = s.createObject("Back").addComponent<SceneLinkButton>();
            link->scene = "MainMenu";
            c->backLink.reset(link);
            if (setUp) setUp(*c);
            SceneObject& o = s.createObject("Screen");
            // attach takes ownership through the move and leaves c empty, so screen has to come
            // from its return value.
            c->attachTo(o, Registry::global().of<ComingSoonScreen>());
            screen = static_cast<ComingSoonScreen*>(o.attach(std::move(c)));
        });
        sceneFor("MainMenu", [](Scene& s) { s.createObject("Home"); });
    }
    ComingSoonScreen* screen = nullptr;
    SceneLinkButton* link = nullptr;
    std::function<void(ComingSoonScreen&)> setUp;
};

TEST_F(Soon, ArrivalResumesTimeAndPutsUpOnlyItsBanners) {
    struct Case {
        const char* name;
        std::function<void(ComingSoonScreen&)> setUp;
        const char* banners;
    };
    const Case cases[] = {
        {"the default: the top banner", nullptr, "TC "},
        {"top-left and medium", [](ComingSoonScreen& c) { c.topCentre = false; c.topLeft = true; c.medium = true; }, "TL M "},
        {"none", [](ComingSoonScreen& c) { c.topCentre = false; }, ""},
    };
    adsManager();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The banners start as the reverse of the default: two shown, the top centre one hidden.
        // The last case expects an empty string, so it passes only if arrival also hides what was
        // already up.
        AdController::instance().showBanner(AdController::Slot::TopLeft);
        AdController::instance().showBanner(AdController::Slot::Medium);
        AdController::instance().hideBanner(AdController::Slot::TopCentre);
        Time::setTimeScale(0.f);
        setUp = c.setUp;
        enter("GameLiveMenu");
        EXPECT_EQ(banners(), c.banners);
        EXPECT_EQ(Time::timeScale(), 1.f);
    }
}

TEST_F(Soon, TheBackButtonAndTheBackKeyFollowTheWayBackOnce) {
    soundPlayer();
    enter("GameLiveMenu");
    screen->goBack();
    link->go();  // the button too, before the switch: no second load, no second click
    EXPECT_EQ(clicks(), 1);
    frames(1);
    EXPECT_EQ(active(), "MainMenu");

    enter("GameLiveMenu");
    // Drops the click of the first half, so the count of 1 below belongs to the Escape key alone.
    AudioRecorder::clear();
    Input::injectKeyPress(Key::Escape);
    frames(2);
    EXPECT_EQ(active(), "MainMenu");
    EXPECT_EQ(clicks(), 1);
}

TEST_F(Soon, AScreenWithNoWayBackSaysSoAndStays) {
    // Runs after the scene function has set the link, so the null wins.
    setUp = [](ComingSoonScreen& c) { c.backLink.reset(nullptr); };
    enter("GameLiveMenu");
    Input::injectKeyPress(Key::Escape);
    frames(2);
    EXPECT_EQ(active(), "GameLiveMenu");
    EXPECT_TRUE(log.contains("backLink"));
}

}  // namespace
}  // namespace glb::test
