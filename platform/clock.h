// Wall-clock time for the services that must count time while the game is
// closed (lives refill, app-open ad expiry). Injectable so tests can move it.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace glb {

// Seconds since the Unix epoch.
using WallClock = std::function<int64_t()>;

inline int64_t systemSeconds() {
    // Qualified: glb::seconds is the routine wait.
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace glb
