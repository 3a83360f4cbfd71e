// The lives counter: one for the whole run (a single instance that survives
// scene loads), with lives that come back one at a time over wall-clock time,
// also while the game is closed.
//
// Kept in the profile under its own keys: "LivesCounter.lives" (int, the count)
// and "LivesCounter.since" (text, Unix seconds at which the running refill
// period began; empty while full). Reads work from the profile every time, so
// a new counter (or a new profile object on the same file) carries on exactly.
// A clock that went backwards credits nothing: the running period starts again
// from the new time.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/registry.h"
#include "platform/clock.h"

namespace glb {

class LivesCounter : public Behaviour {
public:
    static constexpr const char* kLivesKey = "LivesCounter.lives";
    static constexpr const char* kSinceKey = "LivesCounter.since";

    // Settings (scene fields; their defaults come from the "lives" section of
    // the deployment settings, see setDefaults).
    int maxLives = defaults().maxLives;              // lives when full
    float minutesPerLife = defaults().minutesPerLife;  // minutes of wall-clock time per regained life

    struct Defaults {
        int maxLives = 5;
        float minutesPerLife = 10;
    };
    static const Defaults& defaults() { return mutableDefaults(); }
    // For counters made from now on.
    static void setDefaults(Defaults d) { mutableDefaults() = d; }

    static void describe(Schema<LivesCounter>& s);
    // The live counter, or a stand-in that still counts on the profile (logged once).
    static LivesCounter& instance();

    void onCreate() override;

    // Drops one life; false (and no change) when there is none.
    bool consumeLife();
    // Adds one life, never above the maximum.
    void giveLife();

    int lives();
    // The count as decimal text ("3").
    std::string livesText();
    // Time to the next life as "mm:ss" (minutes may pass 99); "00:00" when full.
    std::string timeToNextLifeText();
    // Seconds until the next life; 0 when full.
    int64_t secondsToNextLife();

    void setClock(WallClock clock) { clock_ = std::move(clock); }
    // The clock of counters made from now on (tests; empty: the system clock).
    static void setDefaultClock(WallClock clock);

private:
    struct State {
        int lives;
        int64_t since;  // valid while lives < max
    };
    // Brings the stored state up to the clock and returns it.
    State refresh();
    void store(const State& s);
    int64_t periodSeconds() const;
    int maxCount() const { return maxLives < 0 ? 0 : maxLives; }

    void consumeOp() { consumeLife(); }

    static WallClock& defaultClock();
    static Defaults& mutableDefaults() {
        static Defaults d;
        return d;
    }

    WallClock clock_ = defaultClock();
};

}  // namespace glb
