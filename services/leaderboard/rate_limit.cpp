/*
 * Decides per address whether a request may pass, by spending one token from a bucket that take()
 * first tops up for the time elapsed. The table and the overflow bucket are touched only under
 * mutex_, which refill and forgetFull expect their caller to hold.
 */
#include "services/leaderboard/rate_limit.h"

#include <algorithm>
#include <cmath>

namespace glb::leaderboard {

RateLimiter::RateLimiter(double perMinute, double burst)
    : perSecond_(perMinute / 60.0), burst_(std::max(1.0, burst)) {}

void RateLimiter::refill(Bucket& b, Clock::time_point now) const {
    double seconds = std::chrono::duration<double>(now - b.updated).count();
    if (seconds > 0) b.tokens = std::min(burst_, b.tokens + seconds * perSecond_);
    // Never moves back: `now` is read before the lock is taken, so a later caller can bring an
    // earlier time, and seconds already credited must not count twice.
    b.updated = std::max(b.updated, now);
}

void RateLimiter::forgetFull(Clock::time_point now) {
    for (auto it = buckets_.begin(); it != buckets_.end();) {
        refill(it->second, now);
        if (it->second.tokens >= burst_)
            it = buckets_.erase(it);
        else
            ++it;
    }
}

RateLimiter::Verdict RateLimiter::take(const std::string& address, Clock::time_point now) {
    Verdict v;
    if (perSecond_ <= 0) return v;
    std::lock_guard lock(mutex_);
    Bucket* b = nullptr;
    if (auto it = buckets_.find(address); it != buckets_.end()) {
        b = &it->second;
        refill(*b, now);
    } else {
        if (buckets_.size() >= kMaxTracked) forgetFull(now);
        if (buckets_.size() < kMaxTracked) {
            b = &buckets_.emplace(address, Bucket{burst_, now, false}).first->second;
        } else {
            if (!overflowStarted_) overflow_ = Bucket{burst_, now, false};
            overflowStarted_ = true;
            b = &overflow_;
            refill(*b, now);
        }
    }
    if (b->tokens >= 1.0) {
        b->tokens -= 1.0;
        b->refused = false;
        return v;
    }
    v.allowed = false;
    v.firstRefusal = !b->refused;
    b->refused = true;
    // At 60 a minute with 0.25 tokens left, 0.75 s is missing, rounded up to 1.
    v.retryAfterSeconds = std::max(1, static_cast<int>(std::ceil((1.0 - b->tokens) / perSecond_)));
    return v;
}

std::size_t RateLimiter::tracked() const {
    std::lock_guard lock(mutex_);
    return buckets_.size();
}

}  // namespace glb::leaderboard
