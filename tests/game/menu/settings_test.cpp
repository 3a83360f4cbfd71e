// The settings panels (volume slider, control schemes, pause and ads around
// the panel) and the mute buttons.
#include "engine/core/trace.h"
#include "engine/input/virtual_input.h"
#include "game/frontend/settings_mute.h"
#include "game/frontend/settings_panels.h"
#include "platform/joystick/joystick.h"
#include "tests/game/menu/menu_fixture.h"

namespace glb::test {
namespace {

// The gameplay panel with every widget, or the main menu's with its marks only.
struct PanelScene {
    // Null until a scene builder has run; the builders refill the struct when a scene is built, so
    // its pointers belong to the scene entered last.
    MenuSettingsPanel* panel = nullptr;
    SceneObject* soundpanel = nullptr;
    Slider* slider = nullptr;
    SceneObject* ticks[3] = {};
    SceneObject* widgets[7] = {};  // manual1..4, tilt1, tilt2, joystick
    Joystick* stick = nullptr;
};

// Builds one Canvas with the closed sound panel under it and the settings component on a separate
// SoundManager object. The component therefore stays active while the panel is hidden, which the
// start-up tests rely on: they expect marks and volume to be right before anyone opens the panel.
// With gameplay false, p.widgets and p.stick are not touched.
void buildPanel(Scene& s, PanelScene& p, bool gameplay) {
    SceneObject& canvas = s.createObject("Canvas");
    canvas.addComponent<Canvas>();
    p.soundpanel = &s.createObject("SoundPanel", &canvas);
    p.soundpanel->setActive(false);
    p.slider = s.createObject("Volume", p.soundpanel).addComponent<Slider>();
    for (int i = 0; i < 3; ++i) p.ticks[i] = &s.createObject("Tick" + std::to_string(i + 1), p.soundpanel);
    // As the scene places them: the manual mark on, the others off.
    p.ticks[1]->setActive(false);
    p.ticks[2]->setActive(false);
    SceneObject& o = s.createObject("SoundManager");
    MenuSettingsPanel* panel = nullptr;
    if (gameplay) {
        const char* names[] = {"Manual1", "Manual2", "Manual3", "Manual4", "Tilt1", "Tilt2", "Joystick"};
        // The names follow the order of the widgets array, and the digits returned by widgets()
        // follow it too. Reordering this list means reordering the field assignments below and the
        // expected strings in the tests.
        for (int i = 0; i < 7; ++i) p.widgets[i] = &s.createObject(names[i], &canvas);
        p.stick = p.widgets[6]->addComponent<Joystick>();
        auto* m = o.addComponent<GameplaySettingsPanel>();
        m->manualWidget1 = p.widgets[0];
        m->manualWidget2 = p.widgets[1];
        m->manualWidget3 = p.widgets[2];
        m->manualWidget4 = p.widgets[3];
        m->tiltWidget1 = p.widgets[4];
        m->tiltWidget2 = p.widgets[5];
        m->joystick = p.widgets[6];
        // The derived pointer is kept as its base so that the slider and mark fields below are
        // assigned once for both kinds of panel.
        panel = m;
    } else {
        panel = o.addComponent<MenuSettingsPanel>();
    }
    panel->settingsPanel = p.soundpanel;
    panel->volumeSlider = p.slider;
    // The marks go in as manual, tilt, joystick, which fixes the meaning of the three digits in
    // ticks().
    panel->manualTick = p.ticks[0];
    panel->tiltTick = p.ticks[1];
    panel->joystickTick = p.ticks[2];
    p.panel = panel;
}

class Settings : public MenuTest {
protected:
    // Registers the builders for the three scenes. They capture this and write into p when they
    // run, so a test has to call enter() before it reads anything from p.
    Settings() {
        sceneFor("MainMenu", [this](Scene& s) { buildPanel(s, p, false); });
        sceneFor("level1", [this](Scene& s) { buildPanel(s, p, true); });
        sceneFor("farm", [this](Scene& s) { buildPanel(s, p, true); });
    }
    // Gives one digit for each mark in the order manual, tilt, joystick, so "010" means that the
    // tilt mark alone is on. It reads activeSelf(), because the marks sit under a closed panel and
    // their own flag is what matters.
    std::string ticks() {
        std::string out;
        for (SceneObject* t : p.ticks) out += t->activeSelf() ? '1' : '0';
        return out;
    }
    // manual1..4, tilt1, tilt2, joystick as 0/1.
    std::string widgets() {
        // Call this after a gameplay scene has been entered. The main menu's builder does not fill
        // the array, so before the first level the entries are null and the loop would dereference
        // them.
        std::string out;
        for (SceneObject* w : p.widgets) out += w->activeSelf() ? '1' : '0';
        return out;
    }
    PanelScene p;
};

// Each row starts from a new profile, stores a scheme or none, enters the scene and compares the
// marks, the widgets and the key afterwards.
TEST_F(Settings, StartUpMarksTheStoredSchemeAndTheGameplayPanelShowsItsWidgets) {
    struct Case {
        const char* stored;  // nullptr: absent
        const char* scene;
        const char* ticks;
        const char* widgets;  // gameplay only
        const char* after;
    };
    // Reading a row: "tilt" in level1 expects marks "010" and widgets "0000110", that is manual1
    // to manual4 off, tilt1 and tilt2 on, joystick off. The "sideways" rows keep what buildPanel
    // placed: the first mark on and all seven widgets showing.
    const Case cases[] = {
        {nullptr, "MainMenu", "100", "", "manual"},  // first run: "manual" installed
        {"tilt", "MainMenu", "010", "", "tilt"},
        {"joystick", "MainMenu", "001", "", "joystick"},
        {"manual", "MainMenu", "100", "", "manual"},  // as placed in the scene
        {"sideways", "MainMenu", "100", "", "sideways"},
        {nullptr, "level1", "100", "1111000", "manual"},
        {"manual", "level1", "100", "1111000", "manual"},
        {"tilt", "level1", "010", "0000110", "tilt"},
        {"joystick", "farm", "001", "0000001", "joystick"},
        {"sideways", "level1", "100", "1111111", "sideways"},  // unknown: left as placed
    };
    // On the taxi level LEFT and RIGHT (manual3, manual4) are the only ground steering.
    const Case taxiCases[] = {
        {"manual", "level1", "100", "1111000", "manual"},
        {"tilt", "level1", "010", "0011110", "tilt"},
        {"joystick", "level1", "001", "0011001", "joystick"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stored ? c.stored : "(absent)") + " in " + c.scene);
        // A new in-memory profile for each row keeps the scheme stored by the row before from
        // leaking in. Without it the rows with an absent key would find an old value. setCurrent
        // has to follow, so that prefs reads and writes the new object.
        profile = Profile::open(":memory:");
        Profile::setCurrent(profile.get());
        // A null scheme skips the write, which leaves the key absent as on a first run.
        if (c.stored) prefs::set(keys::controlcheck, c.stored);
        enter(c.scene);
        EXPECT_EQ(ticks(), c.ticks);
        // The main menu scene has no control widgets, so there is nothing to compare there.
        if (std::string(c.scene) != "MainMenu") {
            EXPECT_EQ(widgets(), c.widgets);
        }
        // An absent key is expected to become "manual", while an unknown value has to survive
        // start-up unchanged.
        EXPECT_EQ(prefs::get(keys::controlcheck), c.after);
    }
    for (const Case& c : taxiCases) {
        SCOPED_TRACE(std::string(c.stored) + " on the taxi level");
        profile = Profile::open(":memory:");
        Profile::setCurrent(profile.get());
        prefs::set(keys::controlcheck, c.stored);
        // Level number 11 selects the taxi rules here. The rows above leave this key absent in
        // their new profiles, so the same "tilt" in level1 gives "0000110" there and "0011110"
        // here.
        prefs::set(keys::lvlnum_selected, 11);
        enter(c.scene);
        EXPECT_EQ(widgets(), c.widgets);
    }
}

TEST_F(Settings, SchemeButtonsStoreTheSchemeAndSwitchMarksAndWidgets) {
    struct Step {
        // Lambdas without captures convert to plain function pointers, so a table row can carry
        // the method to call. The parameter is the base panel, which lets the same steps run in
        // the main menu and in a level.
        void (*press)(MenuSettingsPanel&);
        const char* stored;
        const char* ticks;
        const char* widgets;
    };
    // The order matters: a scene starts on manual, so tilt, joystick and manual in turn make each
    // press a real change. The last step also leaves "manual" stored for the second scene.
    const Step steps[] = {
        {[](MenuSettingsPanel& m) { m.chooseTilt(); }, "tilt", "010", "0000110"},
        {[](MenuSettingsPanel& m) { m.chooseJoystick(); }, "joystick", "001", "0000001"},
        {[](MenuSettingsPanel& m) { m.chooseManual(); }, "manual", "100", "1111000"},
    };
    soundPlayer();
    for (const char* scene : {"MainMenu", "level1"}) {
        SCOPED_TRACE(scene);
        enter(scene);
        for (const Step& s : steps) {
            SCOPED_TRACE(s.stored);
            // Cleared before the press, so that clicks() below counts this press and not the ones
            // before it.
            AudioRecorder::clear();
            s.press(*p.panel);
            EXPECT_EQ(prefs::get(keys::controlcheck), s.stored);
            EXPECT_EQ(ticks(), s.ticks);
            // The widgets are compared in the level alone, since the main menu panel does not own
            // them.
            if (std::string(scene) == "level1") {
                EXPECT_EQ(widgets(), s.widgets);
            }
            EXPECT_EQ(clicks(), 1);
        }
    }
}

// Covers three phases: start-up applies the stored volume, a hold ignores the slider, and after
// the hold the slider drives both the stored key and the listener.
TEST_F(Settings, TheSliderTakesEffectOnlyTwoSecondsAfterStartUp) {
    prefs::set(keys::soundslider, 0.8f);
    // The listener starts at a value different from the stored 0.8, so finding 0.8 after entering
    // proves that start-up set it.
    AudioListener::setVolume(0.1f);
    enter("level1");
    EXPECT_FLOAT_EQ(p.slider->value(), 0.8f);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.8f);
    EXPECT_FALSE(p.panel->sliderLive);
    // Moved during the hold and not touched again until the hold is over. The key and the listener
    // have to stay at 0.8 for now.
    p.slider->setValue(0.3f);
    frames(60);  // one second: held
    EXPECT_FLOAT_EQ(prefs::get(keys::soundslider), 0.8f);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.8f);
    // Together with the 60 frames above this makes 121, just over two seconds at 60 frames a
    // second. The 0.3 set during the hold is then taken up without another move of the slider.
    frames(61);  // past two seconds: the slider counts from the next frame
    EXPECT_TRUE(p.panel->sliderLive);
    EXPECT_FLOAT_EQ(prefs::get(keys::soundslider), 0.3f);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.3f);
    p.slider->setValue(0.6f);
    // One frame is enough once the slider is live, since there is no second hold after a change.
    frames(1);
    EXPECT_FLOAT_EQ(prefs::get(keys::soundslider), 0.6f);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.6f);
}

TEST_F(Settings, TheMainMenuPanelsSliderSetsTheVolumeAfterItsHoldToo) {
    prefs::set(keys::soundslider, 0.5f);
    enter("MainMenu");
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.5f);
    // A move within the hold, which the stored 0.5 has to outlast.
    p.slider->setValue(0.4f);
    frames(60);  // held
    EXPECT_FLOAT_EQ(prefs::get(keys::soundslider), 0.5f);
    // 60 + 90 frames make 2.5 seconds, well past the hold, so the next move of the slider has to
    // count.
    frames(90);
    EXPECT_TRUE(p.panel->sliderLive);
    p.slider->setValue(0.2f);
    frames(2);
    EXPECT_FLOAT_EQ(prefs::get(keys::soundslider), 0.2f);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.2f);
}

TEST_F(Settings, TheJoystickSchemeCopiesHalfTheAxesEveryFrame) {
    prefs::set(keys::controlcheck, "joystick");
    enter("level1");
    // One frame before the stick is touched lets the scene run with the joystick at rest.
    frames(1);
    // Full right and half down, at UI pixels from the joystick's centre.
    const Vec3 c = p.stick->transform().position();
    // The press lands on the centre, so the axes below come from the drags alone.
    p.stick->press({c.x, c.y});
    // A drag of 200 to the right is expected to give the full axis value of 1, and half of that,
    // 0.5, is what reaches the key. The vertical axis stays at 0.
    p.stick->moveTo({c.x + 200.f, c.y});
    frames(1);
    EXPECT_FLOAT_EQ(prefs::get(keys::horizonnt), 0.5f);
    EXPECT_FLOAT_EQ(prefs::get(keys::verticnt), 0.f);
    // Half the radius downwards is an axis value of -0.5, halved again to -0.25 in the key. Using
    // the joystick's own radius keeps the expected number right if the radius changes.
    p.stick->moveTo({c.x, c.y - 0.5f * p.stick->radius});
    frames(1);
    EXPECT_NEAR(prefs::get(keys::horizonnt), 0.f, 1e-6f);
    EXPECT_NEAR(prefs::get(keys::verticnt), -0.25f, 1e-4f);
    // Another scheme: the keys are left alone.
    p.panel->chooseTilt();
    // Full right again, which under the joystick scheme would store 0.5. The key has to keep the 0
    // left by the downward drag.
    p.stick->moveTo({c.x + 200.f, c.y});
    frames(1);
    EXPECT_NEAR(prefs::get(keys::horizonnt), 0.f, 1e-6f);
}

TEST_F(Settings, OpeningThePanelInALevelAboveOnePausesBehindAnInterstitial) {
    struct Case {
        const char* scene;
        int level;
        bool pauses;
    };
    // Both conditions are needed for a pause: a gameplay scene and a level number above one. Level
    // 1 fails the second and the main menu fails the first, even with level 5.
    const Case cases[] = {
        {"level1", 1, false},
        {"level1", 2, true},
        {"farm", 3, true},
        {"MainMenu", 5, false},
    };
    adsManager();
    soundPlayer();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " level " + std::to_string(c.level));
        // Set before the scene is entered, so the panel finds the right level from its first
        // frame.
        LevelChoice::currentLevel = c.level;
        enter(c.scene);
        // Cleared after entering, so that the single click expected below can come from
        // openPanel() alone.
        AudioRecorder::clear();
        p.panel->openPanel();
        EXPECT_TRUE(p.soundpanel->activeSelf());
        EXPECT_EQ(Time::timeScale(), c.pauses ? 0.f : 1.f);
        EXPECT_EQ(fullScreenOpens(), c.pauses);
        EXPECT_EQ(clicks(), 1);
        // An advert left open would still be showing in the next row and spoil its check. The
        // extra frames give the close time to arrive, with two to spare beyond the latency.
        if (fullScreenShowing()) {
            net().closeFullScreenAd();
            frames(kAdLatency + 2);
        }
        // The time scale is global and outlives the scene. A row that paused would otherwise leave
        // 0 behind for a later row that expects 1.
        Time::setTimeScale(1.f);
    }
}

TEST_F(Settings, ClosingThePanelResumesAndShowsAnInterstitialInTheMainMenuOnly) {
    adsManager();
    soundPlayer();
    for (const char* scene : {"level1", "MainMenu"}) {
        SCOPED_TRACE(scene);
        LevelChoice::currentLevel = 2;
        enter(scene);
        // The open and paused state is set by hand. Going through openPanel() would add a click
        // and, in the level, an interstitial of its own, and the checks below could not tell them
        // from those of closePanel().
        p.soundpanel->setActive(true);
        Time::setTimeScale(0.f);
        AudioRecorder::clear();
        p.panel->closePanel();
        EXPECT_EQ(Time::timeScale(), 1.f);
        EXPECT_FALSE(p.soundpanel->activeSelf());
        // The level number is 2 in both scenes, so the scene alone decides whether the advert
        // appears.
        EXPECT_EQ(fullScreenOpens(), std::string(scene) == "MainMenu");
        EXPECT_EQ(clicks(), 1);
        if (fullScreenShowing()) {
            net().closeFullScreenAd();
            frames(kAdLatency + 2);
        }
    }
}


// Muting silences every sound until the player unmutes, in the menu and in a
// level, however the volume slider moves meanwhile; the trace shows each
// change of what the player hears.
TEST_F(Settings, MuteHoldsAgainstTheSliderAndTheTraceRecordsEveryChange) {
    std::vector<std::pair<double, bool>> heard;  // the listener's volume and mute, as traced
    // The sink refers to the local vector above, so it is replaced with an empty one at the end of
    // the test. Events other than "listener" are dropped.
    trace::setSink([&](std::string_view event, const TraceFields& fields) {
        if (event != "listener") return;
        // Starts at -1, which is outside the range of a volume, so an event without that field
        // would fail the comparison at the end.
        std::pair<double, bool> h{-1, false};
        for (const TraceField& f : fields) {
            // std::get throws if the field holds another type, so the event has to carry the
            // volume as a double and the mute as a bool.
            if (f.key == "volume") h.first = std::get<double>(f.value);
            if (f.key == "muted") h.second = std::get<bool>(f.value);
        }
        heard.push_back(h);
    });
    soundPlayer();
    for (const char* scene : {"MainMenu", "farm"}) {
        SCOPED_TRACE(scene);
        // Both keys are written again for each scene, because the passes through this loop change
        // them.
        prefs::set(keys::soundslider, 0.7f);
        prefs::set(keys::soundd, 20);  // muted when the scene starts
        SoundToggleButtons* buttons = nullptr;
        // Replaces the builder from the constructor with one that adds the mute buttons. It fills
        // buttons when it runs, so the pointer is null until the scene has been entered.
        sceneFor(scene, [&](Scene& s) {
            buildPanel(s, p, std::string(scene) == "farm");
            buttons = s.createObject("SoundButtons").addComponent<SoundToggleButtons>();
            buttons->soundOnButton = &s.createObject("SoundOn");
            buttons->soundOffButton = &s.createObject("SoundOff");
        });
        enter(scene);
        frames(150);  // past the slider's hold: it writes every frame now
        // Moved while muted: the sound has to stay at 0 now, and the 0.4 has to be remembered for
        // the unmute below.
        p.slider->setValue(0.4f);
        frames(2);
        EXPECT_FLOAT_EQ(AudioListener::heardVolume(), 0.f) << "muted at start stays muted";
        // The buttons are named after the state they show, not the one they bring: pressing the
        // "sound off" button turns the sound on, and the other way round.
        buttons->soundOffPressed();  // unmute
        frames(2);
        EXPECT_FLOAT_EQ(AudioListener::heardVolume(), 0.4f) << "the slider's volume once unmuted";
        buttons->soundOnPressed();  // mute
        // Cleared after the mute, so that the mute's own trace event and click do not count
        // against the checks below.
        heard.clear();
        AudioRecorder::clear();
        // Three different values with 30 frames each give the live slider plenty of chances to
        // break the mute. The last one, 1, is the volume expected once the sound is back.
        for (float v : {0.9f, 0.2f, 1.f}) {
            p.slider->setValue(v);
            frames(30);
            SoundPlayer::instance().playClick();
        }
        EXPECT_FLOAT_EQ(AudioListener::heardVolume(), 0.f);
        // The clicks may still be played and recorded while muted, but at volume 0.
        for (const SoundRecord& r : AudioRecorder::records()) EXPECT_EQ(r.volume, 0.f) << r.clip;
        EXPECT_TRUE(heard.empty()) << "nothing the player hears changed while muted";
        buttons->soundOffPressed();
        frames(1);
        // A fatal check, because back() on an empty vector is undefined.
        ASSERT_FALSE(heard.empty());
        EXPECT_FALSE(heard.back().second);
        EXPECT_NEAR(heard.back().first, 1.0, 1e-6) << "the slider's last value";
    }
    trace::setSink({});
}

// -- mute buttons -----------------------------------------------------------------------

class Mute : public MenuTest {
protected:
    // The main menu gets both pairs of buttons, which share the soundd key and so can be checked
    // against the same expected strings. The single toggle lives in GameLiveMenu and keeps its
    // state under a different key, Sound.
    Mute() {
        sceneFor("MainMenu", [this](Scene& s) {
            on = &s.createObject("SoundOn");
            off = &s.createObject("SoundOff");
            auto* b = s.createObject("SoundButtons").addComponent<SoundToggleButtons>();
            b->soundOnButton = on;
            b->soundOffButton = off;
            pair = b;
            auto* m = s.createObject("Mute").addComponent<MuteToggleButtons>();
            m->soundOnButton = &s.createObject("SoundOn2");
            m->soundOffButton = &s.createObject("SoundOff2");
            other = m;
        });
        sceneFor("GameLiveMenu", [this](Scene& s) {
            muteBtn = &s.createObject("Muted");
            enableBtn = &s.createObject("Enabled");
            toggle = s.createObject("Toggle").addComponent<MuteToggle>();
            toggle->muteButton = muteBtn;
            toggle->enableButton = enableBtn;
        });
    }
    // Shows which of the two buttons is visible: "so ---" while the sound is on, "-- sof" while it
    // is muted. Taking the common base lets it read either pair.
    std::string buttons(SoundPairButtons& b) {
        return std::string(b.soundOnButton->activeSelf() ? "so" : "--") +
               (b.soundOffButton->activeSelf() ? " sof" : " ---");
    }
    SceneObject* on = nullptr;
    SceneObject* off = nullptr;
    SoundToggleButtons* pair = nullptr;
    MuteToggleButtons* other = nullptr;
    SceneObject* muteBtn = nullptr;
    SceneObject* enableBtn = nullptr;
    MuteToggle* toggle = nullptr;
};

TEST_F(Mute, StartUpFollowsTheStoredSoundd) {
    struct Case {
        int soundd;  // -1: absent
        const char* buttons;
        float volume;
        int after;
    };
    // In soundd, 10 means sound on and 20 means muted. An absent key is expected to turn into 10,
    // while 7 is neither and has to stay, with both buttons showing as built.
    const Case cases[] = {
        {-1, "so ---", 1.f, 10},
        {10, "so ---", 1.f, 10},
        {20, "-- sof", 0.f, 20},
        {7, "so sof", 0.4f, 7},  // anything else: nothing changes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("soundd " + std::to_string(c.soundd));
        profile = Profile::open(":memory:");
        Profile::setCurrent(profile.get());
        if (c.soundd >= 0) prefs::set(keys::soundd, c.soundd);
        // 0.4 differs from both volumes that start-up can set, so in the last row it shows that
        // the listener was left alone.
        AudioListener::setVolume(0.4f);
        enter("MainMenu");
        EXPECT_EQ(buttons(*pair), c.buttons);
        EXPECT_EQ(buttons(*other), c.buttons);
        EXPECT_FLOAT_EQ(AudioListener::volume(), c.volume);
        EXPECT_EQ(prefs::get(keys::soundd), c.after);
    }
}

TEST_F(Mute, ThePairOfButtonsMutesAndUnmutes) {
    soundPlayer();
    // The unmuting steps expect a volume of 1, the same as this stored slider value.
    prefs::set(keys::soundslider, 1.f);
    enter("MainMenu");
    struct Step {
        SoundPairButtons* b;
        void (*press)(SoundPairButtons&);
        const char* buttons;
        float volume;
        int soundd;
    };
    // The casts are valid only because the table pairs each lambda with its own kind of object:
    // the first two with pair, the last two with other. Swapping them would be undefined
    // behaviour.
    auto soundon = [](SoundPairButtons& b) { static_cast<SoundToggleButtons&>(b).soundOnPressed(); };
    auto soudoff = [](SoundPairButtons& b) { static_cast<SoundToggleButtons&>(b).soundOffPressed(); };
    auto SoundOn = [](SoundPairButtons& b) { static_cast<MuteToggleButtons&>(b).soundOnPressed(); };
    auto SoundOff = [](SoundPairButtons& b) { static_cast<MuteToggleButtons&>(b).soundOffPressed(); };
    // Has to come after enter(), since the rows copy the pointers that the scene builder sets. The
    // steps alternate mute and unmute, each starting from the state the one before left.
    const Step steps[] = {
        {pair, soundon, "-- sof", 0.f, 20},
        {pair, soudoff, "so ---", 1.f, 10},
        {other, SoundOn, "-- sof", 0.f, 20},
        {other, SoundOff, "so ---", 1.f, 10},
    };
    for (const Step& s : steps) {
        AudioRecorder::clear();
        s.press(*s.b);
        EXPECT_EQ(buttons(*s.b), s.buttons);
        EXPECT_FLOAT_EQ(AudioListener::volume(), s.volume);
        EXPECT_EQ(prefs::get(keys::soundd), s.soundd);
        ASSERT_EQ(AudioRecorder::count("oneShot", "click"), 1);
        // The click plays first: a mute takes the volume away only after it.
        if (s.volume == 0.f) {
            // front() is valid here because the fatal count above has already found a record.
            EXPECT_GT(AudioRecorder::records().front().volume, 0.f);
        }
    }
}

TEST_F(Mute, TheToggleStartsUnmutedEveryTimeAndFlipsWithoutAClick) {
    soundPlayer();
    // The key and the listener are both muted beforehand, so the checks after entering show that
    // start-up resets them rather than finding them right already.
    prefs::set(keys::Sound, "muted");
    AudioListener::setVolume(0.f);
    enter("GameLiveMenu");
    EXPECT_EQ(prefs::get(keys::Sound), "enabled");
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1.f);
    EXPECT_FALSE(muteBtn->activeSelf());
    EXPECT_TRUE(enableBtn->activeSelf());
    // Sounds from entering the scene are dropped, so the count of 0 further down speaks for the
    // two presses alone.
    AudioRecorder::clear();
    toggle->onClick();
    EXPECT_TRUE(toggle->muted);
    EXPECT_EQ(prefs::get(keys::Sound), "muted");
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.f);
    EXPECT_TRUE(muteBtn->activeSelf());
    EXPECT_FALSE(enableBtn->activeSelf());
    toggle->onClick();
    EXPECT_FALSE(toggle->muted);
    EXPECT_EQ(prefs::get(keys::Sound), "enabled");
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1.f);
    EXPECT_EQ(clicks(), 0);
    // Leaving muted and coming back starts unmuted again.
    toggle->onClick();
    // Entering builds the scene again and replaces the toggle, so toggle, muteBtn and enableBtn
    // now point to the new objects.
    enter("GameLiveMenu");
    EXPECT_EQ(prefs::get(keys::Sound), "enabled");
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1.f);
}

}  // namespace
}  // namespace glb::test
