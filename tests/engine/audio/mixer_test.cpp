// The SDL2_mixer backend on SDL's "dummy" audio driver: sources and one-shots
// become mixer channels, stop and disable free them, the listener's volume
// reaches the channels by the end of the frame and its pause holds them.
#include <SDL.h>
#include <SDL_mixer.h>

#include <gmock/gmock.h>

#include "tests/engine/audio/audio_fixture.h"

namespace glb::test {
namespace {

// A tone long enough that nothing ends while a test runs.
std::shared_ptr<AudioClip> longClip(std::string name) {
    std::vector<int16_t> s(22050 * 30);
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = static_cast<int16_t>((i % 50) * 200 - 5000);
    return AudioClip::fromSamples(std::move(name), 22050, 1, std::move(s));
}

class Mixer : public AudioTest {
protected:
    static void SetUpTestSuite() { SDL_setenv("SDL_AUDIODRIVER", "dummy", 1); }
    Mixer() : AudioTest(RenderBackend::Window) {}
    void SetUp() override {
        if (log.contains("plays silent")) GTEST_SKIP() << "no dummy audio device here";
    }
    // Volumes of the channels that play, in channel order.
    static std::vector<int> playingVolumes() {
        std::vector<int> v;
        for (int ch = 0, n = Mix_AllocateChannels(-1); ch < n; ++ch)
            if (Mix_Playing(ch)) v.push_back(Mix_Volume(ch, -1));
        return v;
    }
};

TEST_F(Mixer, SourcesAndOneShotsAreChannels) {
    AudioSource& music = source("music");
    music.clip = asset(longClip("music"));
    music.loop = true;
    music.volume = 0.5f;
    music.play();
    AudioSource& fx = source("fx");
    fx.playOneShot(longClip("click"), 1.f);
    fx.playOneShot(longClip("click"), 0.25f);
    EXPECT_THAT(playingVolumes(), ::testing::ElementsAre(64, 128, 32));

    // The listener's volume and a changed source volume reach the channels at
    // the end of the frame.
    AudioListener::setVolume(0.5f);
    music.volume = 1.f;
    engine.runFrame();
    EXPECT_THAT(playingVolumes(), ::testing::ElementsAre(64, 64, 16));

    AudioListener::setPaused(true);
    EXPECT_EQ(Mix_Paused(-1), 3);
    AudioListener::setPaused(false);
    EXPECT_EQ(Mix_Paused(-1), 0);

    music.stop();
    EXPECT_EQ(playingVolumes().size(), 2u);
    fx.object().setActive(false);  // a source switched off falls silent
    EXPECT_TRUE(playingVolumes().empty());
}

TEST_F(Mixer, PlayAgainRestartsOnOneChannel) {
    AudioSource& a = source("a");
    a.clip = asset(longClip("a"));
    a.play();
    a.play();
    EXPECT_EQ(playingVolumes().size(), 1u);
    a.pause();
    EXPECT_EQ(Mix_Paused(-1), 1);
    a.unPause();
    EXPECT_EQ(Mix_Paused(-1), 0);
    // Under the listener's pause an unpaused source stays held.
    AudioListener::setPaused(true);
    a.pause();
    a.unPause();
    EXPECT_EQ(Mix_Paused(-1), 1);
}

TEST_F(Mixer, ManyOverlappingOneShotsGrowTheChannels) {
    AudioSource& fx = source("fx");
    auto click = longClip("click");
    for (int i = 0; i < 40; ++i) fx.playOneShot(click, 1.f);
    EXPECT_EQ(fx.oneShotsPlaying(), 40);
    EXPECT_EQ(playingVolumes().size(), 40u);
    EXPECT_TRUE(log.lines().size() <= 1);  // the device-open line only
}

}  // namespace
}  // namespace glb::test
