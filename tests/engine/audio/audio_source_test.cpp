// AudioSource over the silent recorder: what is recorded (and traced) for
// plays, one-shots, stops and pauses, the heard volume under the listener, and
// how clips end in the sound clock.
#include <gmock/gmock.h>

#include "tests/engine/audio/audio_fixture.h"

namespace glb::test {
namespace {

using ::testing::ElementsAre;

class Sources : public AudioTest {};

TEST_F(Sources, TwoOneShotsInOneFrameAreBothRecordedAndOverlap) {
    AudioSource& s = source();
    s.volume = 0.8f;
    auto click = silentClip("click", 0.5);
    engine.runFrame();
    s.playOneShot(click, 0.5f);
    s.playOneShot(asset(click), 0.5f);
    EXPECT_EQ(s.oneShotsPlaying(), 2);
    EXPECT_FALSE(s.isPlaying());  // one-shots are not the source's clip
    ASSERT_EQ(AudioRecorder::count("oneShot", "click"), 2);
    for (const SoundRecord& r : AudioRecorder::records()) {
        EXPECT_EQ(r.frame, 0);
        EXPECT_FLOAT_EQ(r.volume, 0.4f);
        EXPECT_EQ(r.object, "speaker");
    }
    ASSERT_EQ(traced.size(), 2u);
    EXPECT_EQ(traced[1].operation, "oneShot");
    EXPECT_EQ(traced[1].clip, "click");
    EXPECT_NEAR(traced[1].volume, 0.4, 1e-6);
    EXPECT_EQ(traced[1].object, "speaker");

    engine.runFrames(29);  // 29/60 s: still sounding
    EXPECT_EQ(s.oneShotsPlaying(), 2);
    engine.runFrames(2);
    EXPECT_EQ(s.oneShotsPlaying(), 0);
}

// Heard volume = source volume * one-shot scale * listener volume, each
// clamped to 0..1; listener volume 0 (sound off) makes every sound silent.
TEST_F(Sources, HeardVolumeIsSourceTimesScaleTimesListener) {
    struct Case {
        float volume, scale, listener;
        float oneShot, play;  // heard
    } cases[] = {
        {1, 1, 1, 1, 1},          {0.5f, 1, 1, 0.5f, 0.5f}, {0.5f, 0.5f, 1, 0.25f, 0.5f},
        {0.8f, 0.5f, 0.5f, 0.2f, 0.4f}, {1, 1, 0, 0, 0},    {0.7f, 0.3f, 0, 0, 0},
        {1, 2, 1, 1, 1},          {-1, 1, 1, 0, 0},         {1, 1, 2, 1, 1},
        {1, 0, 1, 0, 1},
    };
    AudioSource& s = source();
    s.clip = asset(silentClip("tone", 1));
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.volume << " * " << c.scale << " * " << c.listener);
        AudioRecorder::clear();
        s.volume = c.volume;
        AudioListener::setVolume(c.listener);
        s.playOneShot(s.clip, c.scale);
        s.play();
        ASSERT_EQ(AudioRecorder::records().size(), 2u);
        EXPECT_NEAR(AudioRecorder::records()[0].volume, c.oneShot, 1e-6);
        EXPECT_NEAR(AudioRecorder::records()[1].volume, c.play, 1e-6);
    }
}

TEST_F(Sources, ALoopPlaysOncePerPlayNotEveryFrame) {
    AudioSource& s = source();
    s.clip = asset(silentClip("music", 0.5));
    s.loop = true;
    s.play();
    engine.runFrames(126);  // over four times the clip's length
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 0.1, 1e-6);  // 2.1 s into a 0.5 s loop
    engine.runFrames(15);
    EXPECT_NEAR(s.time(), 0.35, 1e-6);
    EXPECT_EQ(AudioRecorder::count("play", "music"), 1);
    s.play();  // again: from the start, one more record
    EXPECT_EQ(AudioRecorder::count("play", "music"), 2);
    EXPECT_NEAR(s.time(), 0.0, 1e-9);
}

TEST_F(Sources, AClipEndsAfterItsLengthAndPitch) {
    struct Case {
        float pitch;
        int framesPlaying;  // 60 frames a second
    } cases[] = {{1, 30}, {2, 15}, {0.5f, 60}};
    AudioSource& s = source();
    s.clip = asset(silentClip("horn", 0.5));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pitch);
        s.pitch = c.pitch;
        s.play();
        engine.runFrames(c.framesPlaying - 1);
        EXPECT_TRUE(s.isPlaying());
        engine.runFrames(1);
        EXPECT_FALSE(s.isPlaying());
        EXPECT_NEAR(s.time(), 0.5, 1e-9);
    }
}

TEST_F(Sources, StopSilencesTheClipAndTheOneShots) {
    AudioSource& s = source();
    s.clip = asset(silentClip("engine", 2));
    s.play();
    s.playOneShot(silentClip("ring", 1));
    engine.runFrame();
    s.stop();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(s.oneShotsPlaying(), 0);
    s.stop();  // nothing sounds: nothing to record
    EXPECT_EQ(AudioRecorder::count("stop"), 1);
    EXPECT_EQ(AudioRecorder::count("stop", "engine"), 1);
    EXPECT_EQ(s.time(), 0.0);
    // A clip that ended by itself is not stopped again.
    s.clip = asset(silentClip("blip", 0.1));
    s.play();
    engine.runFrames(10);
    s.stop();
    EXPECT_EQ(AudioRecorder::count("stop"), 1);
}

// The listener's pause holds every source and the sound clock: clips and
// one-shots go on where they were when it is lifted.
TEST_F(Sources, ListenerPauseHoldsEverySound) {
    AudioSource& a = source("a");
    AudioSource& b = source("b");
    a.clip = asset(silentClip("music", 0.5));
    a.play();
    engine.runFrames(15);  // a quarter second in
    AudioListener::setPaused(true);
    b.playOneShot(silentClip("click", 0.2));  // made while paused: waits too
    engine.runFrames(600);
    EXPECT_TRUE(a.isPlaying());
    EXPECT_NEAR(a.time(), 0.25, 1e-6);
    EXPECT_EQ(b.oneShotsPlaying(), 1);
    AudioListener::setPaused(false);
    engine.runFrames(12);  // 0.2 s
    EXPECT_EQ(b.oneShotsPlaying(), 0);
    EXPECT_TRUE(a.isPlaying());
    engine.runFrames(3);  // 0.25 s after the pause: the clip's end
    EXPECT_FALSE(a.isPlaying());
}

TEST_F(Sources, SourcePauseHoldsItsClipUntilUnpause) {
    AudioSource& s = source();
    s.clip = asset(silentClip("music", 1));
    s.pause();  // nothing plays: nothing happens
    s.play();
    engine.runFrames(30);
    s.pause();
    EXPECT_TRUE(s.isPaused());
    EXPECT_FALSE(s.isPlaying());
    engine.runFrames(120);
    EXPECT_NEAR(s.time(), 0.5, 1e-6);
    s.unPause();
    EXPECT_TRUE(s.isPlaying());
    engine.runFrames(29);
    EXPECT_TRUE(s.isPlaying());
    engine.runFrames(1);
    EXPECT_FALSE(s.isPlaying());
    std::vector<std::string> ops;
    for (const SoundRecord& r : AudioRecorder::records()) ops.push_back(r.operation);
    EXPECT_THAT(ops, ElementsAre("play", "pause", "unPause"));
}

TEST_F(Sources, PlayOnAwakePlaysEachTimeTheSourceWakes) {
    AudioSource& s = source("music", /*active=*/false);
    s.clip = asset(silentClip("menu", 4));
    s.loop = true;
    AudioSource& quiet = source("quiet", /*active=*/false);
    quiet.clip = s.clip;
    quiet.playOnAwake = false;
    EXPECT_EQ(AudioRecorder::count("play"), 0);

    s.object().setActive(true);
    quiet.object().setActive(true);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_FALSE(quiet.isPlaying());
    s.object().setActive(false);  // switching it off silences it, with no record
    EXPECT_FALSE(s.isPlaying());
    s.object().setActive(true);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(AudioRecorder::count("play", "menu"), 2);
    EXPECT_EQ(AudioRecorder::count("stop"), 0);
}

TEST_F(Sources, ClipFieldLoadsAContentSound) {
    AudioSource& s = source("speaker", /*active=*/false);
    const FieldInfo* clip = s.typeInfo().field("clip");
    ASSERT_NE(clip, nullptr);
    ASSERT_TRUE(clip->set(s, FieldValue(std::string("sounds/click"))));
    ASSERT_TRUE(s.clip);
    EXPECT_EQ(s.clip->name(), "click");
    EXPECT_GT(s.clip->length(), 0.01);
    s.object().setActive(true);
    EXPECT_EQ(AudioRecorder::count("play", "click"), 1);
    // Every operation a scene can bind is there.
    for (const char* op : {"play", "stop", "pause", "unPause"}) EXPECT_NE(s.typeInfo().op(op), nullptr) << op;
    EXPECT_EQ(s.typeInfo().name, "AudioSource");
}

TEST_F(Sources, WhatCannotPlayIsLoggedAndNotRecorded) {
    struct Case {
        const char* name;
        std::function<void(AudioSource&)> act;
        const char* says;
    } cases[] = {
        {"NoClip", [](AudioSource& s) { s.play(); }, "has no clip to play"},
        {"ClipThatDidNotLoad",
         [](AudioSource& s) {
             s.clip = Asset<AudioClip>{"sounds/nothere", nullptr};
             s.play();
         },
         "'sounds/nothere' did not load"},
        {"DisabledSource",
         [](AudioSource& s) {
             s.clip = asset(silentClip("x", 1));
             s.setEnabled(false);
             s.play();
         },
         "play on the disabled source of 'speaker'"},
        {"OneShotWithoutClip", [](AudioSource& s) { s.playOneShot(std::shared_ptr<AudioClip>{}); },
         "one-shot on 'speaker' without a clip"},
        {"OneShotOnAnInactiveObject",
         [](AudioSource& s) {
             s.object().setActive(false);
             s.playOneShot(silentClip("x", 1));
         },
         "one-shot on the disabled source"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AudioSource& s = source("speaker");
        log.clear();
        c.act(s);
        EXPECT_EQ(log.count(c.says), 1);
        EXPECT_TRUE(AudioRecorder::records().empty());
        EXPECT_FALSE(s.isPlaying());
        engine.activeScene().destroy(s.object());
        engine.runFrame();
    }
}

}  // namespace
}  // namespace glb::test
