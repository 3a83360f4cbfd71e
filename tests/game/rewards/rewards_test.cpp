// The screens around lives, the prize wheel and cash, over the real lives
// counter, prize wheel, sound player and ads manager.
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/recorder.h"
#include "engine/ui/widgets.h"
#include "game/core/shared.h"
#include "game/core/sound_player.h"
#include "game/frontend/rewards_screens.h"
#include "game/module.h"
#include "platform/wheel/prize_wheel.h"
#include "tests/game/ads/ads_fixture.h"

namespace glb::test {
namespace {

// Checks the reward screens by changing a saved value or pressing a button, stepping frames, and
// reading the texts, ads and sounds that result. The shared fixture puts a sound player in the
// persistent scene so that clicks can be counted, and the derived fixtures register a main menu
// whose components are created when a test enters it. Lives, cash and menu flags live in saved
// keys that several screens share. A test therefore sets them first, and most screens show the
// change on the next frame.
class RewardsTest : public AdsTest {
protected:
    RewardsTest() {
        // A sound player with a click, kept across scenes.
        SceneObject& o = engine.persistentScene().createObject("SoundPlayer");
        o.addComponent<AudioSource>()->playOnAwake = false;
        SoundPlayer* p = o.addComponent<SoundPlayer>();
        p->clickClip.ptr = AudioClip::fromSamples("click", 22050, 1, std::vector<int16_t>(2205, 1000));
        // The recorder is shared by the whole program, so it is emptied here to let each test
        // count its clicks from zero.
        AudioRecorder::clear();
    }
    int clicks() { return AudioRecorder::count("oneShot", "click"); }
    Text& text(const char* path) { return *scene().find(path)->getComponent<Text>(); }
};

// -- the prize-wheel view ----------------------------------------------------

class Wheel : public RewardsTest {
protected:
    // The lambda runs when the scene is built, so switcher is null until a test enters the main
    // menu.
    Wheel() {
        sceneFor("MainMenu", [this](Scene& s) {
            PrizeWheelView* sw = s.createObject("Switch").addComponent<PrizeWheelView>();
            auto obj = [&](const char* name) { return &s.createObject(name); };
            sw->menuCamera.reset(obj("MainCam"));
            sw->menuCanvas.reset(obj("MainCanvas"));
            sw->wheelCamera.reset(obj("WheelCam"));
            sw->wheelCanvas.reset(obj("WheelCanvas"));
            sw->wheelCanvas2.reset(obj("WheelCanvas2"));
            SceneObject* spin = obj("Spin");
            spin->addComponent<Button>();
            sw->spinButton.reset(spin);
            sw->wheelLivesText.reset(obj("WheelText")->addComponent<Text>());
            sw->menuSpinText.reset(obj("MenuText")->addComponent<Text>());
            switcher = sw;
        });
    }
    // The flags come in the order of the names below: menu camera, menu canvas, then the three
    // wheel objects. The expected vectors depend on that order.
    std::vector<bool> view() {
        std::vector<bool> out;
        for (const char* n : {"MainCam", "MainCanvas", "WheelCam", "WheelCanvas", "WheelCanvas2"})
            out.push_back(scene().find(std::string("/") + n)->activeSelf());
        return out;
    }
    bool spinnable() { return scene().find("/Spin")->getComponent<Button>()->interactable; }
    PrizeWheelView* switcher = nullptr;
};

TEST_F(Wheel, OpeningAndClosingSwapAllFiveObjectsAtOnceWithAClick) {
    livesCounter(3);
    enter("MainMenu");
    // The fixture creates all five objects without choosing a view, so the main view seen next
    // comes from the component's first frame.
    frames(1);  // the scene's first frame
    const std::vector<bool> mainView{true, true, false, false, false};
    const std::vector<bool> wheelView{false, false, true, true, true};
    EXPECT_EQ(view(), mainView);
    switcher->openWheel();
    // No frame runs between the call and this check, so the swap has to happen inside openWheel()
    // itself.
    EXPECT_EQ(view(), wheelView);
    switcher->closeWheel();
    EXPECT_EQ(view(), mainView);
    EXPECT_EQ(clicks(), 2);
}

TEST_F(Wheel, TheSpinTextsAndButtonFollowTheLives) {
    struct Row {
        int lives;
        const char* wheel;
        const char* menu;
        bool spinnable;
    };
    LivesCounter& lives = livesCounter(0);
    enter("MainMenu");
    for (Row r : {Row{0, "0", "SPIN 0", false}, Row{3, "3", "SPIN 3", true}, Row{1, "1", "SPIN 1", true}}) {
        // Writes the saved number directly instead of going through the counter, so the texts pass
        // only if they follow the stored value.
        profile->setInt(LivesCounter::kLivesKey, r.lives);
        frames(1);
        EXPECT_EQ(text("/WheelText").text, r.wheel);
        EXPECT_EQ(text("/MenuText").text, r.menu);
        EXPECT_EQ(spinnable(), r.spinnable) << r.lives << " lives";
    }
    // One spin at 3 lives: the texts drop on the next frame.
    profile->setInt(LivesCounter::kLivesKey, 3);
    frames(1);
    switcher->spin();
    EXPECT_EQ(lives.lives(), 2);
    // The life is gone as soon as spin() returns, yet the text still shows 3, because the texts
    // are rewritten once a frame.
    EXPECT_EQ(text("/MenuText").text, "SPIN 3");
    frames(1);
    EXPECT_EQ(text("/WheelText").text, "2");
    EXPECT_EQ(text("/MenuText").text, "SPIN 2");
    EXPECT_EQ(clicks(), 1);
}

TEST_F(Wheel, ClosingAsksForAnInterstitialOnlyPastLevelOne) {
    startUp();
    livesCounter(3);
    for (int level : {1, 2}) {
        SCOPED_TRACE(level);
        enter("MainMenu");
        // Lets the ad request come back first. Unless the interstitial is loaded, its absence at
        // level 1 would prove nothing.
        frames(kLatency + 1);
        ASSERT_TRUE(ads().currentInterstitial()->isLoaded());
        LevelChoice::chooseLevel(level);
        switcher->openWheel();
        switcher->closeWheel();
        frames(1);
        if (level == 1) {
            EXPECT_EQ(fullScreen(), nullptr);
        } else {
            ASSERT_NE(fullScreen(), nullptr);
            EXPECT_EQ(fullScreen()->format, ads::AdFormat::Interstitial);
        }
        // Lets an ad that was opened run to its end before the next level is tried.
        frames(kWatchFrames + 1);
    }
}

TEST_F(Wheel, ASpinCostsALifeAndPaysTheSectorItStopsOn) {
    struct Row {
        const char* payout;
        int cash;
    };
    LivesCounter& lives = livesCounter(3);
    enter("MainMenu");
    PrizeWheelPayouts* payouts = scene().createObject("Payouts").addComponent<PrizeWheelPayouts>();
    PrizeWheel* wheel = scene().createObject("Wheel").addComponent<PrizeWheel>();
    // A one-second turn, so the 70 frames run after each click outlast it.
    wheel->spinSeconds = 1.f;
    // The spin button as the scene binds it: the wheel turns and a life is spent.
    Button* spin = scene().find("/Spin")->getComponent<Button>();
    // One click runs both operations in turn: the first starts the wheel, the second takes the
    // life.
    spin->onClick = {{&wheel->object(), "PrizeWheel.spin", {}},
                     {&switcher->object(), "switchcamera.clickcounter", {}}};
    int cash = 0;
    int left = 3;
    // The second payout adds nothing in spite of the number in its name, so the cash stays at 500
    // after both spins.
    for (Row r : {Row{"TestEvent.HitEvent_500", 500}, Row{"TestEvent.HitEvent_2500000", 0}}) {
        SCOPED_TRACE(r.payout);
        // Every sector gets the same payout, so the result does not depend on where the wheel
        // stops.
        wheel->sectors = {{&payouts->object(), r.payout, {}}, {&payouts->object(), r.payout, {}}};
        frames(1);
        spin->click();
        --left;
        EXPECT_EQ(lives.lives(), left);
        frames(70);
        EXPECT_FALSE(wheel->spinning());
        cash += r.cash;
        EXPECT_EQ(prefs::get(keys::totalCash), cash);
    }
}

TEST(Payouts, EachSectorOperationLogsItsTextAndAddsItsSum) {
    struct Row {
        const char* op;
        const char* log;
        int cash;
    };
    // The last three rows log their text but pay nothing. The large sum is also logged with blanks
    // between its digits, unlike its operation's name.
    const Row rows[] = {
        {"HitEvent_50", "Hit Event 50", 50},       {"HitEvent_90", "Hit Event 90", 90},
        {"HitEvent_100", "Hit Event 100", 100},    {"HitEvent_120", "Hit Event 120", 120},
        {"HitEvent_140", "Hit Event 140", 140},    {"HitEvent_150", "Hit Event 150", 150},
        {"HitEvent_160", "Hit Event 160", 160},    {"HitEvent_170", "Hit Event 170", 170},
        {"HitEvent_180", "Hit Event 180", 180},    {"HitEvent_190", "Hit Event 190", 190},
        {"HitEvent_200", "Hit Event 200", 200},    {"HitEvent_300", "Hit Event 300", 300},
        {"HitEvent_400", "Hit Event 400", 400},    {"HitEvent_500", "Hit Event 500", 500},
        {"HitEvent_600", "Hit Event 600", 600},    {"HitEvent_1000", "Hit Event 1000", 1000},
        {"HitEvent_2500000", "Hit Event 2 500 000", 0}, {"TestEvent_1", "Test Event _1", 0},
        {"ResultEvent", "Result event", 0},
    };
    logging::setEcho(false);
    // The operations below are looked up by their text names, so the types must be registered
    // before a binding is invoked.
    registerGameTypes();
    auto profile = Profile::open(":memory:");
    Profile::setCurrent(profile.get());
    Engine engine;
    PrizeWheelPayouts* payouts = engine.activeScene().createObject("Payouts").addComponent<PrizeWheelPayouts>();
    for (const Row& r : rows) {
        // Set back for each row so that sums do not pile up. Starting from 1000 instead of 0 also
        // tells adding apart from overwriting.
        prefs::set(keys::totalCash, 1000);
        // A new capture for each row, so exactly one line must come from this one operation.
        LogCapture log;
        OpBinding b{&payouts->object(), std::string("TestEvent.") + r.op, {}};
        ASSERT_TRUE(b.invoke()) << r.op;
        ASSERT_EQ(log.lines().size(), 1u) << r.op;
        EXPECT_EQ(log.lines()[0].text, r.log);
        EXPECT_EQ(prefs::get(keys::totalCash), 1000 + r.cash) << r.op;
    }
    // The current profile is a plain pointer to the local object above, so it is cleared before
    // that object is destroyed.
    Profile::setCurrent(nullptr);
}

// -- lives panels ------------------------------------------------------------

class LivesPanel : public RewardsTest {
protected:
    LivesPanel() {
        sceneFor("MainMenu", [this](Scene& s) {
            panel = s.createObject("Lives").addComponent<LifeVideoPanel>();
            panel->livesText.reset(s.createObject("LivesText").addComponent<Text>());
            panel->nextLifeText.reset(s.createObject("NextLife").addComponent<Text>());
            // Set to true here so that the test can see the panel's first frame turn it off.
            panel->startCleared = true;
            spinVideo = s.createObject("SpinVideo").addComponent<LifeVideoOffer>();
        });
    }
    LifeVideoPanel* panel = nullptr;
    LifeVideoOffer* spinVideo = nullptr;
};

TEST_F(LivesPanel, ShowsTheCounterAsItStandsAndMovesItByOne) {
    // Starts full, five lives out of five, so there is no next life to wait for and the timer
    // reads 00:00.
    LivesCounter& lives = livesCounter(5, 5);
    lives.minutesPerLife = 10;
    enter("MainMenu");
    frames(1);
    EXPECT_FALSE(panel->startCleared);
    EXPECT_EQ(text("/LivesText").text, "5");
    EXPECT_EQ(text("/NextLife").text, "00:00");
    panel->consumeLife();
    frames(1);
    EXPECT_EQ(text("/LivesText").text, "4");
    EXPECT_EQ(text("/NextLife").text, "10:00");
    // The test clock counts seconds. Ten minutes less 75 s is 525 s, shown as 08:45.
    clock += 75;
    frames(1);
    EXPECT_EQ(text("/NextLife").text, "08:45");
    panel->addLife();
    // The first call brings 4 back to 5 and the second must change nothing.
    panel->addLife();  // never above the maximum
    frames(1);
    EXPECT_EQ(text("/LivesText").text, "5");
    panel->ignoreFullLives();
    panel->ignoreClose();
    // Neither of the two ignore calls may alter the number of lives.
    EXPECT_EQ(lives.lives(), 5);
}

TEST_F(LivesPanel, BothVideoButtonsEarnALifeAndGoBackToTheMenu) {
    startUp();
    LivesCounter& lives = livesCounter(1);
    // Raised by one in each pass, so the lives must go from 1 to 2 and then to 3: one life for
    // each video.
    int expected = 1;
    for (bool wheelButton : {false, true}) {
        SCOPED_TRACE(wheelButton ? "rewardedspin" : "Consume_Add_Life");
        enter("MainMenu");
        frames(kLatency + 1);
        ASSERT_TRUE(ads().currentRewarded()->isLoaded());
        // Any value other than 10 would do: it has to differ from what the reward writes, or the
        // check below could pass on a leftover.
        prefs::set(keys::completNext, 20);
        // Cleared in each pass, so that a request seen later belongs to this return to the menu
        // and not to an earlier load.
        watch().firstRequest = -1;
        if (wheelButton) spinVideo->watchLifeVideo();
        else panel->watchLifeVideo();
        // The key holds 10 while the video is pending and is back at 0 once the life has been
        // paid.
        EXPECT_EQ(prefs::get(keys::fortunwheeelcoins), 10);
        frames(kWatchFrames + 2);
        EXPECT_EQ(lives.lives(), ++expected);
        EXPECT_EQ(prefs::get(keys::fortunwheeelcoins), 0);
        EXPECT_EQ(prefs::get(keys::completNext), 10);
        // The return to the menu is delayed by a set number of frames, so the new ad request is
        // looked for after those have passed.
        frames(AdController::kReturnFrames + 1);
        EXPECT_GE(watch().firstRequest, 0) << "the menu loads again";
        frames(2);
    }
}

// -- cash displays -----------------------------------------------------------

TEST_F(RewardsTest, CashDisplaysFollowTheKeyExceptTheOneWrittenOnce) {
    sceneFor("MainMenu", [](Scene& s) {
        CashLabel* a = s.createObject("Cash").addComponent<CashLabel>();
        a->cashText.reset(s.createObject("CashText").addComponent<Text>());
        SceneObject& panel = s.createObject("Panel");
        // Closed at first, so that opening the panel has something to change.
        panel.setActive(false);
        a->shopPanel.reset(&panel);
        CashNumberLabel* b = s.createObject("CashEnd").addComponent<CashNumberLabel>();
        b->cashText.reset(s.createObject("CashEndText").addComponent<Text>());
        CashTotalLabel* c = s.createObject("Bonus").addComponent<CashTotalLabel>();
        c->cashText.reset(s.createObject("BonusText").addComponent<Text>());
    });
    // Set before the scene is entered, because the total label keeps whatever it reads at its
    // start.
    prefs::set(keys::totalCash, 1500);
    enter("MainMenu");
    frames(1);
    EXPECT_EQ(text("/CashText").text, "CASH :1500");
    EXPECT_EQ(text("/CashEndText").text, "1500");
    EXPECT_EQ(text("/BonusText").text, "Total Cash : 1500");
    prefs::set(keys::totalCash, 200);
    frames(1);
    EXPECT_EQ(text("/CashText").text, "CASH :200");
    EXPECT_EQ(text("/CashEndText").text, "200");
    // The other two labels have moved on to 200, while this one still shows the sum from its first
    // writing.
    EXPECT_EQ(text("/BonusText").text, "Total Cash : 1500");

    CashLabel* cash = scene().find("/Cash")->getComponent<CashLabel>();
    cash->openShopPanel();
    EXPECT_TRUE(scene().find("/Panel")->activeSelf());
    cash->closeShopPanel();
    EXPECT_FALSE(scene().find("/Panel")->activeSelf());
    EXPECT_EQ(clicks(), 2);
}

// -- the alert fade ----------------------------------------------------------

TEST_F(RewardsTest, TheAlertFadesOutOverItsSpeedAndStartsAgainWhenShownAgain) {
    sceneFor("MainMenu", [](Scene& s) {
        SceneObject& alert = s.createObject("Alert");
        alert.addComponent<Image>();
        alert.addComponent<LifeAlertFade>()->fadeOutSpeed = 2.f;
    });
    enter("MainMenu");
    frames(1);  // the first frame: full opacity
    Image& img = *scene().find("/Alert")->getComponent<Image>();
    EXPECT_FLOAT_EQ(img.color.a, 1.f);
    // 15 frames are 0.25 s. At a fade of 2 a second the opacity falls by 0.5, from 1 to 0.5.
    frames(15);
    EXPECT_NEAR(img.color.a, 0.5f, 0.001f);  // a quarter second in
    EXPECT_TRUE(img.enabled());
    int framesToGo = 0;
    // The limit of 60 frames ends the loop even if the picture is not hidden, so a fault shows as
    // a failed check and not as a hang.
    while (img.enabled() && framesToGo < 60) {
        frames(1);
        ++framesToGo;
    }
    EXPECT_FALSE(img.enabled());
    // Half a second is 30 frames and 15 have run, so 13 to 15 more are accepted to allow for
    // rounding at the end.
    EXPECT_NEAR(framesToGo, 14, 1) << "half a second in all";
    EXPECT_EQ(img.color.a, 0.f);
    // The fade changes the opacity and leaves the red channel as it was.
    EXPECT_EQ(img.color.r, 1.f);

    SceneObject& alert = *scene().find("/Alert");
    alert.setActive(false);
    frames(1);
    alert.setActive(true);
    // No frame has run since the alert was switched on, so the opacity is reset by the switch
    // itself.
    EXPECT_FLOAT_EQ(img.color.a, 1.f) << "a fresh fade from full opacity";
    EXPECT_FALSE(img.enabled()) << "the picture it hid stays hidden";
    // The fade goes on counting down in the colour although the picture is disabled, and again
    // reaches half after 15 frames.
    frames(15);
    EXPECT_NEAR(img.color.a, 0.5f, 0.001f);
}

}  // namespace
}  // namespace glb::test
