/*
 * Works out the number of lives from a count and a period start kept in the profile, measured
 * against the clock, with no timer running. Queries and changes first go through refresh(), which
 * credits the whole periods that have passed and writes the result back, so even reads write to
 * the profile. consumeLife() and giveLife() then adjust the refreshed state and store it again.
 */
#include "platform/lives/lives.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "engine/core/single_instance.h"
#include "engine/profile/profile.h"

namespace glb {

void LivesCounter::describe(Schema<LivesCounter>& s) {
    s.field("maxLives", &LivesCounter::maxLives)
        .field("minutesPerLife", &LivesCounter::minutesPerLife)
        .op("consumeLife", &LivesCounter::consumeOp)
        .op("giveLife", &LivesCounter::giveLife);
}

WallClock& LivesCounter::defaultClock() {
    static WallClock clock = systemSeconds;
    return clock;
}

void LivesCounter::setDefaultClock(WallClock clock) {
    defaultClock() = clock ? std::move(clock) : WallClock(systemSeconds);
}

LivesCounter& LivesCounter::instance() { return singleInstance<LivesCounter>(); }

void LivesCounter::onCreate() {
    if (!claimSingleInstance(*this)) return;
    refresh();
}

int64_t LivesCounter::periodSeconds() const {
    // At least one second, so that a zero or negative setting cannot stall the refill.
    double s = static_cast<double>(minutesPerLife) * 60.0;
    // refresh() divides by this, so it must not be 0.
    return s < 1.0 ? 1 : static_cast<int64_t>(s);
}

namespace {
int64_t parseSeconds(const std::string& text, bool& ok) {
    int64_t v = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The whole text must be a number: "12x" is refused, and so is a value that does not fit 64
    // bits.
    ok = ec == std::errc() && p == text.data() + text.size() && !text.empty();
    return v;
}
}  // namespace

LivesCounter::State LivesCounter::refresh() {
    Profile& profile = Profile::current();
    const int max = maxCount();
    const int64_t now = clock_();
    State s{profile.hasKey(kLivesKey) ? profile.getInt(kLivesKey) : max, now};
    // The stored count can lie outside the range, for example after maxLives was lowered.
    s.lives = std::clamp(s.lives, 0, max);
    if (s.lives >= max) {
        store(s);
        return s;
    }
    bool ok = false;
    int64_t since = parseSeconds(profile.getString(kSinceKey), ok);
    if (!ok || since > now) {
        // No period running (damaged key), or the clock went backwards: the
        // period starts again now and nothing is credited.
        since = now;
    }
    const int64_t period = periodSeconds();
    const int64_t gained = (now - since) / period;
    // Compared in 64 bits, so the cast below only sees a value smaller than the number of missing
    // lives.
    if (gained >= max - s.lives) {
        s.lives = max;
    } else {
        s.lives += static_cast<int>(gained);
        // Moves on by whole periods to keep the time already waited: with period 600, since 1000
        // and now 2500, two lives are credited and since becomes 2200, leaving 300 seconds.
        since += gained * period;
    }
    s.since = since;
    store(s);
    return s;
}

void LivesCounter::store(const State& s) {
    Profile& profile = Profile::current();
    profile.setInt(kLivesKey, s.lives);
    profile.setString(kSinceKey, s.lives >= maxCount() ? std::string() : std::to_string(s.since));
}

bool LivesCounter::consumeLife() {
    State s = refresh();
    if (s.lives <= 0) return false;
    if (s.lives >= maxCount()) s.since = clock_();  // the refill starts with the first life spent
    --s.lives;
    store(s);
    return true;
}

void LivesCounter::giveLife() {
    State s = refresh();
    if (s.lives >= maxCount()) return;
    // If this fills the counter, store() drops the start.
    ++s.lives;  // the running period keeps its start
    store(s);
}

int LivesCounter::lives() { return refresh().lives; }

std::string LivesCounter::livesText() { return std::to_string(lives()); }

int64_t LivesCounter::secondsToNextLife() {
    State s = refresh();
    if (s.lives >= maxCount()) return 0;
    // The clock is read again after refresh() and may have passed the period's end, hence the
    // floor of 0.
    return std::max<int64_t>(0, s.since + periodSeconds() - clock_());
}

std::string LivesCounter::timeToNextLifeText() {
    int64_t left = secondsToNextLife();
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld", static_cast<long long>(left / 60),
                  static_cast<long long>(left % 60));
    return buf;
}

}  // namespace glb
