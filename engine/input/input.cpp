// The static Input API over the per-frame state, and the event queue that
// builds it (see input.h and inject.h for the rules).
#include "engine/input/input.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/input/input_state.h"
#include "engine/input/virtual_input.h"

namespace glb {

// -- key names --------------------------------------------------------------------

namespace {

// Two tables: names goes from key to its one canonical name, byName from any accepted spelling to
// the key. The extra spellings go into byName alone, so keyName never returns them.
struct KeyNames {
    std::array<std::string, input_detail::kKeyCount> names;
    std::unordered_map<std::string, Key> byName;

    KeyNames() {
        auto add = [&](Key k, const char* name) {
            names[static_cast<std::size_t>(k)] = name;
            byName[name] = k;
        };
        add(Key::Unknown, "unknown");
        add(Key::Escape, "escape");
        add(Key::Space, "space");
        add(Key::Return, "return");
        add(Key::Backspace, "backspace");
        add(Key::Tab, "tab");
        add(Key::Delete, "delete");
        add(Key::Left, "left");
        add(Key::Right, "right");
        add(Key::Up, "up");
        add(Key::Down, "down");
        add(Key::LeftShift, "leftshift");
        add(Key::RightShift, "rightshift");
        add(Key::LeftCtrl, "leftctrl");
        add(Key::RightCtrl, "rightctrl");
        add(Key::LeftAlt, "leftalt");
        add(Key::RightAlt, "rightalt");
        // Relies on the letters being consecutive in Key: i = 2 gives Key::A + 2 and the name "c".
        // The digit and function key loops count the same way from Num0 and F1.
        for (int i = 0; i < 26; ++i) {
            Key k = static_cast<Key>(static_cast<int>(Key::A) + i);
            std::string n(1, static_cast<char>('a' + i));
            names[static_cast<std::size_t>(k)] = n;
            byName[n] = k;
        }
        for (int i = 0; i < 10; ++i) {
            Key k = static_cast<Key>(static_cast<int>(Key::Num0) + i);
            std::string n(1, static_cast<char>('0' + i));
            names[static_cast<std::size_t>(k)] = n;
            byName[n] = k;
        }
        for (int i = 0; i < 12; ++i) {
            Key k = static_cast<Key>(static_cast<int>(Key::F1) + i);
            // The enum offset starts at 0 and the names at 1, so i = 0 is "f1" and i = 11 is
            // "f12".
            std::string n = "f" + std::to_string(i + 1);
            names[static_cast<std::size_t>(k)] = n;
            byName[n] = k;
        }
        // Other spellings.
        byName["back"] = Key::Escape;
        byName["esc"] = Key::Escape;
        byName["enter"] = Key::Return;
        byName["uparrow"] = Key::Up;
        byName["downarrow"] = Key::Down;
        byName["leftarrow"] = Key::Left;
        byName["rightarrow"] = Key::Right;
        // Asking for "unknown" by name must find nothing, while names keeps the text so that
        // keyName can still print it.
        byName.erase("unknown");
    }
};

const KeyNames& keyNames() {
    static const KeyNames k;
    return k;
}

std::string lower(std::string_view s) {
    std::string out(s);
    // tolower is undefined for negative values, which a plain char can hold for non-ASCII bytes,
    // hence the cast to unsigned char.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

// Case does not matter: "LeftShift" is looked up as "leftshift". An unknown name gives nullopt and
// logs nothing here; namedKey does the reporting.
std::optional<Key> keyFromName(std::string_view name) {
    const auto& k = keyNames();
    auto it = k.byName.find(lower(name));
    if (it == k.byName.end()) return std::nullopt;
    return it->second;
}

// The view points into the static table, so it stays valid after the call.
std::string_view keyName(Key key) {
    auto i = static_cast<std::size_t>(key);
    if (i >= input_detail::kKeyCount) return "unknown";
    return keyNames().names[i];
}

// -- state and the queue ------------------------------------------------------------

namespace input_detail {

State& state() {
    static State s;
    return s;
}

// Slot 0 is what the next beginFrame takes, slot n what the n-th one after it takes. Queueing 2
// frames ahead on an empty queue makes three slots, the first two empty; an empty slot still uses
// up its frame.
void queue(Event e, std::size_t framesAhead) {
    auto& q = state().queue;
    if (q.size() <= framesAhead) q.resize(framesAhead + 1);
    q[framesAhead].push_back(std::move(e));
}

namespace {

// The pointer goes into the touches vector, so adding or erasing a touch invalidates it.
Touch* findTouch(State& s, int finger) {
    for (Touch& t : s.touches)
        if (t.fingerId == finger) return &t;
    return nullptr;
}

// A finished touch stays in the list for the rest of its frame so that readers see the end; the
// next beginFrame removes it.
bool isOver(const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; }

// What changed state this frame: a second change of the same thing waits for
// the next frame, so that no edge is hidden.
struct Changed {
    // Finger 0 and mouse button 0 are one thing: a press or release of finger 0 is noted in both
    // sets.
    std::set<int> fingers;
    std::set<int> buttons;
    std::bitset<kKeyCount> keys;
    bool any() const { return !fingers.empty() || !buttons.empty() || keys.any(); }
};

// What an event is about. Events about the same thing keep their order: once
// one of them waits for the next frame, the later ones wait behind it, while
// events about other things still apply (a tilt queued after a key press is
// not held back by the press's up).
struct Waiting {
    std::set<int> fingers;  // finger 0 is also the mouse and its hover position
    std::set<int> buttons;
    std::bitset<kKeyCount> keys;
    bool text = false, acceleration = false, all = false;

    bool holds(const Event& e) const {
        using K = Event::Kind;
        // Once a focus loss waits, everything after it waits too, text and acceleration included;
        // otherwise a later press could apply first and then be let go by it.
        if (all) return true;
        switch (e.kind) {
            case K::PointerDown: case K::PointerMove: case K::PointerUp:
                return fingers.count(e.finger) || (e.finger == 0 && buttons.count(0));
            case K::MouseMove: return fingers.count(0) || buttons.count(0);
            case K::MouseButton: return buttons.count(e.finger) > 0;
            case K::KeyDown: case K::KeyUp:
                return static_cast<std::size_t>(e.key) < kKeyCount && keys[static_cast<std::size_t>(e.key)];
            case K::Text: return text;
            case K::Acceleration: return acceleration;
            // Waits behind fingers, buttons and keys, which it would let go. Waiting text or
            // acceleration does not hold it, as it touches neither.
            case K::CancelAll: return fingers.size() + buttons.size() + keys.count() > 0;
        }
        return false;
    }
    void add(const Event& e) {
        using K = Event::Kind;
        switch (e.kind) {
            case K::PointerDown: case K::PointerMove: case K::PointerUp: case K::MouseMove:
                // A hover move counts as finger 0, so a later press of that finger cannot overtake
                // it.
                fingers.insert(e.kind == K::MouseMove ? 0 : e.finger);
                break;
            case K::MouseButton: buttons.insert(e.finger); break;
            case K::KeyDown: case K::KeyUp:
                if (static_cast<std::size_t>(e.key) < kKeyCount) keys[static_cast<std::size_t>(e.key)] = true;
                break;
            case K::Text: text = true; break;
            case K::Acceleration: acceleration = true; break;
            case K::CancelAll: all = true; break;
        }
    }
};

// Applies one event; returns false when it must wait for the next frame.
bool apply(State& s, const Event& e, Changed& changed) {
    using K = Event::Kind;
    // True means the event is used up, also when it was ignored. False is returned before anything
    // in the state is touched, so the same event can be applied afresh next frame.
    switch (e.kind) {
        case K::PointerDown: {
            // The finger already went down or up in this frame, or button 0 changed; a second
            // change would hide that edge.
            if (changed.fingers.count(e.finger) || (e.finger == 0 && changed.buttons.count(0))) return false;
            Touch* t = findTouch(s, e.finger);
            if (t && !isOver(*t)) {
                logWarning("input: finger " + std::to_string(e.finger) + " went down while already down (ignored)");
                return true;
            }
            if (t) s.touches.erase(s.touches.begin() + (t - s.touches.data()));
            Touch n;
            n.fingerId = e.finger;
            n.position = e.position;
            n.phase = TouchPhase::Began;
            n.beganFrame = s.frame;
            s.touches.push_back(n);
            changed.fingers.insert(e.finger);
            // Finger 0 also drives mouse button 0 and the mouse position, so code that reads only
            // the mouse sees the same press.
            if (e.finger == 0) {
                s.mouseHeld[0] = true;
                s.mouseDownEdge[0] = true;
                s.mousePosition = e.position;
                changed.buttons.insert(0);
            }
            return true;
        }
        case K::PointerMove: {
            Touch* t = findTouch(s, e.finger);
            if (!t || isOver(*t)) {
                if (t && changed.fingers.count(e.finger)) return false;  // moves after an up of this frame
                if (e.finger == 0) {
                    s.mousePosition = e.position;  // hover
                    return true;
                }
                logWarning("input: finger " + std::to_string(e.finger) + " moved while not down (ignored)");
                return true;
            }
            // A move right after the finger went down waits for the next
            // frame, so that the press is seen where it happened.
            if (t->phase == TouchPhase::Began) return false;
            Vec2 d{e.position.x - t->position.x, e.position.y - t->position.y};
            // Several moves in one frame add up: from x = 10 to 14 and then 20 gives a delta of 4
            // + 6 = 10, with the position at the last one.
            t->delta.x += d.x;
            t->delta.y += d.y;
            t->position = e.position;
            // A move of zero distance leaves the touch Stationary.
            if (t->phase == TouchPhase::Stationary && (d.x != 0 || d.y != 0)) t->phase = TouchPhase::Moved;
            if (e.finger == 0) s.mousePosition = e.position;
            return true;
        }
        case K::PointerUp: {
            // Makes a tap span two frames: the down of this frame is in changed, so its up waits
            // and the press can be seen as held.
            if (changed.fingers.count(e.finger)) return false;
            Touch* t = findTouch(s, e.finger);
            if (!t || isOver(*t)) {
                logWarning("input: finger " + std::to_string(e.finger) + " went up while not down (ignored)");
                return true;
            }
            // With atLast the event carries no position of its own, and the touch ends where it
            // last was.
            if (!e.atLast) {
                t->delta.x += e.position.x - t->position.x;
                t->delta.y += e.position.y - t->position.y;
                t->position = e.position;
            }
            t->phase = TouchPhase::Ended;
            changed.fingers.insert(e.finger);
            if (e.finger == 0) {
                s.mouseHeld[0] = false;
                s.mouseUpEdge[0] = true;
                s.mousePosition = t->position;
                changed.buttons.insert(0);
            }
            return true;
        }
        case K::MouseButton: {
            // For mouse button events the finger field carries the button number.
            int b = e.finger;
            if (b < 0 || b >= kMouseButtons) return true;
            if (changed.buttons.count(b)) return false;
            // Already in that state, so there is no edge to report.
            if (s.mouseHeld[static_cast<std::size_t>(b)] == e.down) return true;
            s.mouseHeld[static_cast<std::size_t>(b)] = e.down;
            (e.down ? s.mouseDownEdge : s.mouseUpEdge)[static_cast<std::size_t>(b)] = true;
            changed.buttons.insert(b);
            return true;
        }
        case K::MouseMove:
            s.mousePosition = e.position;
            return true;
        case K::KeyDown:
        case K::KeyUp: {
            auto i = static_cast<std::size_t>(e.key);
            if (e.key == Key::Unknown || i >= kKeyCount) return true;
            bool down = e.kind == K::KeyDown;
            // Tested before changed.keys, so a repeat is dropped at once instead of waiting. Down,
            // up, down in one batch still works: the up waits, and Waiting then holds back the
            // second down before it can be mistaken for a repeat here.
            if (s.keysHeld[i] == down) return true;  // repeats and stray ups
            if (changed.keys[i]) return false;
            s.keysHeld[i] = down;
            (down ? s.keysDown : s.keysUp)[i] = true;
            changed.keys[i] = true;
            return true;
        }
        case K::Text:
            // Text events of one frame are joined in order: "a" and then "b" read as "ab".
            s.text += e.text;
            return true;
        case K::Acceleration:
            s.acceleration = e.acceleration;
            return true;
        case K::CancelAll: {
            // Anything that changed in this frame keeps its edge visible for a frame before it is
            // let go. What is let go below is entered in changed in turn, so a press later in the
            // same batch waits for the next frame.
            if (changed.any()) return false;
            for (Touch& t : s.touches)
                if (!isOver(t)) {
                    t.phase = TouchPhase::Canceled;
                    changed.fingers.insert(t.fingerId);
                }
            for (int b = 0; b < kMouseButtons; ++b)
                if (s.mouseHeld[static_cast<std::size_t>(b)]) {
                    s.mouseHeld[static_cast<std::size_t>(b)] = false;
                    s.mouseUpEdge[static_cast<std::size_t>(b)] = true;
                    changed.buttons.insert(b);
                }
            // The held keys are copied to the up edges and to changed before they are reset;
            // resetting first would lose both.
            s.keysUp |= s.keysHeld;
            changed.keys |= s.keysHeld;
            s.keysHeld.reset();
            return true;
        }
    }
    return true;
}

// Moves value by step towards target and stops on it, so the tilt cannot overshoot and jitter.
// From 34 towards 35 with a step of 2 the result is 35.
float approach(float value, float target, float step) {
    if (value < target) return std::min(value + step, target);
    return std::max(value - step, target);
}

void emulateAcceleration(State& s, float dt) {
    constexpr float kFullTilt = 35.f;   // degrees
    constexpr float kRate = 140.f;      // degrees per second
    auto held = [&](Key k) { return s.keysHeld[static_cast<std::size_t>(k)] ? 1.f : 0.f; };
    // Opposite keys held together cancel out, and the target is level again.
    float rollTarget = (held(Key::Right) - held(Key::Left)) * kFullTilt;
    float pitchTarget = (held(Key::Down) - held(Key::Up)) * kFullTilt;
    // A frame without a positive time step counts as 1/60 s. At that rate a step is 140 / 60,
    // about 2.33 degrees, so full tilt takes 15 frames or a quarter of a second.
    float step = kRate * (dt > 0 ? dt : 1.f / 60.f);
    s.emulatedRoll = approach(s.emulatedRoll, rollTarget, step);
    s.emulatedPitch = approach(s.emulatedPitch, pitchTarget, step);
    constexpr float kRad = 3.14159265358979f / 180.f;
    float r = s.emulatedRoll * kRad, p = s.emulatedPitch * kRad;
    // Held upright in landscape: gravity runs down the screen; rolling tips it
    // towards x, pitching towards z.
    s.acceleration = Vec3{std::sin(r) * std::cos(p), -std::cos(r) * std::cos(p), std::sin(p)};
}

}  // namespace

// Clears what lasts a single frame, then applies one slot of the queue. Held keys, held buttons,
// the mouse position and the acceleration carry over from frame to frame.
void beginFrame(int64_t frame, float unscaledDt) {
    State& s = state();
    s.frame = frame;
    // Last frame's ended touches go; the rest start the frame still.
    std::erase_if(s.touches, isOver);
    for (Touch& t : s.touches) {
        t.delta = {};
        t.phase = TouchPhase::Stationary;
    }
    // Edges and text must be cleared before the queue is applied, or the new ones would be wiped
    // with the old.
    s.mouseDownEdge = {};
    s.mouseUpEdge = {};
    s.keysDown.reset();
    s.keysUp.reset();
    s.text.clear();

    if (!s.queue.empty()) {
        // The slot is taken out first, so the front of the queue is now the next frame's, where
        // waiting events are put back.
        std::vector<Event> batch = std::move(s.queue.front());
        s.queue.pop_front();
        Changed changed;
        Waiting waiting;
        std::vector<Event> later;
        for (Event& e : batch) {
            // The order of the two tests matters: an event behind a waiting one must not reach
            // apply. With A down, A up, B down, the first applies, the A up is refused and waits,
            // and B down still applies in this frame.
            if (!waiting.holds(e) && apply(s, e, changed)) continue;
            waiting.add(e);
            later.push_back(std::move(e));
        }
        // What waits goes ahead of what was queued for the next frame.
        if (!later.empty()) {
            // Nothing may be queued for the next frame yet, so a slot is made for the waiting
            // events.
            if (s.queue.empty()) s.queue.emplace_back();
            auto& next = s.queue.front();
            next.insert(next.begin(), std::make_move_iterator(later.begin()), std::make_move_iterator(later.end()));
        }
    }
    // Runs after the queue, so it sees the arrow keys of this frame, and while it is on it
    // replaces any injected acceleration.
    if (s.emulateAcceleration) emulateAcceleration(s, unscaledDt);
}

}  // namespace input_detail

// -- reading -----------------------------------------------------------------------

using input_detail::state;

namespace {
bool validButton(int b) { return b >= 0 && b < input_detail::kMouseButtons; }
// Clamps a value beyond the table to the last index, so the bitsets are never read out of range.
std::size_t keyIndex(Key k) { return std::min(static_cast<std::size_t>(k), input_detail::kKeyCount - 1); }

std::optional<Key> namedKey(std::string_view name) {
    auto k = keyFromName(name);
    if (!k) {
        static std::set<std::string, std::less<>> reported;
        // insert reports whether the name is new, so a name polled in every frame is logged once
        // and does not flood the log.
        if (reported.insert(std::string(name)).second)
            logError("input: unknown key name '" + std::string(name) + "'");
    }
    return k;
}
}  // namespace

int Input::touchCount() { return static_cast<int>(state().touches.size()); }

Touch Input::touch(int index) {
    const auto& t = state().touches;
    // A bad index is logged and answered with a default Touch, so a caller that miscounts does not
    // read past the vector.
    if (index < 0 || index >= static_cast<int>(t.size())) {
        logError("input: touch " + std::to_string(index) + " asked for, " + std::to_string(t.size()) +
                 " touches this frame");
        return Touch{};
    }
    return t[static_cast<std::size_t>(index)];
}

// A view of the live list, not a copy: do not keep it across beginFrame or reset, which change the
// vector.
std::span<const Touch> Input::touches() { return state().touches; }

// Also finds a touch that ended or was cancelled in this frame, so check the phase before treating
// the finger as down.
std::optional<Touch> Input::touchById(int fingerId) {
    for (const Touch& t : state().touches)
        if (t.fingerId == fingerId) return t;
    return std::nullopt;
}

bool Input::mouseButton(int b) { return validButton(b) && state().mouseHeld[static_cast<std::size_t>(b)]; }
bool Input::mouseButtonDown(int b) { return validButton(b) && state().mouseDownEdge[static_cast<std::size_t>(b)]; }
bool Input::mouseButtonUp(int b) { return validButton(b) && state().mouseUpEdge[static_cast<std::size_t>(b)]; }
Vec2 Input::mousePosition() { return state().mousePosition; }

// Unknown is ruled out first, so a key that could not be identified never reads as held.
bool Input::key(Key k) { return k != Key::Unknown && state().keysHeld[keyIndex(k)]; }
bool Input::keyDown(Key k) { return k != Key::Unknown && state().keysDown[keyIndex(k)]; }
bool Input::keyUp(Key k) { return k != Key::Unknown && state().keysUp[keyIndex(k)]; }
bool Input::key(std::string_view name) {
    auto k = namedKey(name);
    return k && key(*k);
}
bool Input::keyDown(std::string_view name) {
    auto k = namedKey(name);
    return k && keyDown(*k);
}
bool Input::keyUp(std::string_view name) {
    auto k = namedKey(name);
    return k && keyUp(*k);
}
bool Input::anyKeyDown() { return state().keysDown.any(); }
bool Input::backKeyDown() { return keyDown(Key::Escape); }
const std::string& Input::inputText() { return state().text; }

Vec3 Input::acceleration() { return state().acceleration; }
void Input::setAccelerationEmulation(bool on) { state().emulateAcceleration = on; }
bool Input::accelerationEmulation() { return state().emulateAcceleration; }

void Input::reset() {
    // Replaces the whole state: held input, touches, events still queued and the emulation setting
    // all go back to their defaults.
    state() = input_detail::State{};
    VirtualInput::clear();
}

// -- injection ---------------------------------------------------------------------

namespace {
using input_detail::Event;
Event pointer(Event::Kind kind, int finger, Vec2 p) {
    Event e;
    e.kind = kind;
    e.finger = finger;
    e.position = p;
    return e;
}
bool validFinger(int finger) {
    if (finger >= 0) return true;
    logError("input: injected finger id " + std::to_string(finger) + " is negative (ignored)");
    return false;
}
}  // namespace

void Input::injectPointerDown(int finger, Vec2 p) {
    if (validFinger(finger)) input_detail::queue(pointer(Event::Kind::PointerDown, finger, p));
}
void Input::injectPointerMove(int finger, Vec2 p) {
    if (validFinger(finger)) input_detail::queue(pointer(Event::Kind::PointerMove, finger, p));
}
void Input::injectPointerUp(int finger, Vec2 p) {
    if (validFinger(finger)) input_detail::queue(pointer(Event::Kind::PointerUp, finger, p));
}
void Input::injectPointerUp(int finger) {
    if (!validFinger(finger)) return;
    // The empty position is a filler; atLast tells apply to leave it unread.
    Event e = pointer(Event::Kind::PointerUp, finger, {});
    e.atLast = true;
    input_detail::queue(std::move(e));
}
// Both events go into the same slot; apply refuses the up while the down is fresh, which moves it
// to the next frame.
void Input::injectTap(int finger, Vec2 p) {
    injectPointerDown(finger, p);
    injectPointerUp(finger, p);
}
void Input::injectDrag(int finger, Vec2 from, Vec2 to, int frames) {
    if (!validFinger(finger)) return;
    // At least one move is needed, and f below divides by frames.
    if (frames < 1) frames = 1;
    input_detail::queue(pointer(Event::Kind::PointerDown, finger, from));
    // With frames = 4 and x going from 0 to 100, the down is in slot 0, the moves to 25, 50, 75
    // and 100 are in slots 1 to 4, and the up is in slot 5.
    for (int k = 1; k <= frames; ++k) {
        float f = static_cast<float>(k) / static_cast<float>(frames);
        Vec2 p{from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f};
        input_detail::queue(pointer(Event::Kind::PointerMove, finger, p), static_cast<std::size_t>(k));
    }
    input_detail::queue(pointer(Event::Kind::PointerUp, finger, to), static_cast<std::size_t>(frames) + 1);
}
void Input::injectMouseButton(int button, bool down) {
    // Button 0 goes the way of finger 0, so an injected click also makes a touch; the other
    // buttons change only the mouse state.
    if (button == 0) {
        if (down) injectPointerDown(0, state().mousePosition);
        else injectPointerUp(0);
        return;
    }
    if (!validButton(button)) {
        logError("input: injected mouse button " + std::to_string(button) + " does not exist (ignored)");
        return;
    }
    Event e;
    e.kind = Event::Kind::MouseButton;
    e.finger = button;
    e.down = down;
    input_detail::queue(std::move(e));
}
// Changes only the mouse position; a touch of finger 0 that is down does not move with it.
void Input::injectMouseMove(Vec2 p) { input_detail::queue(pointer(Event::Kind::MouseMove, 0, p)); }
// The key is not checked here: apply drops Unknown and values outside the table.
void Input::injectKeyDown(Key k) {
    Event e;
    e.kind = Event::Kind::KeyDown;
    e.key = k;
    input_detail::queue(std::move(e));
}
void Input::injectKeyUp(Key k) {
    Event e;
    e.kind = Event::Kind::KeyUp;
    e.key = k;
    input_detail::queue(std::move(e));
}
void Input::injectKeyPress(Key k) {
    injectKeyDown(k);
    injectKeyUp(k);
}
void Input::injectText(std::string_view utf8) {
    Event e;
    e.kind = Event::Kind::Text;
    e.text = std::string(utf8);
    input_detail::queue(std::move(e));
}
void Input::injectAcceleration(Vec3 a) {
    // The last acceleration stays in the state until another replaces it, so a NaN let in here
    // would be read frame after frame.
    if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(a.z)) {
        logError("input: injected acceleration is not a finite vector (ignored)");
        return;
    }
    Event e;
    e.kind = Event::Kind::Acceleration;
    e.acceleration = a;
    input_detail::queue(std::move(e));
}
bool Input::injectionPending() {
    // The queue's size does not answer this, since queue() can leave empty slots ahead of a later
    // event. Events put back by beginFrame to wait count as pending too.
    for (const auto& b : state().queue)
        if (!b.empty()) return true;
    return false;
}

}  // namespace glb
