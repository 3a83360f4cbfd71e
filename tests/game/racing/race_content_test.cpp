// The race scenes as shipped: each opens from black through its screen
// fader, and the race list's loading screen runs its bar while the race
// loads.
#include "engine/content/content.h"
#include "game/effects/fades.h"
#include "game/racing/race_menu.h"
#include "tests/game/ads/ads_fixture.h"

namespace glb::test {
namespace {

// Runs scenes from the default content directory instead of building small ones, so content and
// code are checked together. The fixture sets the scene source and build before a test enters a
// scene by name; the tests then step frames and read the live components. One samples the fader's
// opacity on the first frame and again 70 frames later, the other walks the race menu to its
// loading screen and follows the bar's fill frame by frame.
class RaceContent : public AdsTest {
protected:
    RaceContent() {
        engine.scenes().setSource(std::make_shared<FileSceneSource>(defaultContentDir()));
        engine.scenes().setBuild(contentBuild());
    }
    // Gives -1 when the fader has no page or no image, which fails the opens-black check but
    // counts as cleared in the later one.
    static float alphaOf(ScreenFader& f) {
        const Image* img = f.page() ? f.page()->getComponentInChildren<Image>(true) : nullptr;
        return img ? img->color.a : -1.f;
    }
};

TEST_F(RaceContent, EachRaceSceneOpensFromBlack) {
    for (const char* name : {"GameLiveMenu", "GamePlay"}) {
        enter(name);
        frames(1);
        ScreenFader* fader = scene().findComponent<ScreenFader>();
        ASSERT_NE(fader, nullptr) << name << " has no screen fader";
        EXPECT_GT(alphaOf(*fader), 0.9f) << name << " does not open black";
        frames(70);
        EXPECT_LE(alphaOf(*fader), 0.f) << name << " is still behind the fader after a second";
        EXPECT_FALSE(fader->fading()) << name;
    }
}

TEST_F(RaceContent, TheLoadingBarRunsWhileARaceLoads) {
    enter("GameLiveMenu");
    frames(2);
    RaceMenu* menu = scene().findComponent<RaceMenu>();
    ASSERT_NE(menu, nullptr);
    menu->Buttons("play");
    menu->Buttons("CycleRed");
    // Comes after the cycle choice, and no frame runs before the loading screen is expected up.
    menu->Levelselection(1);
    LoadingBarLoop* loop = scene().findComponent<LoadingBarLoop>();
    ASSERT_NE(loop, nullptr);
    ASSERT_TRUE(loop->object().activeInHierarchy()) << "the loading screen is not up";
    ASSERT_NE(loop->bar.get(), nullptr) << "the loading bar's fill is not found in the race menu";
    frames(50);
    EXPECT_FALSE(loop->decoration1->activeSelf()) << "the bar shows before its first second";
    // Over the next two seconds the bar fills past half and starts again from empty.
    float most = 0.f;
    bool restarted = false;
    // Ends early once the menu is no longer the active scene, since the bar belongs to it.
    for (int i = 0; i < 120 && active() == "GameLiveMenu"; ++i) {
        const float before = loop->bar->fillAmount();
        frames(1);
        most = std::max(most, loop->bar->fillAmount());
        // A filling bar can only grow, so a drop between two frames means a new run.
        if (loop->bar->fillAmount() < before) restarted = true;
    }
    EXPECT_GT(most, 0.5f);
    EXPECT_TRUE(restarted) << "the bar never started again";
    EXPECT_TRUE(loop->decoration1->activeSelf() && loop->decoration2->activeSelf());
}

}  // namespace
}  // namespace glb::test
