// Input as the game reads it: pointers and multi-touch, the mouse, keys, the
// back key and the device's acceleration. The state is built once a frame by
// the input subsystem's beginFrame (phase 1 of the frame) from the events that
// arrived since the previous frame, and stays fixed for the rest of the frame.
//
// Coordinates: screen pixels, origin at the TOP-LEFT corner of the screen,
// x to the right, y DOWN (as SDL reports them). The UI converts from these.
//
// The mouse is one finger: while its left button is held it is the touch with
// finger id 0. Touch-screen fingers get ids 1, 2, ... (the lowest free id
// when they go down), so one physical finger is one touch.
//
// Edges: a key, button or finger that goes down and up between two frames is
// seen down in one frame and up in the next, never lost. A finger's moves
// that follow its down in the same frame wait for the next frame, so the
// press is seen where it began.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/math/vec.h"

namespace glb {

enum class TouchPhase {
    Began,       // went down this frame
    Moved,       // held and moved this frame
    Stationary,  // held, did not move this frame
    Ended,       // went up this frame (listed this frame only)
    Canceled,    // taken away by the system (focus lost); listed this frame only
};

struct Touch {
    int fingerId = -1;
    Vec2 position;       // pixels, top-left origin, y down
    Vec2 delta;          // movement since the previous frame, pixels
    TouchPhase phase = TouchPhase::Ended;
    int64_t beganFrame = -1;  // the frame in which it went down
};

// Keys by what they mean, not by layout. `Back` is not a key of its own: the
// back key is Escape (desktop) and the device's back button, both map to
// Key::Escape; backKeyDown() reads it.
enum class Key : uint8_t {
    Unknown = 0,
    Escape, Space, Return, Backspace, Tab, Delete,
    Left, Right, Up, Down,
    LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count,
};

// Key names: "escape" (also "back" and "esc"), "space", "return" ("enter"),
// "backspace", "tab", "delete", "left", "right", "up", "down", "leftshift", ...,
// "a".."z", "0".."9", "f1".."f12". Case does not matter.
std::optional<Key> keyFromName(std::string_view name);
std::string_view keyName(Key key);

class Input {
public:
    // -- pointers and touches --------------------------------------------------
    // The touches of this frame, in the order they went down; includes those
    // that ended this frame (phase Ended/Canceled).
    static int touchCount();
    // Touch i of this frame; out of range gives an empty touch (fingerId -1)
    // and a logged error.
    static Touch touch(int index);
    static std::span<const Touch> touches();
    // The touch of that finger this frame, if any.
    static std::optional<Touch> touchById(int fingerId);

    // Mouse buttons: 0 left, 1 right, 2 middle. Injected pointer events of
    // finger 0 act as the left button.
    static bool mouseButton(int button);
    static bool mouseButtonDown(int button);  // went down this frame
    static bool mouseButtonUp(int button);    // went up this frame
    // The mouse (finger 0) position, pixels, top-left origin; kept when the
    // button is up.
    static Vec2 mousePosition();

    // -- keys ------------------------------------------------------------------
    static bool key(Key k);      // held
    static bool keyDown(Key k);  // went down this frame
    static bool keyUp(Key k);    // went up this frame
    // By name (see keyFromName); an unknown name reads false and is logged once.
    static bool key(std::string_view name);
    static bool keyDown(std::string_view name);
    static bool keyUp(std::string_view name);
    static bool anyKeyDown();
    // The back key (Escape, or the device's back button) went down this frame.
    static bool backKeyDown();
    // Text typed this frame (UTF-8), for input fields.
    static const std::string& inputText();

    // -- device acceleration ---------------------------------------------------
    // In units of g, in the device's frame as the game is held (landscape):
    // x to the right of the screen, y up the screen, z out of the screen
    // towards the player; it points the way gravity pulls. Held upright it
    // reads about (0, -1, 0); flat on a table, face up, (0, 0, -1); with the
    // right edge lowered x grows. Headless it starts flat and is set by the
    // script (`tilt`); in a window it is emulated (see setAccelerationEmulation).
    static Vec3 acceleration();
    // In a window, the arrow keys tilt an emulated device held upright:
    // Left/Right lower that edge, up to 35 degrees; Up leans the top edge away
    // from the player, Down towards. The device eases at 140 degrees a second
    // and back to upright when the keys are let go. On by default in a window;
    // off headless. While off the value stays what was last set.
    static void setAccelerationEmulation(bool on);
    static bool accelerationEmulation();

    // -- injection (scripts, tests, tools; timing in engine/input/inject.h) -----
    // Pointer events by finger id. Finger 0 is the mouse (the left button and
    // mousePosition follow it); other ids are touch-screen fingers. A down for
    // a finger already down, or a move/up for one that is not, is logged and
    // ignored when it is applied.
    static void injectPointerDown(int finger, Vec2 position);
    static void injectPointerMove(int finger, Vec2 position);
    static void injectPointerUp(int finger, Vec2 position);
    static void injectPointerUp(int finger);  // at its last position
    // Down in the next frame, up in the one after.
    static void injectTap(int finger, Vec2 position);
    // Plays a drag through the coming frames: down at `from` in the next
    // frame, then one move a frame along the straight line, reaching `to` after
    // `frames` moves (frames < 1 counts as 1), then up at `to` in the frame
    // after the last move: frames + 2 frames in all.
    static void injectDrag(int finger, Vec2 from, Vec2 to, int frames);
    // Mouse buttons 1 (right) and 2 (middle); button 0 is pointer finger 0.
    static void injectMouseButton(int button, bool down);
    // The mouse position with no button held (hover).
    static void injectMouseMove(Vec2 position);
    static void injectKeyDown(Key k);
    static void injectKeyUp(Key k);
    // Down in the next frame, up in the one after.
    static void injectKeyPress(Key k);
    static void injectText(std::string_view utf8);
    // The device's acceleration from the next frame on (until set again).
    static void injectAcceleration(Vec3 a);
    // Whether injected events are still waiting (including later drag frames).
    static bool injectionPending();

    // -- engine internals ------------------------------------------------------
    // Clears all state and queued events (new engine, tests).
    static void reset();
};

}  // namespace glb
