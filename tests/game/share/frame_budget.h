// Frame cost that does not count the time the test thread sat waiting for a
// processor (a loaded machine preempts it): wall time minus the run-queue wait
// that Linux keeps in /proc/thread-self/schedstat. A frame that blocks on the
// network or the disk still counts in full.
#pragma once

#include <chrono>
#include <cstdint>
#include <fstream>

namespace glb::test {

inline int64_t runQueueWaitNs() {
    std::ifstream in("/proc/thread-self/schedstat");
    int64_t onCpu = 0, waiting = 0;
    in >> onCpu >> waiting;
    return waiting;
}

// Runs `frame` and gives its cost in microseconds.
template <class F>
double frameCostUs(F&& frame) {
    const int64_t wait0 = runQueueWaitNs();
    const auto t0 = std::chrono::steady_clock::now();
    frame();
    const auto t1 = std::chrono::steady_clock::now();
    const int64_t waited = runQueueWaitNs() - wait0;
    const double wall = std::chrono::duration<double, std::micro>(t1 - t0).count();
    return wall - static_cast<double>(waited) / 1000.0;
}

}  // namespace glb::test
