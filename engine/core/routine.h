// Routines: behaviour code that runs over several frames, as C++20 coroutines.
//
//   Routine loader() {
//       co_await frames(71);           // acts on the 71st frame after the start
//       load();
//   }
//   startRoutine(loader());
//
// Waits: nextFrame() (one frame; advances at time scale 0 too), seconds(s)
// (scaled time; held at time scale 0), realSeconds(s) (unscaled), until(pred)
// (checked once a frame), frames(n) (n one-frame steps: the same as a counter
// that waits one frame per step and acts when it first exceeds n - 1).
// The engine steps routines once a frame, after the scheduled calls.
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace glb {

using RoutineId = uint64_t;

struct RoutineWait {
    enum class Kind { None, Frame, Seconds, RealSeconds, Until };
    Kind kind = Kind::None;
    int64_t frame = 0;    // resume at or after this frame (Frame)
    double due = 0;       // resume when the clock reaches it (Seconds / RealSeconds)
    std::function<bool()> predicate;  // Until
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    Handle release() { return std::exchange(handle_, {}); }
    explicit operator bool() const { return static_cast<bool>(handle_); }

private:
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

namespace detail {

// The clock the awaitables read; set by the engine.
int64_t routineFrame();
double routineScaledTime();
double routineRealTime();
// A delay as the caller meant it: a value that came in as a float (0.1f) is
// taken as its decimal (0.1), so that it falls due on the frame that reaches it.
double delaySeconds(double s);

struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { h.promise().wait = std::move(wait); }
    void await_resume() const noexcept {}
};

}  // namespace detail

// Waits one frame.
inline detail::WaitAwaiter nextFrame() {
    return {{RoutineWait::Kind::Frame, detail::routineFrame() + 1, 0, {}}};
}
// Waits n frames (n <= 0 still waits one).
inline detail::WaitAwaiter frames(int n) {
    return {{RoutineWait::Kind::Frame, detail::routineFrame() + (n < 1 ? 1 : n), 0, {}}};
}
// Waits s seconds of scaled time.
inline detail::WaitAwaiter seconds(double s) {
    return {{RoutineWait::Kind::Seconds, 0, detail::routineScaledTime() + detail::delaySeconds(s), {}}};
}
// Waits s seconds of real time.
inline detail::WaitAwaiter realSeconds(double s) {
    return {{RoutineWait::Kind::RealSeconds, 0, detail::routineRealTime() + detail::delaySeconds(s), {}}};
}
// Waits until the predicate holds (checked once a frame, from the next frame on).
inline detail::WaitAwaiter until(std::function<bool()> predicate) {
    return {{RoutineWait::Kind::Until, detail::routineFrame() + 1, 0, std::move(predicate)}};
}

}  // namespace glb
