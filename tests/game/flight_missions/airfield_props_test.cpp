// The airfield's lights, rain and small animators, stepped at 60 frames a second.
#include "engine/render/light.h"
#include "engine/render/renderer.h"
#include "game/flight/missions/airfield_props.h"
#include "tests/game/flight_missions/missions_fixture.h"

namespace glb::test {
namespace {

// The lambda given to fly() builds the scene and hands raw pointers out to the test, and one frame
// has already run by the time fly() returns. A scene's age is therefore one frame more than the
// frames() calls add up to, which the counts below allow for.
class AirfieldProps : public MissionTest {
protected:
    // The switch test hands LightSwitch no lights, so the tag given here has to be right:
    // "Spotlight" for the pair it turns over, "dir" for the sun.
    static Light& light(Scene& s, const std::string& name, const char* tag, bool on, float intensity = 1) {
        SceneObject& o = s.createObject(name);
        o.setTag(tag);
        Light* l = o.addComponent<Light>();
        l->setEnabled(on);
        l->intensity = intensity;
        return *l;
    }
};

TEST_F(AirfieldProps, TheLightsButtonTurnsBothSpotlightsOverAndTheSunAgainstThem) {
    Light *a = nullptr, *b = nullptr, *sun = nullptr;
    LightSwitch* button = nullptr;
    fly(1, [&](Scene& s) {
        a = &light(s, "SpotA", "Spotlight", false);
        b = &light(s, "SpotB", "Spotlight", false);
        sun = &light(s, "Sun", "dir", true, 0.6f);
        button = s.createObject("LightsButton").addComponent<LightSwitch>();
    });
    button->toggleLights();
    EXPECT_TRUE(a->enabled());
    EXPECT_TRUE(b->enabled());
    EXPECT_EQ(sun->intensity, 0.f) << "headlights on, sun out";
    button->toggleLights();
    EXPECT_FALSE(a->enabled());
    EXPECT_FALSE(b->enabled());
    EXPECT_FLOAT_EQ(sun->intensity, 0.6f);
    // Out of step, the second spotlight decides the sun.
    a->setEnabled(true);
    // Each spotlight is inverted on its own: A goes from on to off, B from off to on. The sun
    // follows B and goes out; had A decided, it would be back at 0.6.
    button->toggleLights();
    EXPECT_FALSE(a->enabled());
    EXPECT_TRUE(b->enabled());
    EXPECT_EQ(sun->intensity, 0.f);
}

TEST_F(AirfieldProps, RainFallsTwentySecondsAndStopsFive) {
    SceneObject* rain = nullptr;
    fly(7, [&](Scene& s) {
        // The rain starts switched off, so the first row of the table also proves that the cycle
        // itself turns it on.
        rain = &panel(s, "Rain", nullptr, false);
        s.createObject("Weather").addComponent<RainCycle>()->rainobjectz = rain;
    });
    // The table: (seconds since the scene started, raining).
    const std::pair<float, bool> timetable[] = {{0.5f, true}, {19.9f, true}, {20.1f, false}, {24.9f, false},
                                                {25.1f, true}, {44.9f, true}, {45.1f, false}, {50.1f, true}};
    float now = 1.f / 60;  // the first frame ran
    for (auto [at, raining] : timetable) {
        // The half rounds to the nearest frame, since a float product such as 28.9999 would
        // otherwise be cut to 28 and the error would add up from row to row. From 0.5 s to 19.9 s
        // this gives 1164 frames.
        frames(static_cast<int>((at - now) * kSecond + 0.5f));
        now = at;
        EXPECT_EQ(on(rain), raining) << "at " << at << " s";
    }
}

TEST_F(AirfieldProps, TheBlinkersFollowTheirCycles) {
    std::vector<Light*> flashing;
    Light* red = nullptr;
    fly(1, [&](Scene& s) {
        auto* f = s.createObject("Runway").addComponent<FlashingLights>();
        // Five lights go in, one more than the component drives. They start at 1, a value the
        // cycle is not seen to use at the sampled moments, so an untouched light can be told from
        // a driven one.
        for (int i = 0; i < 5; ++i) {
            flashing.push_back(&light(s, "L" + std::to_string(i), "Untagged", true, 1));
            f->lights.emplace_back(flashing.back());
        }
        red = &light(s, "Mast", "Untagged", true, 1);
        s.createObject("MastBlink").addComponent<BlinkingLight>()->lights.emplace_back(red);
    });
    EXPECT_FLOAT_EQ(flashing[0]->intensity, 0.6f);
    EXPECT_FLOAT_EQ(flashing[4]->intensity, 1.f) << "only four are driven";
    EXPECT_EQ(red->intensity, 0.f);
    // With the frame from fly() this makes 31 frames, 31/60 = 0.52 s.
    frames(kSecond / 2);  // 0.52 s
    EXPECT_EQ(red->intensity, 2.f);
    EXPECT_FLOAT_EQ(flashing[3]->intensity, 0.6f);
    frames(kSecond * 3 / 4);  // 1.27 s
    EXPECT_EQ(flashing[3]->intensity, 3.f);
    EXPECT_EQ(red->intensity, 0.f);
    frames(kSecond);  // 2.27 s: the cycle started over
    EXPECT_FLOAT_EQ(flashing[0]->intensity, 0.6f);
    EXPECT_EQ(red->intensity, 0.f);
}

TEST_F(AirfieldProps, SwitchOffPropsRestartTheirDelayEachTimeTheyAreSwitchedOn) {
    SceneObject *slow = nullptr, *quick = nullptr;
    fly(1, [&](Scene& s) {
        slow = &s.createObject("Smoke");
        slow->addComponent<TimedSwitchOff>();
        quick = &s.createObject("Flash");
        quick->addComponent<QuickSwitchOff>();
    });
    // 57 frames and the one from fly() make 58, just short of a second; three more make 61, just
    // past it. The margins keep the test from depending on the exact frame of the switch.
    frames(kSecond - 3);
    EXPECT_TRUE(on(quick));
    frames(3);
    EXPECT_FALSE(on(quick));
    EXPECT_TRUE(on(slow));
    frames(kSecond);
    EXPECT_FALSE(on(slow)) << "2 s after the start";
    // The delay has to count afresh from here. A timer that ran once from the scene's start would
    // leave the smoke on for good; 118 frames are still under 2 s and 121 are over.
    slow->setActive(true);
    frames(2 * kSecond - 2);
    EXPECT_TRUE(on(slow));
    frames(3);
    EXPECT_FALSE(on(slow)) << "2 s after it was switched on again";
}

TEST_F(AirfieldProps, TheProgressSliderClimbsOneAFrameAndStopsAtAHundred) {
    Slider* bar = nullptr;
    fly(1, [&](Scene& s) {
        bar = s.createObject("Bar").addComponent<Slider>();
        bar->maxValue = 100;
        auto* p = s.createObject("Loader").addComponent<ProgressSlider>();
        p->slider = bar;
        // Starting at 98 lets three frames cover a step, the arrival at 100 and the hold there.
        // The first frame shows the starting number itself, before any step.
        p->num = 98;
    });
    EXPECT_EQ(bar->value(), 98.f);
    std::vector<float> shown;
    for (int i = 0; i < 3; ++i) {
        frames(1);
        shown.push_back(bar->value());
    }
    EXPECT_EQ(shown, (std::vector<float>{99, 100, 100}));
}

TEST_F(AirfieldProps, MovingPartsSlideSwingAndSpinTheirWays) {
    SceneObject *slide = nullptr, *swing = nullptr, *spin = nullptr;
    fly(1, [&](Scene& s) {
        slide = &s.createObject("Boat");
        slide->transform().setLocalPosition({5, 0, 0});
        slide->addComponent<SlidingProp>();
        swing = &s.createObject("Ladder");
        swing->addComponent<SwingingProp>()->rotFl = 40;
        spin = &s.createObject("Beacon");
        spin->addComponent<SpinningProp>();
    });
    const double t0 = Time::now();
    frames(kSecond - 1);  // 1 s of game time
    const float t = static_cast<float>(Time::now());
    ASSERT_NEAR(t - t0, 59.f / 60, 1e-4);
    // Both positions follow from the absolute game time, not from steps added up. At t = 1 the
    // slide is at 5 + pingPong(20, 30) = 25, and the swing at 360 - pingPong(50, 40) = 330
    // degrees, which is how a turn of -30 reads back.
    EXPECT_NEAR(slide->transform().localPosition().x, 5 + pingPong(t * 20, 30), 1e-3);
    EXPECT_NEAR(swing->transform().localEulerAngles().x, 360 - pingPong(t * 50, 40), 1e-2);
    // Paused: the slide stands still, the spinner keeps stepping.
    Time::setTimeScale(0);
    const float x = slide->transform().localPosition().x;
    const Quat before = spin->transform().localRotation();
    // A zero time scale freezes the clock the slide is computed from, while the spinner turns a
    // fixed 200 degrees a frame. The angle between two rotations is the shorter way round, so it
    // reads 360 - 200 = 160.
    frames(1);
    EXPECT_EQ(slide->transform().localPosition().x, x);
    EXPECT_NEAR(angleBetween(before, spin->transform().localRotation()), 160.f, 1e-2) << "200 degrees the other way round";
}

TEST_F(AirfieldProps, TheLevelLabelAndTheHiddenMarker) {
    Text* label = nullptr;
    MeshRenderer* marker = nullptr;
    fly(12, [&](Scene& s) {
        label = text(s, "LevelNo");
        label->object().addComponent<LevelNumberCaption>();
        SceneObject& m = s.createObject("WP");
        marker = m.addComponent<MeshRenderer>();
        m.addComponent<WaypointMarker>();
    });
    EXPECT_EQ(label->text, "12");
    // The renderer alone is switched off.
    EXPECT_FALSE(marker->enabled());
    EXPECT_TRUE(marker->object().activeSelf()) << "the marker stays in the scene";
}

}  // namespace
}  // namespace glb::test
