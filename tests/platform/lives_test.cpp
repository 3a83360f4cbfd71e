// The lives counter on a fake wall clock: refill, the maximum, its texts, a
// clock that goes backwards, and lives kept in the profile across runs.
#include <charconv>
#include <unistd.h>

#include <filesystem>

#include "engine/core/single_instance.h"
#include "platform/lives/lives.h"
#include "tests/platform/platform_fixture.h"

namespace glb::test {
namespace {

constexpr int64_t kMinute = 60;

// The default clock is shared by all counters and its handler points at this fixture, so the
// destructor must take it away. Tests move time by changing "now"; no real waiting is involved.
class Lives : public PlatformTest {
protected:
    Lives() { LivesCounter::setDefaultClock([this] { return now; }); }
    ~Lives() override { LivesCounter::setDefaultClock({}); }

    // The limits are set straight after the component is added, before a test reads the counter or
    // runs a frame.
    LivesCounter& makeCounter(int max = 5, float minutes = 10) {
        SceneObject& o = scene().createObject("Lives");
        LivesCounter* c = o.addComponent<LivesCounter>();
        c->maxLives = max;
        c->minutesPerLife = minutes;
        return *c;
    }
    int64_t now = 1'700'000'000;
};

int parseWhole(const std::string& text) {
    // Starts at -1 so that text without digits cannot pass for 0. The whole text must be a number:
    // "3 " fails because a character is left over.
    int v = -1;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    EXPECT_TRUE(ec == std::errc() && p == text.data() + text.size()) << '"' << text << '"';
    return v;
}

TEST_F(Lives, StartsFullAndRefillsOneLifePerPeriod) {
    LivesCounter& lives = makeCounter(5, 10);
    EXPECT_EQ(lives.lives(), 5);
    EXPECT_EQ(lives.timeToNextLifeText(), "00:00");
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(lives.consumeLife());
    EXPECT_FALSE(lives.consumeLife()) << "nothing below 0";
    EXPECT_EQ(lives.livesText(), "0");

    // Advances add up from step to step. After 10 minutes there is 1 life. The next 25 minutes
    // hold two full periods and 5 minutes over, giving 3 lives with 05:00 to go, because the part
    // period is kept.
    struct Step {
        int64_t advance;  // seconds
        int lives;
        const char* next;
    };
    const Step steps[] = {
        {0, 0, "10:00"},
        {10 * kMinute - 1, 0, "00:01"},
        {1, 1, "10:00"},            // one period after reaching 0: one life
        {25 * kMinute, 3, "05:00"},  // two more, the part period carried
        {1000 * kMinute, 5, "00:00"},  // never above the maximum
    };
    for (const Step& s : steps) {
        now += s.advance;
        EXPECT_EQ(parseWhole(lives.livesText()), s.lives) << "after +" << s.advance;
        EXPECT_EQ(lives.timeToNextLifeText(), s.next) << "after +" << s.advance;
    }
}

TEST_F(Lives, GivingALifeNeverPassesTheMaximumAndKeepsTheRunningPeriod) {
    LivesCounter& lives = makeCounter(3, 10);
    lives.giveLife();
    EXPECT_EQ(lives.lives(), 3);
    lives.consumeLife();
    lives.consumeLife();  // 1 left, the refill started at the first
    now += 4 * kMinute;
    // A gift does not restart the period: 4 of 10 minutes have passed, so 06:00 remain, and the
    // life due then still arrives.
    lives.giveLife();  // 2
    EXPECT_EQ(lives.lives(), 2);
    EXPECT_EQ(lives.timeToNextLifeText(), "06:00");
    now += 6 * kMinute;
    EXPECT_EQ(lives.lives(), 3);
    lives.giveLife();
    EXPECT_EQ(lives.lives(), 3);
    // Time spent at the maximum is not saved up, and there is no next life to wait for.
    now += 100 * kMinute;
    EXPECT_EQ(lives.lives(), 3);
    EXPECT_EQ(lives.secondsToNextLife(), 0);
}

TEST_F(Lives, AClockThatGoesBackCreditsNothing) {
    LivesCounter& lives = makeCounter(5, 10);
    lives.consumeLife();
    lives.consumeLife();
    now -= 24 * 60 * kMinute;  // the clock was set back a day
    // No frame runs here, so this read is where the counter notices the earlier time and restarts
    // its period. Nine minutes later nothing is due; the tenth brings the fourth life.
    EXPECT_EQ(lives.lives(), 3);
    now += 9 * kMinute;
    EXPECT_EQ(lives.lives(), 3) << "the period starts again from the new time";
    now += kMinute;
    EXPECT_EQ(lives.lives(), 4);
}

TEST_F(Lives, ZeroMinutesPerLifeStillCountsInWholeSeconds) {
    LivesCounter& lives = makeCounter(2, 0);
    lives.consumeLife();
    EXPECT_EQ(lives.lives(), 1);
    // A period of 0 minutes acts as one second, so the spent life is not back at once but returns
    // after this step.
    now += 1;
    EXPECT_EQ(lives.lives(), 2);
}

TEST_F(Lives, OneCounterForTheWholeGame) {
    LivesCounter& first = makeCounter();
    frames(1);
    EXPECT_EQ(&LivesCounter::instance(), &first);
    EXPECT_TRUE(first.object().keptAcrossScenes());
    SceneObject& copy = scene().createObject("Lives copy");
    copy.addComponent<LivesCounter>();
    // The copy needs a frame to find that a counter already exists. Its whole object goes, not
    // just the component, and the first stays the instance.
    frames(1);
    EXPECT_EQ(&LivesCounter::instance(), &first);
    EXPECT_EQ(scene().findByName("Lives copy"), nullptr) << "a later copy removes itself";
}

TEST(LivesStored, ClosingAndReopeningTheGameKeepsLivesAndTimers) {
    logging::setEcho(false);
    registerPlatformTypes();
    const auto path = std::filesystem::temp_directory_path() / ("glb_lives_test_" + std::to_string(::getpid()) + ".db");
    std::filesystem::remove(path);
    int64_t now = 1'700'000'000;
    LivesCounter::setDefaultClock([&] { return now; });
    // Plays one run of the game. The engine is destroyed in the inner scope before the commit, so
    // whatever it writes while closing is stored too. The current profile is cleared before the
    // object goes, so no pointer to it is left behind.
    auto run = [&](const std::function<void(LivesCounter&)>& body) {
        auto profile = Profile::open(path.string());
        Profile::setCurrent(profile.get());
        {
            Engine engine;
            SceneObject& o = engine.activeScene().createObject("Lives");
            LivesCounter* c = o.addComponent<LivesCounter>();
            c->maxLives = 5;
            c->minutesPerLife = 10;
            body(*c);
            engine.runFrame();
        }
        profile->commit();
        Profile::setCurrent(nullptr);
    };
    run([](LivesCounter& l) {
        for (int i = 0; i < 4; ++i) l.consumeLife();
        EXPECT_EQ(l.lives(), 1);
    });
    now += 3 * kMinute;  // the game is closed for three minutes
    run([](LivesCounter& l) {
        EXPECT_EQ(l.lives(), 1);
        EXPECT_EQ(l.timeToNextLifeText(), "07:00");
    });
    now += 27 * kMinute;  // and for 27 more: three periods since the first life was spent
    // 30 minutes since the first life was spent make three periods: 1 + 3 = 4 lives, with a full
    // 10:00 to the next. The run in between must not have moved the start.
    run([](LivesCounter& l) {
        EXPECT_EQ(l.lives(), 4);
        EXPECT_EQ(l.timeToNextLifeText(), "10:00");
    });
    std::filesystem::remove(path);
    LivesCounter::setDefaultClock({});
    logging::setEcho(true);
}

TEST_F(Lives, DamagedStoredKeysFallBackToSafeValues) {
    profile->setInt(LivesCounter::kLivesKey, 99);
    LivesCounter& lives = makeCounter(5, 10);
    EXPECT_EQ(lives.lives(), 5) << "clamped to the maximum";
    // Written behind a counter already in use, which must pick up the new values at its next call,
    // without a restart.
    profile->setInt(LivesCounter::kLivesKey, 2);
    profile->setString(LivesCounter::kSinceKey, "soon");
    // This read meets the unreadable start time and begins a period at the current clock, while
    // the stored 2 lives are kept. Ten minutes later the third is due.
    EXPECT_EQ(lives.lives(), 2);
    now += 10 * kMinute;
    EXPECT_EQ(lives.lives(), 3) << "a fresh period began when the damage was found";
}

}  // namespace
}  // namespace glb::test
