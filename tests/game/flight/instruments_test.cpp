// The briefing, the instruments, the control widgets and the cloud layer, each
// in a scene of a few objects built in code.
#include "engine/render/material.h"
#include "engine/render/particles.h"
#include "engine/ui/gui.h"
#include "game/core/scenes.h"
#include "game/flight/clouds.h"
#include "game/flight/flight_controller.h"
#include "game/flight/flight_model.h"
#include "game/flight/instruments.h"
#include "game/flight/plane_controls.h"
#include "platform/minimap/minimap.h"
#include "tests/game/menu/menu_fixture.h"

namespace glb::test {
namespace {

// Runs the flight HUD's components through whole frames and checks what they leave in texts, bars,
// renderers and the preference store. Each test hands play() a builder that makes a few objects
// and keeps raw pointers to their components; the builder has run by the time play() returns. The
// test then writes preference keys, injects input or moves a widget, advances frames and reads the
// results. Components mostly meet through those keys, so the store carries values from one step of
// a test to the next. The cloud tests add static state of their own, which their fixture resets
// around each test.
class FlightInstruments : public MenuTest {
protected:
    // The level is chosen before the scene is entered, so components already find it when they
    // start. The scene is level 1's whatever number is passed, which lets a test pick level 4's or
    // level 20's briefing without building that level.
    void play(int level, std::function<void(Scene&)> builder) {
        soundPlayer();
        LevelChoice::chooseLevel(level);
        sceneFor(scenes::level1, std::move(builder));
        enter(scenes::level1);
    }
    // Assumes 60 frames a second and rounds to the nearest frame: 0.2 s is 12 frames, 5.1 s is
    // 306.
    void seconds(float s) { frames(static_cast<int>(s * 60.f + 0.5f)); }
};

TEST_F(FlightInstruments, TheBriefingTypesOneLetterAndOneClickAFrame) {
    // Some levels share a text: 12 reads as 10 and 15 as 5. Level 20 has none, the case the next
    // test plays.
    EXPECT_EQ(BriefingTyper::briefing(12), BriefingTyper::briefing(10));
    EXPECT_EQ(BriefingTyper::briefing(15), BriefingTyper::briefing(5));
    EXPECT_EQ(BriefingTyper::briefing(20), "");
    Text* shown = nullptr;
    play(4, [&](Scene& s) {
        SceneObject& o = s.createObject("Briefing");
        shown = o.addComponent<Text>();
        o.addComponent<BriefingTyper>()->textComp = shown;
    });
    const std::string full = BriefingTyper::briefing(4);
    ASSERT_EQ(full, "RACE\nCOMPETE WITH OTHER FLYING PLANES\n\nREACH DESTINATION IN GIVEN TIME");
    // Taken as a starting count, so only the clicks made while typing are compared below.
    const int clicksBefore = clicks();
    frames(10);
    // Ten frames give exactly ten letters, so entering the scene has typed nothing yet.
    EXPECT_EQ(shown->text, full.substr(0, 10));
    // With the ten frames above this runs ten past the last letter: the text must stay whole and
    // the clicks must stop. Line breaks count as letters and click too.
    frames(static_cast<int>(full.size()));
    EXPECT_EQ(shown->text, full);
    EXPECT_EQ(clicks() - clicksBefore, static_cast<int>(full.size()));
}

TEST_F(FlightInstruments, ALevelWithoutABriefingTypesTheTextTheSceneGave) {
    Text* shown = nullptr;
    play(20, [&](Scene& s) {
        SceneObject& o = s.createObject("Briefing");
        shown = o.addComponent<Text>();
        shown->text = "GO";
        o.addComponent<BriefingTyper>()->textComp = shown;
    });
    // The text set in the builder is taken as the source and typed again from its first letter.
    // Four frames in all for two letters also show that it stops at the end.
    frames(1);
    EXPECT_EQ(shown->text, "G");
    frames(3);
    EXPECT_EQ(shown->text, "GO");
}

TEST_F(FlightInstruments, TheDialClimbsTenASecondToSevenHundredAndCapsThePropellerAt62) {
    SpeedDial* dial = nullptr;
    PropellerSpinner* prop = nullptr;
    play(1, [&](Scene& s) {
        SceneObject& d = s.createObject("Dial");
        s.createObject("needle", &d);
        SceneObject& tmpl = s.createObject("speedLabelTemplate", &d);
        s.createObject("speedText", &tmpl).addComponent<Text>();
        dial = d.addComponent<SpeedDial>();
        prop = s.createObject("Prop").addComponent<PropellerSpinner>();
    });
    // The printed scale: 0, 70, ... 700.
    SceneObject* last = scene().findByName("speedLabel10");
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->findChild("speedText")->getComponent<Text>()->text, "700");
    // The template only serves to make the numbered labels and is itself hidden afterwards.
    EXPECT_FALSE(scene().findByName("speedLabelTemplate")->activeSelf());
    // The needle's angle falls as the speed rises, a sweep of 250 degrees from 230 down to -20.
    EXPECT_FLOAT_EQ(dial->needleAngle(0), 230.f);
    EXPECT_FLOAT_EQ(dial->needleAngle(700), -20.f);

    prefs::set(keys::throtlespeed, 700.f);
    seconds(6);
    EXPECT_NEAR(dial->speed, 60.f, 0.5f);
    EXPECT_LE(prefs::get(keys::throtlespeedNEW), 61.f);
    // Twelve frames at ten a second add 2, taking the dial from about 60 to 62, where the
    // propeller's value is already at its cap although the dial goes on climbing.
    seconds(0.2f);
    EXPECT_GT(dial->speed, 61.01f);
    EXPECT_FLOAT_EQ(prefs::get(keys::throtlespeedNEW), 62.f);
    const Quat before = prop->transform().localRotation();
    frames(1);
    // The stored value is used as degrees per frame, not per second.
    EXPECT_NEAR(angleBetween(before, prop->transform().localRotation()), 62.f, 0.01f);
    // The frames so far come to 4183, or about 697 on the dial. The next 36 would make it 703, so
    // the last check sees the stop at 700.
    seconds(63.5f);
    EXPECT_LT(dial->speed, 700.f);
    seconds(0.6f);
    EXPECT_FLOAT_EQ(dial->speed, 700.f);
    // Above the throttle it falls 20 a second.
    prefs::set(keys::throtlespeed, 0.f);
    seconds(1);
    EXPECT_NEAR(dial->speed, 680.f, 0.5f);
}

TEST_F(FlightInstruments, ThePropellerSpinsUpTwoDegreesAFrameEachFrame) {
    PropellerSpinner* prop = nullptr;
    play(1, [&](Scene& s) { prop = s.createObject("Prop").addComponent<PropellerSpinner>(); });
    // No dial is in this scene to write the key, so the test sets the propeller's speed itself.
    prefs::set(keys::throtlespeedNEW, 0.f);
    Quat before = prop->transform().localRotation();
    frames(1);
    EXPECT_NEAR(angleBetween(before, prop->transform().localRotation()), 3.f, 0.01f) << "idle";
    prefs::set(keys::throtlespeedNEW, 30.f);
    std::vector<float> steps;
    for (int i = 0; i < 4; ++i) {
        before = prop->transform().localRotation();
        frames(1);
        steps.push_back(angleBetween(before, prop->transform().localRotation()));
    }
    // The spin-up starts from rest, not from the idle 3 degrees: the first frame turns 0, the
    // second 2 and the fourth 6.
    EXPECT_NEAR(steps[0], 0.f, 0.01f);
    EXPECT_NEAR(steps[1], 2.f, 0.01f);
    EXPECT_NEAR(steps[3], 6.f, 0.01f);
}

TEST_F(FlightInstruments, TheAltitudeReadsInWholeFeet) {
    struct Case {
        float altitude;
        const char* text;
    } cases[] = {{49.9f, "49ft"}, {152.7f, "152ft"}, {0.f, "0ft"}};
    // The fraction is cut off, not rounded: 152.7 reads 152ft, not 153ft.
    for (const Case& c : cases) EXPECT_EQ(AltitudeReadout::text(c.altitude), c.text);
    Text* shown = nullptr;
    Slider* bar = nullptr;
    play(1, [&](Scene& s) {
        SceneObject& o = s.createObject("Altitude");
        bar = o.addComponent<Slider>();
        bar->maxValue = 600;
        shown = s.createObject("Text").addComponent<Text>();
        o.addComponent<AltitudeReadout>()->highaltitudetext = shown;
    });
    prefs::set(keys::checkaltitude, 49.9f);
    frames(1);
    EXPECT_EQ(shown->text, "49ft");
    // The bar keeps the fraction that the text drops.
    EXPECT_FLOAT_EQ(bar->value(), 49.9f);
}

TEST_F(FlightInstruments, MinimapMarkersComeOnOnlyOnceTheControlsAreUpAndTwoPointFourSecondsHavePassed) {
    struct Case {
        float controlsAt;  // seconds after the start that "Mobilecanvas" goes "ON"
        float onAt;        // when the markers are on
    } cases[] = {{1.f, 2.4f}, {3.f, 3.f}};
    // The markers come on at the later of the two times: controls at 1 s still wait for 2.4 s,
    // while controls at 3 s bring them on at once.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.controlsAt);
        std::vector<MinimapMarker*> markers;
        // Set before the scene starts, so the switch cannot find an "ON" meant for something
        // earlier.
        prefs::set(keys::Mobilecanvas, "OFF");
        play(1, [&](Scene& s) {
            auto* sw = s.createObject("Switch").addComponent<MinimapMarkersSwitch>();
            // One marker more than the switch uses, to show that the seventh entry is left alone.
            for (int i = 0; i < 7; ++i) {
                SceneObject& m = s.createObject("Marker " + std::to_string(i));
                MinimapMarker* marker = m.addComponent<MinimapMarker>();
                marker->setEnabled(false);
                markers.push_back(marker);
                sw->minimapon.emplace_back(&m);
            }
        });
        const int64_t start = engine.frame();
        // Turns seconds after the start into an absolute engine frame, because the second case
        // begins where the first one ended.
        auto at = [&](float s) { return start + static_cast<int64_t>(s * 60.f + 0.5f); };
        doAt(at(c.controlsAt), [] { prefs::set(keys::Mobilecanvas, "ON"); });
        // Looks three frames before the expected moment and three after it: for 2.4 s, at frames
        // 141 and 147.
        frames(static_cast<int>(at(c.onAt) - start) - 3);
        EXPECT_FALSE(markers[0]->enabled());
        frames(6);
        for (int i = 0; i < 6; ++i) EXPECT_TRUE(markers[static_cast<std::size_t>(i)]->enabled()) << i;
        EXPECT_FALSE(markers[6]->enabled()) << "only six entries are used";
        // The switch takes the "ON" back once it has acted on it.
        EXPECT_EQ(prefs::get(keys::Mobilecanvas), "OFF");
    }
}

TEST_F(FlightInstruments, TheSpeedButtonCyclesOneTwoThreeAndTheBoosterGaugeDrainsInTenSeconds) {
    ControlWidgets* widgets = nullptr;
    Image* gauge = nullptr;
    Text* label = nullptr;
    play(1, [&](Scene& s) {
        SceneObject& o = s.createObject("Controls");
        widgets = o.addComponent<ControlWidgets>();
        gauge = s.createObject("Gauge").addComponent<Image>();
        label = s.createObject("Label").addComponent<Text>();
        widgets->boosterimg = gauge;
        widgets->powertext = label;
    });
    frames(1);
    // Pairs of powerpluszPP and powerpluszPPtt after each press, in the order 2, 3, 1; the start
    // is setting 1, so the third press comes full circle.
    const std::pair<float, float> settings[] = {{1.5f, 1.f}, {2.f, 1.2f}, {1.f, 0.75f}};
    EXPECT_FLOAT_EQ(prefs::get(keys::powerpluszPP), 1.f);
    EXPECT_FLOAT_EQ(prefs::get(keys::powerpluszPPtt), 0.75f);
    const char* labels[] = {"2", "3", "1"};
    for (int i = 0; i < 3; ++i) {
        widgets->powerupFN();
        EXPECT_FLOAT_EQ(prefs::get(keys::powerpluszPP), settings[i].first);
        EXPECT_FLOAT_EQ(prefs::get(keys::powerpluszPPtt), settings[i].second);
        EXPECT_EQ(label->text, labels[i]);
    }
    gauge->setFillAmount(1.f);
    // In this key 10 drains the gauge and 20 refills it. Draining costs 0.1 a second, so five
    // seconds leave half.
    prefs::set(keys::LongPressEventTriggerHeightU_P, 10);
    seconds(5);
    EXPECT_NEAR(gauge->fillAmount(), 0.5f, 0.01f);
    // A tenth of a second past empty, which also checks that the gauge stops at 0.
    seconds(5.1f);
    EXPECT_FLOAT_EQ(gauge->fillAmount(), 0.f);
    prefs::set(keys::LongPressEventTriggerHeightU_P, 20);
    seconds(10);
    // Refilling is slower than draining: 0.3 in ten seconds against a whole gauge.
    EXPECT_NEAR(gauge->fillAmount(), 0.3f, 0.01f);
}

TEST_F(FlightInstruments, DesktopKeysActOnlyOnTheirOwnPressAndRelease) {
    Scrollbar* throttle = nullptr;
    play(1, [&](Scene& s) {
        s.createObject("Directions").addComponent<DirectionButtons>();
        SceneObject& t = s.createObject("Throttle");
        throttle = t.addComponent<Scrollbar>();
        t.addComponent<ThrottleAxis>();
    });
    frames(1);
    struct Case {
        Key key;
        const FloatKey* stored;
        float pressed;
    } cases[] = {{Key::Up, &keys::LongPressupdown, 1.f},
                 {Key::Down, &keys::LongPressupdown, -1.f},
                 {Key::Left, &keys::LongPressleftright, 1.f},
                 {Key::Right, &keys::LongPressleftright, -1.f}};
    for (const Case& c : cases) {
        Input::injectKeyDown(c.key);
        frames(1);
        EXPECT_EQ(prefs::get(*c.stored), c.pressed);
        // A finger on the on-screen button lets go while the key is held: the key does not take it back.
        prefs::set(*c.stored, 0.f);
        frames(5);
        EXPECT_EQ(prefs::get(*c.stored), 0.f);
        // Puts the pressed value back, so that the zero read next comes from the release and not
        // from the line above.
        prefs::set(*c.stored, c.pressed);
        Input::injectKeyUp(c.key);
        frames(1);
        EXPECT_EQ(prefs::get(*c.stored), 0.f);
    }
    Input::injectKeyDown(Key::W);
    frames(1);
    EXPECT_FLOAT_EQ(throttle->value(), 1.f);
    EXPECT_FLOAT_EQ(prefs::get(keys::throtlespeed), 700.f);
    throttle->setValue(0.8f);  // a finger on the control wins while the key is held
    frames(3);
    EXPECT_FLOAT_EQ(throttle->value(), 0.8f);
    Input::injectKeyUp(Key::W);
    frames(1);
    // Releasing the key centres the control whatever it held, so the finger's 0.8 becomes 0.5.
    EXPECT_FLOAT_EQ(throttle->value(), 0.5f);
    Input::injectKeyDown(Key::S);
    frames(1);
    EXPECT_FLOAT_EQ(throttle->value(), 0.f);
}

TEST_F(FlightInstruments, TheFailedPanelTakesTheThrottleAwayOnce) {
    Scrollbar* throttle = nullptr;
    ThrottleAxis* link = nullptr;
    SceneObject* failed = nullptr;
    play(1, [&](Scene& s) {
        failed = &panel(s, "Failed", nullptr, false);
        SceneObject& t = s.createObject("Throttle");
        throttle = t.addComponent<Scrollbar>();
        link = t.addComponent<ThrottleAxis>();
        SceneObject& g = s.createObject("GameManager");
        auto* gm = g.addComponent<FlightLevelController>();
        gm->levelfailpanel = failed;
        auto* drop = g.addComponent<ThrottleDropOnFail>();
        drop->gm = gm;
        drop->scroll = link;
    });
    frames(1);
    throttle->setValue(0.7f);
    frames(3);
    EXPECT_FLOAT_EQ(throttle->value(), 0.7f) << "nothing while the panel is hidden";
    EXPECT_TRUE(link->enabled());
    failed->setActive(true);
    frames(1);
    // The control falls to 0 in the first frame that finds the panel shown, yet the stored
    // throttle stays at 0.7 * 700 = 490: the drop itself is not passed on.
    EXPECT_FLOAT_EQ(throttle->value(), 0.f);
    EXPECT_FALSE(link->enabled());
    // The control no longer reaches the aeroplane.
    EXPECT_FLOAT_EQ(prefs::get(keys::throtlespeed), 0.7f * 700.f);
    throttle->setValue(1.f);
    EXPECT_FLOAT_EQ(prefs::get(keys::throtlespeed), 0.7f * 700.f);
}

class Clouds : public FlightInstruments {
protected:
    struct Set {
        ParticleSystem* system;
        ParticleRenderer* renderer;
    };
    // Makes one object per number, the number going into its name, and returns the parts in the
    // order asked for. The closing frame lets the sets apply the current selection before the
    // caller looks.
    std::vector<Set> build(std::initializer_list<int> which) {
        std::vector<Set> out;
        play(1, [&](Scene& s) {
            s.createObject("Panel").addComponent<CloudControls>();
            for (int k : which) {
                SceneObject& o = s.createObject("cloud" + std::to_string(k));
                ParticleSystem* ps = o.addComponent<ParticleSystem>();
                ps->rateOverTime = 40;
                out.push_back({ps, o.addComponent<ParticleRenderer>()});
                o.addComponent<CloudSet>();
            }
        });
        frames(1);
        return out;
    }
    // The state CloudSet shares outlives a scene, so it is reset on both sides of a test: nothing
    // comes in from an earlier one or leaks to the next.
    void SetUp() override { CloudSet::resetShared(); }
    void TearDown() override { CloudSet::resetShared(); }
};

TEST_F(Clouds, OnlyTheSelectedSetShowsAndItsButtonSelectsAnother) {
    std::vector<Set> sets = build({1, 2, 3, 4, 5, 6});
    // Set 5 is the one selected after a reset.
    for (int k = 1; k <= 6; ++k) EXPECT_EQ(sets[static_cast<std::size_t>(k - 1)].renderer->enabled(), k == 5) << k;
    Gui::injectPress("2");
    frames(1);
    EXPECT_EQ(CloudSet::labels[1], "x");
    for (int k : {1, 3, 4, 5, 6}) EXPECT_EQ(CloudSet::labels[static_cast<std::size_t>(k - 1)], std::to_string(k));
    // The labels are checked one frame after the press, the renderers a frame later.
    frames(1);
    for (int k = 1; k <= 6; ++k) EXPECT_EQ(sets[static_cast<std::size_t>(k - 1)].renderer->enabled(), k == 2) << k;
}

TEST_F(Clouds, ASceneWithOnlySetOneHidesItUntilItsButtonIsPressed) {
    std::vector<Set> sets = build({1});
    // The selection is still 5, which this scene does not have, so nothing shows.
    EXPECT_FALSE(sets[0].renderer->enabled());
    Gui::injectPress("1");
    frames(2);
    EXPECT_TRUE(sets[0].renderer->enabled());
}

TEST_F(Clouds, DensityScalesTheSharedRateAndDarknessTintsKeepingAlpha) {
    std::vector<Set> sets = build({4, 5});
    Material& m = sets[1].renderer->material();
    m.tintColor = Color{1, 1, 1, 0.7f};
    CloudControls::density = 0.5f;
    CloudControls::darkness = 0.4f;
    frames(1);
    // The hidden set 4 is scaled as well: 40 * 0.5 = 20.
    for (const Set& s : sets) EXPECT_FLOAT_EQ(s.system->rateOverTime, 20.f);
    const Color tint = sets[1].renderer->material().tintColor;
    // Darkness is taken off white: 1 - 0.4 = 0.6 in each colour channel, with the alpha of 0.7
    // kept.
    EXPECT_NEAR(tint.r, 0.6f, 1e-5f);
    EXPECT_NEAR(tint.g, 0.6f, 1e-5f);
    EXPECT_NEAR(tint.b, 0.6f, 1e-5f);
    EXPECT_FLOAT_EQ(tint.a, 0.7f);
    EXPECT_TRUE(log.contains("0.5"));
}

}  // namespace
}  // namespace glb::test
