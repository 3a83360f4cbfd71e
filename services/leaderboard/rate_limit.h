// Requests per client address: a token bucket each, refilled at a steady rate
// up to a burst. Buckets that have refilled completely are forgotten (they
// behave exactly like new ones), so the table only holds recent clients; past
// kMaxTracked addresses the newcomers share one bucket, which bounds memory
// when a flood comes from many addresses.
#pragma once

#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>

namespace glb::leaderboard {

class RateLimiter {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::size_t kMaxTracked = 100000;

    // `perMinute` requests a minute with bursts of `burst`; perMinute <= 0 lets everything through.
    RateLimiter(double perMinute, double burst);

    struct Verdict {
        bool allowed = true;
        bool firstRefusal = false;  // the first refusal since the client was last allowed (for the log)
        int retryAfterSeconds = 0;
    };
    Verdict take(const std::string& address, Clock::time_point now = Clock::now());

    std::size_t tracked() const;

private:
    struct Bucket {
        double tokens = 0;
        Clock::time_point updated;
        bool refused = false;
    };
    void refill(Bucket& b, Clock::time_point now) const;
    void forgetFull(Clock::time_point now);

    double perSecond_;
    double burst_;
    mutable std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
    Bucket overflow_;
    bool overflowStarted_ = false;
};

}  // namespace glb::leaderboard
