// Private to the input layer: the event queue and the per-frame state behind
// the static Input API. The window backend feeds events in; beginFrame applies
// them.
#pragma once

#include <array>
#include <bitset>
#include <deque>
#include <string>
#include <vector>

#include "engine/input/input.h"

namespace glb::input_detail {

struct Event {
    enum class Kind { PointerDown, PointerMove, PointerUp, MouseButton, MouseMove, KeyDown, KeyUp, Text,
                      Acceleration, CancelAll };
    Kind kind = Kind::PointerMove;
    int finger = 0;          // pointer events; mouse button index for MouseButton
    bool down = false;       // MouseButton
    bool atLast = false;     // PointerUp at the finger's last position
    Vec2 position;
    Vec3 acceleration;
    Key key = Key::Unknown;
    std::string text;
};

constexpr int kMouseButtons = 3;
constexpr std::size_t kKeyCount = static_cast<std::size_t>(Key::Count);

struct State {
    // Frame batches: [0] is applied at the next beginFrame, [1] at the one after, ...
    std::deque<std::vector<Event>> queue;

    std::vector<Touch> touches;
    std::array<bool, kMouseButtons> mouseHeld{}, mouseDownEdge{}, mouseUpEdge{};
    Vec2 mousePosition;
    std::bitset<kKeyCount> keysHeld, keysDown, keysUp;
    std::string text;
    Vec3 acceleration{0, 0, -1};
    bool emulateAcceleration = false;
    float emulatedRoll = 0, emulatedPitch = 0;  // degrees
    int64_t frame = -1;
};

State& state();

// Queues an event for the next beginFrame (or `framesAhead` frames later).
void queue(Event e, std::size_t framesAhead = 0);
// Applies the first batch of the queue to the state: the start of a frame.
void beginFrame(int64_t frame, float unscaledDt);

}  // namespace glb::input_detail
