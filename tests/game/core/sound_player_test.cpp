// The sound player: one instance for the run, one-shots at their volume
// scales, and the music layers set from the active scene every frame.
#include "engine/audio/audio_listener.h"
#include "engine/audio/recorder.h"
#include "engine/ui/widgets.h"
#include "game/core/loading_screen.h"
#include "game/core/scene_switches.h"
#include "game/core/prefs.h"
#include "game/core/scenes.h"
#include "game/core/sound_player.h"
#include "tests/game/core/fixture.h"

namespace glb::test {
namespace {

// The samples are a constant 1000 in one channel at 22050 a second, so the default half second is
// 11025 of them. The name matters most: the one-shot test compares it with the clip name in the
// recorder.
std::shared_ptr<AudioClip> tone(const std::string& name, double seconds = 0.5) {
    return AudioClip::fromSamples(name, 22050, 1,
                                  std::vector<int16_t>(static_cast<std::size_t>(22050 * seconds), 1000));
}

// A sound player object as the splash scene carries it: the player, its
// one-shot source, and the two looping music sources as children.
SoundPlayer& addSoundPlayer(Scene& s, const std::string& name = "SoundPlayer") {
    SceneObject& o = s.createObject(name);
    AudioSource* own = o.addComponent<AudioSource>();
    own->playOnAwake = false;
    auto loop = [&](const char* child) {
        AudioSource* src = s.createObject(child, &o).addComponent<AudioSource>();
        src->loop = true;
        src->clip.ptr = tone(child, 2.0);
        // None of the volumes expected below is 0.77, so a layer the player failed to set shows up
        // as a failure.
        src->volume = 0.77f;  // until the player sets it
        return src;
    };
    AudioSource* menu = loop("menumusic");
    AudioSource* game = loop("gameplay");
    SoundPlayer* p = o.addComponent<SoundPlayer>();
    p->menuMusic.reset(menu);
    p->gameplayLoop.reset(game);
    // The first entry spells out std::pair and so fixes the element type; the braces after it
    // convert to that type. These short names are the ones the one-shot test expects in the
    // records.
    for (auto [field, clip] : {std::pair{&p->clickClip, "click"}, {&p->levelCompletedClip, "completed"},
                               {&p->levelFailedClip, "failed"}, {&p->explosionClip, "explosion"},
                               {&p->ringClip, "ring"}, {&p->vehicleSwitchClip, "next"},
                               {&p->typewriterClip, "type"}, {&p->landingGearClip, "gear"}})
        field->ptr = tone(clip);
    return *p;
}

class SoundPlayerTest : public GameTest {
protected:
    // A test gets a player by entering "splash". One that goes straight to another scene has none,
    // which WithoutAPlayerTheCallsDoNothing relies on.
    SoundPlayerTest() {
        sceneFor("splash", [](Scene& s) { addSoundPlayer(s); });
    }
    // The search starts at the player's own object and not at the active scene, so it still finds
    // the layers after a scene change. The name must be one of the children made in
    // addSoundPlayer, since the result is used unchecked.
    AudioSource& layer(const char* child) {
        SceneObject* o = SoundPlayer::instance().object().findChild(child);
        return *o->getComponent<AudioSource>();
    }
    float menu() { return layer("menumusic").volume; }
    float gameplay() { return layer("gameplay").volume; }
};

TEST_F(SoundPlayerTest, MusicLayersFollowTheSceneThePauseStateAndTheSlider) {
    struct Step {
        const char* scene;
        float slider;
        const char* pausedgame;
        float menu;
        float gameplay;
    };
    // The rows run in order in one session and depend on each other. The "GamePlay" row expects 0
    // and 0.6, left over from the "level1" row before it, although the slider is then at 0.3.
    const Step steps[] = {
        {"splash", 0.5f, "", 0.2f, 0.f},
        {"MainMenu", 0.5f, "", 0.5f, 0.f},
        {"MainMenu", 0.8f, "", 0.8f, 0.f},          // the slider, by the next frame
        {"level1", 0.8f, "no", 0.f, 0.8f},
        {"level1", 0.8f, "done", 0.8f, 0.f},        // paused or over: the menu music returns
        {"level1", 0.6f, "no", 0.f, 0.6f},
        {"GamePlay", 0.3f, "no", 0.f, 0.6f},        // not named: unchanged
        {"farm", 0.3f, "done", 0.f, 0.3f},          // farming has no pause rule
        {"splash", 0.f, "", 0.2f, 0.f},             // 0.2 whatever the slider holds
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.scene) + " / " + s.pausedgame);
        // Neighbouring rows with the same scene don't enter it again, so their new slider or pause
        // value has to be picked up by a scene that is already running.
        if (active() != s.scene) enter(s.scene);
        prefs::set(keys::soundslider, s.slider);
        prefs::set(keys::pausedgame, s.pausedgame);
        frames(1);
        EXPECT_FLOAT_EQ(menu(), s.menu);
        EXPECT_FLOAT_EQ(gameplay(), s.gameplay);
    }
}

TEST_F(SoundPlayerTest, PausingAFlightLevelSwitchesLayersWithinOneFrame) {
    enter("splash");
    prefs::set(keys::soundslider, 1.f);
    prefs::set(keys::pausedgame, "no");
    enter("level1");
    frames(1);
    EXPECT_EQ(gameplay(), 1.f);
    // Written in a frame (the pause button) is heard at the next frame's update.
    doAt(engine.frame() + 1, [] { prefs::set(keys::pausedgame, "done"); });
    // The first of these frames does the write and the second runs the update that reads it.
    frames(2);
    EXPECT_EQ(menu(), 1.f);
    EXPECT_EQ(gameplay(), 0.f);
}

TEST_F(SoundPlayerTest, OneShotsPlayAtTheSliderExceptTheFailureSound) {
    enter("splash");
    struct Row {
        void (SoundPlayer::*op)();
        const char* clip;
        bool fullScale;
    };
    // The ring is listed twice in a row: a repeated call must add a record of its own just as the
    // first did.
    const Row rows[] = {
        {&SoundPlayer::playClick, "click", false},
        {&SoundPlayer::playLevelCompleted, "completed", false},
        {&SoundPlayer::playLevelFailed, "failed", true},
        {&SoundPlayer::playExplosion, "explosion", false},
        {&SoundPlayer::playRing, "ring", false},
        {&SoundPlayer::playRing, "ring", false},
        {&SoundPlayer::playVehicleSwitch, "next", false},
        {&SoundPlayer::playLandingGear, "gear", false},
        {&SoundPlayer::playTypewriter, "type", false},
    };
    struct Setting {
        float slider;
        float listener;
    };
    // At slider 0.4 a click is recorded at 0.4 and the failure sound at 1. At slider 0 they give 0
    // and 1. With the listener at 0 both give 0, because the listener scales the failure sound
    // too.
    for (Setting set : {Setting{0.4f, 1.f}, Setting{0.f, 1.f}, Setting{0.4f, 0.f}}) {
        prefs::set(keys::soundslider, set.slider);
        AudioListener::setVolume(set.listener);
        for (const Row& r : rows) {
            AudioRecorder::clear();
            (SoundPlayer::instance().*r.op)();
            // This must stop the test on failure, because back() below needs a record. It also
            // shows that a sound at volume 0 is still recorded.
            ASSERT_EQ(AudioRecorder::records().size(), 1u) << r.clip;
            const SoundRecord& rec = AudioRecorder::records().back();
            EXPECT_EQ(rec.operation, "oneShot");
            EXPECT_EQ(rec.clip, r.clip);
            EXPECT_FLOAT_EQ(rec.volume, (r.fullScale ? 1.f : set.slider) * set.listener)
                << r.clip << " at slider " << set.slider << ", listener " << set.listener;
        }
    }
}

TEST_F(SoundPlayerTest, QuickClicksOverlap) {
    enter("splash");
    prefs::set(keys::soundslider, 1.f);
    SoundPlayer::instance().playClick();
    SoundPlayer::instance().playClick();
    // No frame has run since the first click, so neither half-second clip can have ended. A source
    // that restarted its clip on each call would count 1.
    EXPECT_EQ(SoundPlayer::instance().oneShotSource->oneShotsPlaying(), 2);
}

TEST_F(SoundPlayerTest, ALaterCopyRemovesItselfAndTheFirstKeepsPlaying) {
    sceneFor("MainMenu", [](Scene& s) { addSoundPlayer(s, "SecondPlayer"); });
    enter("splash");
    // The address is taken before the scene change, so the later comparison tells the surviving
    // player from a replacement with the same name.
    SoundPlayer* first = &SoundPlayer::instance();
    enter("MainMenu");
    frames(2);
    EXPECT_EQ(&SoundPlayer::instance(), first);
    EXPECT_EQ(scene().find("/SecondPlayer"), nullptr);
    EXPECT_TRUE(first->object().keptAcrossScenes());
    EXPECT_TRUE(layer("menumusic").isPlaying());
    // A fresh slider value shows that the surviving player still updates its layers, and doesn't
    // just hold the volumes it had.
    prefs::set(keys::soundslider, 0.9f);
    frames(1);
    EXPECT_FLOAT_EQ(menu(), 0.9f);
}

TEST_F(SoundPlayerTest, WithoutAPlayerTheCallsDoNothing) {
    enter("MainMenu");  // started on its own, without the splash
    AudioRecorder::clear();
    SoundPlayer::instance().playClick();
    // The failure sound ignores the slider, so an empty record can't be explained by a slider at
    // 0.
    SoundPlayer::instance().playLevelFailed();
    EXPECT_TRUE(AudioRecorder::records().empty());
}

// The start of every run: "splash" with the sound player and its 3 s switch,
// the loading screen "nxt" filling one step a frame, then "MainMenu".
TEST_F(SoundPlayerTest, LaunchReachesTheMainMenuThroughTheLoadingScreenAtFullVolume) {
    sceneFor("splash", [](Scene& s) {
        addSoundPlayer(s);
        s.createObject("Switch").addComponent<SplashToLoadingTimer>();
    });
    sceneFor("nxt", [](Scene& s) {
        SceneObject& bar = s.createObject("Bar");
        // The count of 100 frames below is for a bar that starts empty.
        bar.addComponent<Image>()->setFillAmount(0);
        bar.addComponent<LoadingBarFiller>();
        LoadingProgress* screen = s.createObject("Loading").addComponent<LoadingProgress>();
        screen->progressText.reset(s.createObject("Progress").addComponent<Text>());
        screen->progressBar.reset(&bar);
    });
    enter("splash");
    // Read before the first frame, so the frame run for the volume checks is part of the 180,
    // which is 3 s at 60 frames a second.
    const int64_t launched = engine.frame();
    frames(1);
    EXPECT_FLOAT_EQ(menu(), 0.2f);
    EXPECT_FLOAT_EQ(gameplay(), 0.f);
    EXPECT_EQ(runUntilScene("nxt", 400) - launched, 180);
    // Nothing in this test writes the slider, so this reads what a new profile gives.
    EXPECT_EQ(prefs::get(keys::soundslider), 1.f) << "a fresh profile has sound at full volume";
    const int64_t loading = engine.frame();
    EXPECT_EQ(runUntilScene("MainMenu", 400) - loading, 100);
    frames(1);
    EXPECT_FLOAT_EQ(menu(), 1.f);
    EXPECT_FLOAT_EQ(gameplay(), 0.f);
    // The message after << is evaluated on failure alone, so front() isn't called on an empty
    // list.
    EXPECT_TRUE(log.lines().empty()) << log.lines().front().text;
}

}  // namespace
}  // namespace glb::test
