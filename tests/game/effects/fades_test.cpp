// The fades and the loading bar, stepped at 60 frames a second.
#include "engine/ui/module.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/widgets.h"
#include "game/effects/fades.h"
#include "tests/game/core/fixture.h"

namespace glb::test {
namespace {

// Durations are counted in frames, so the expected values hold for a fixture that steps 60 frames
// a second.
constexpr int kSecond = 60;

class FadesTest : public GameTest {
protected:
    FadesTest() {
        // The test framework makes a new fixture for each test, but the types are registered once
        // per process, hence the static flag.
        static bool registered = false;
        if (!registered) {
            registered = true;
            registerUiTypes();
        }
        // `build` is looked up when the scene is made, not here, so a test can assign it after
        // construction but must do so before enter(). Left empty, it gives a scene without
        // objects.
        sceneFor("level1", [this](Scene& s) {
            if (build) build(s);
        });
    }
    // A picture object with an image of that colour.
    static Image& picture(Scene& s, const std::string& name, Color c, SceneObject* parent = nullptr) {
        Image* img = s.createObject(name, parent).addComponent<Image>();
        img->color = c;
        return *img;
    }
    std::function<void(Scene&)> build;
};

TEST_F(FadesTest, TheBlackPageStartsOpaqueAndIsGoneAfterTwoSeconds) {
    Image* img = nullptr;
    // The lambda runs inside enter(), which is when `img` gets its value. The page starts white so
    // that the check for red at 0 proves the fade itself made it black.
    build = [&](Scene& s) {
        img = &picture(s, "Page", Color::white());
        img->object().addComponent<BlackPageFade>();
    };
    enter("level1");
    EXPECT_EQ(img->color.r, 0.f);
    EXPECT_NEAR(img->color.a, 1.f, 0.01f) << "opaque black in the first frame";
    frames(kSecond - 1);
    EXPECT_NEAR(img->color.a, 0.5f, 0.02f);
    // This makes 117 frames since entering, just short of two seconds, and the page is still
    // there. The three frames after it reach 120.
    frames(kSecond - 2);
    EXPECT_TRUE(img->object().activeSelf());
    frames(3);
    EXPECT_FALSE(img->object().activeSelf());
    EXPECT_EQ(img->color.a, 0.f);
    // Switched on again, it fades again from opaque.
    img->object().setActive(true);
    // No frame has run since the object was switched on, so the activation itself has to restore
    // the opaque colour.
    EXPECT_NEAR(img->color.a, 1.f, 0.01f);
    frames(kSecond);
    EXPECT_NEAR(img->color.a, 0.5f, 0.02f);
}

TEST_F(FadesTest, TheDelayedFadeInWaitsThenReachesOpaqueWhite) {
    Image* img = nullptr;
    build = [&](Scene& s) {
        // The tint starts off white, so the change of red from 0.2 to 1 marks the moment the fade
        // begins.
        img = &picture(s, "Hint", Color{0.2f, 0.4f, 0.6f, 0});
        auto* f = img->object().addComponent<DelayedFadeIn>();
        f->invokeTimer = 2;
        f->change = 1;
    };
    enter("level1");
    frames(2 * kSecond - 2);
    EXPECT_EQ(img->color.a, 0.f) << "nothing for two seconds";
    EXPECT_EQ(img->color.r, 0.2f);
    // 118 + 31 = 149 frames, about 29 past the two-second wait. At a change of 1 a second that is
    // an alpha near 0.48.
    frames(kSecond / 2 + 1);
    EXPECT_NEAR(img->color.a, 0.5f, 0.05f);
    EXPECT_EQ(img->color.r, 1.f) << "white while it fades";
    frames(kSecond / 2);
    EXPECT_NEAR(img->color.a, 1.f, 0.05f) << "opaque about a second after it began";
    frames(5);
    EXPECT_GE(img->color.a, 1.f);
    EXPECT_FALSE(img->object().getComponent<DelayedFadeIn>()->running());
}

TEST_F(FadesTest, TheFadeOutSwitchesItselfOff) {
    Image* img = nullptr;
    build = [&](Scene& s) {
        img = &picture(s, "Logo", Color::white());
        // A change of 2 a second takes alpha from 1 to 0 in half a second, or 30 frames; the test
        // runs 32. Alpha may end a little below 0, hence the check for at most 0. The component is
        // disabled, while its object stays active.
        img->object().addComponent<FadeOutPicture>()->change = 2;
    };
    enter("level1");
    frames(kSecond / 2 + 2);
    EXPECT_LE(img->color.a, 0.f);
    EXPECT_FALSE(img->object().getComponent<FadeOutPicture>()->enabled());
    EXPECT_TRUE(img->object().activeSelf());
}

TEST_F(FadesTest, TheInOutPageClimbsPastOpaqueThenHidesItselfAfterTwoSeconds) {
    Image* page = nullptr;
    SceneObject* canvas = nullptr;
    BlackPageInOut* fader = nullptr;
    build = [&](Scene& s) {
        canvas = &s.createObject("BlackCanvas");
        page = &picture(s, "BlackPage", Color::white(), canvas);
        SceneObject& o = s.createObject("Fader");
        // The object is made inactive before the component is added, so the fade waits until the
        // test switches it on after entering.
        o.setActive(false);
        fader = o.addComponent<BlackPageInOut>();
        fader->speed = 0.5f;
        fader->page.reset(page);
        fader->pageCanvas.reset(canvas);
    };
    enter("level1");
    // The canvas is hidden first to show that switching the fader on brings it back. The checks
    // that follow run before any frame, so activation alone must set the page to opaque black.
    canvas->setActive(false);
    fader->object().setActive(true);
    EXPECT_TRUE(canvas->activeSelf());
    EXPECT_EQ(page->color.a, 1.f);
    EXPECT_EQ(page->color.r, 0.f);
    frames(1);
    EXPECT_GT(page->color.a, 1.f) << "just past opaque";
    // This makes 111 frames with the canvas still up. The 15 after it reach 126, past the 120 of
    // two seconds, and both canvas and page must be off.
    frames(2 * kSecond - 10);
    EXPECT_TRUE(canvas->activeSelf());
    frames(15);
    EXPECT_FALSE(canvas->activeSelf());
    EXPECT_FALSE(page->object().activeSelf());
}

TEST_F(FadesTest, TheScreenFaderOpensClearAndIgnoresASecondStartWhileFading) {
    ScreenFader* fader = nullptr;
    build = [&](Scene& s) {
        SceneObject& canvas = s.createObject("FadeCanvas", &s.templates());
        canvas.addComponent<Canvas>();
        picture(s, "Cover", Color{0, 0, 0, 1}, &canvas).object().addComponent<UiRect>();
        fader = s.createObject("Fader").addComponent<ScreenFader>();
        fader->fadeTemplate.reset(&canvas);
    };
    enter("level1");
    frames(1);  // the scene's first frame
    ASSERT_EQ(ScreenFader::instance(), fader);
    ASSERT_TRUE(fader->page());
    // The cover is taken from the fader's page, not from the template, because the page is what
    // the fader changes.
    Image* cover = fader->page()->getComponentInChildren<Image>(true);
    EXPECT_TRUE(fader->fading());
    // FadeIn here means the scene comes into view: the cover's alpha falls from 1 to 0, the
    // opposite direction to DelayedFadeIn.
    EXPECT_EQ(fader->type(), ScreenFader::FadeType::FadeIn);
    frames(kSecond / 2);
    const float halfway = cover->color.a;
    EXPECT_NEAR(halfway, 0.5f, 0.05f);
    // A fade-out asked for now is ignored: the fade-in goes on.
    fader->startFade("MainMenu", false);
    EXPECT_EQ(fader->type(), ScreenFader::FadeType::FadeIn);
    frames(1);
    // Alpha must keep falling. Had the second start been accepted, the cover would be climbing
    // back from halfway.
    EXPECT_LT(cover->color.a, halfway);
    frames(kSecond);
    EXPECT_FALSE(fader->fading());
    EXPECT_LE(cover->color.a, 0.f);
    // Now a fade-out runs, from where the fade-in ended, and keeps the colour.
    fader->startFade("MainMenu", false);
    EXPECT_EQ(fader->type(), ScreenFader::FadeType::FadeOut);
    frames(kSecond + 5);
    EXPECT_GE(cover->color.a, 1.f);
    EXPECT_EQ(cover->color.r, 0.f);
    EXPECT_FALSE(fader->fading());
}

TEST_F(FadesTest, TheLoadingBarWaitsASecondThenLoopsRestartingAt098) {
    Image* bar = nullptr;
    SceneObject *a = nullptr, *b = nullptr;
    build = [&](Scene& s) {
        bar = &picture(s, "Bar", Color::white());
        bar->fillMethod = FillMethod::Horizontal;
        a = &s.createObject("Truck");
        b = &s.createObject("Label");
        auto* loop = s.createObject("Loader").addComponent<LoadingBarLoop>();
        loop->bar.reset(bar);
        loop->decoration1.reset(a);
        loop->decoration2.reset(b);
    };
    // The clock is stopped before the scene loads, so the loader has to start it again on arrival.
    Time::setTimeScale(0.f);
    enter("level1");
    EXPECT_EQ(Time::timeScale(), 1.f) << "the loading screen runs the clock";
    frames(kSecond - 3);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf());
    EXPECT_EQ(bar->fillAmount(), 0.f);
    frames(4);
    EXPECT_TRUE(a->activeSelf());
    EXPECT_TRUE(b->activeSelf());
    // Never past 0.98; back near 0 about every 1.63 s.
    float highest = 0;
    int restarts = 0;
    float last = bar->fillAmount();
    for (int i = 0; i < 4 * kSecond; ++i) {
        frames(1);
        highest = std::max(highest, bar->fillAmount());
        // The fill otherwise rises, so a drop marks a restart, and the bar must then read exactly
        // 0.
        if (bar->fillAmount() < last) {
            ++restarts;
            EXPECT_EQ(bar->fillAmount(), 0.f);
        }
        last = bar->fillAmount();
    }
    EXPECT_LT(highest, 0.98f);
    // Reaching 0.98 in about 98 frames means steps near 0.01, so the highest value seen lies just
    // under the limit.
    EXPECT_GT(highest, 0.96f);
    // At about 1.63 s a round, restarts fall near 1.6 s and 3.3 s; a third would come after the 4
    // s watched here.
    EXPECT_EQ(restarts, 2);
}

}  // namespace
}  // namespace glb::test
