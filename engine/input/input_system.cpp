// The input subsystem: at the start of every frame it pumps the window's
// events (when there is a window) into the queue, then applies this frame's
// events to the Input state.
#include <SDL.h>

#include <map>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/input/input_state.h"
#include "engine/input/module.h"

namespace glb {
namespace {

using input_detail::Event;

// Feeds SDL window events and the frame number into the shared input state. With a window,
// beginFrame first drains SDL's queue: handle turns pointer, key and text events into queued
// Events, while quit, pause, focus and resize go straight to the engine or Screen. Only then does
// input_detail::beginFrame apply the batch, so events polled in a frame count in that frame.
// Without a window the pump is skipped and just the queue is applied. The finger map outlives a
// frame, tying an SDL finger to one small id until it lifts or focus is lost.
Key keyFromSdl(SDL_Keycode sym, SDL_Scancode code) {
    if (code == SDL_SCANCODE_AC_BACK) return Key::Escape;  // the device's back button
    // Letters, digits and F1 to F12 each run in sequence in both SDL's codes and Key, so the
    // offset carries over: SDLK_c is 2 past SDLK_a and gives Key::C. Reordering those runs in Key
    // would break this.
    if (sym >= SDLK_a && sym <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (sym - SDLK_a));
    if (sym >= SDLK_0 && sym <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Num0) + (sym - SDLK_0));
    if (sym >= SDLK_F1 && sym <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (sym - SDLK_F1));
    switch (sym) {
        case SDLK_ESCAPE: case SDLK_AC_BACK: return Key::Escape;
        case SDLK_SPACE: return Key::Space;
        case SDLK_RETURN: case SDLK_KP_ENTER: return Key::Return;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_TAB: return Key::Tab;
        case SDLK_DELETE: return Key::Delete;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_LSHIFT: return Key::LeftShift;
        case SDLK_RSHIFT: return Key::RightShift;
        case SDLK_LCTRL: return Key::LeftCtrl;
        case SDLK_RCTRL: return Key::RightCtrl;
        case SDLK_LALT: return Key::LeftAlt;
        case SDLK_RALT: return Key::RightAlt;
        default: return Key::Unknown;
    }
}

// SDL numbers the buttons left 1, middle 2, right 3, so subtracting one would swap right and
// middle. Any other button gives -1, which handle drops.
int mouseIndex(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return -1;
    }
}

class InputSystem final : public Subsystem {
public:
    explicit InputSystem(bool window) : window_(window) {
        // The reset comes first because it clears the state shared by the whole input layer; the
        // two settings below would be lost if it ran after them.
        Input::reset();
        Input::setAccelerationEmulation(window_);
        if (window_) input_detail::state().acceleration = Vec3{0, -1, 0};
    }

    void beginFrame() override {
        if (window_) pump();
        Engine* e = Engine::current();
        input_detail::beginFrame(e ? e->frame() : Time::frameCount(), Time::unscaledDelta());
    }

    void shutdown() override { fingers_.clear(); }

private:
    void pump() {
        if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
            if (!warnedNoVideo_) logWarning("input: SDL video is not initialised; no window events are read");
            warnedNoVideo_ = true;
            return;
        }
        SDL_Event ev;
        while (SDL_PollEvent(&ev)) handle(ev);
    }

    // SDL gives finger positions as fractions of the window, 0 to 1: x 0.25 on a 1280-wide screen
    // becomes pixel 320.
    static Vec2 fingerPosition(const SDL_TouchFingerEvent& f) {
        return {f.x * static_cast<float>(Screen::width()), f.y * static_cast<float>(Screen::height())};
    }

    // Returns the finger's known id, or with assign the lowest free one from 1 up, since 0 is the
    // mouse. The map is ordered by SDL's id, not ours, so the scan restarts after each hit: with 1
    // and 3 taken it meets 1, tries 2, finds no match and returns 2. Without assign an unknown
    // finger gives -1.
    int fingerFor(SDL_FingerID id, bool assign) {
        auto it = fingers_.find(id);
        if (it != fingers_.end()) return it->second;
        if (!assign) return -1;
        int next = 1;
        for (bool used = true; used; ) {
            used = false;
            for (auto& [sdl, ours] : fingers_)
                if (ours == next) { used = true; ++next; break; }
        }
        fingers_[id] = next;
        return next;
    }

    void handle(const SDL_Event& ev) {
        Engine* engine = Engine::current();
        Event e;
        switch (ev.type) {
            case SDL_QUIT:
                if (engine) engine->requestQuit();
                return;
            case SDL_APP_WILLENTERBACKGROUND:
                if (engine) engine->appPause(true);
                return;
            case SDL_APP_DIDENTERFOREGROUND:
                if (engine) engine->appPause(false);
                return;
            case SDL_WINDOWEVENT:
                switch (ev.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        Screen::setSize(ev.window.data1, ev.window.data2);
                        return;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        if (engine) engine->appFocus(true);
                        return;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        // Everything held is let go; fingers still on the
                        // glass come back as new touches only.
                        fingers_.clear();
                        // With the map cleared, a late move or up of an old finger finds no id and
                        // is dropped. The cancel is only queued here, so appFocus runs before it
                        // is applied.
                        e.kind = Event::Kind::CancelAll;
                        input_detail::queue(std::move(e));
                        if (engine) engine->appFocus(false);
                        return;
                    default:
                        return;
                }
            case SDL_MOUSEMOTION:
                // A mouse event made from a touch would count the same finger twice, as finger 0
                // and under its own id.
                if (ev.motion.which == SDL_TOUCH_MOUSEID) return;
                // With the left button held the motion belongs to touch 0; otherwise it is a hover
                // and makes no touch.
                e.kind = (ev.motion.state & SDL_BUTTON_LMASK) ? Event::Kind::PointerMove : Event::Kind::MouseMove;
                e.finger = 0;
                e.position = {static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y)};
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (ev.button.which == SDL_TOUCH_MOUSEID) return;
                int b = mouseIndex(ev.button.button);
                if (b < 0) return;
                bool down = ev.type == SDL_MOUSEBUTTONDOWN;
                e.position = {static_cast<float>(ev.button.x), static_cast<float>(ev.button.y)};
                if (b == 0) {
                    e.kind = down ? Event::Kind::PointerDown : Event::Kind::PointerUp;
                    e.finger = 0;
                } else {
                    e.kind = Event::Kind::MouseButton;
                    e.finger = b;
                    e.down = down;
                }
                break;
            }
            case SDL_FINGERDOWN:
                e.kind = Event::Kind::PointerDown;
                e.finger = fingerFor(ev.tfinger.fingerId, true);
                e.position = fingerPosition(ev.tfinger);
                break;
            case SDL_FINGERMOTION:
                e.finger = fingerFor(ev.tfinger.fingerId, false);
                if (e.finger < 0) return;
                e.kind = Event::Kind::PointerMove;
                e.position = fingerPosition(ev.tfinger);
                break;
            case SDL_FINGERUP:
                e.finger = fingerFor(ev.tfinger.fingerId, false);
                if (e.finger < 0) return;
                // The id is looked up before the erase, which frees the number: a finger that
                // lands next may take it, and its down is queued after this up.
                fingers_.erase(ev.tfinger.fingerId);
                e.kind = Event::Kind::PointerUp;
                e.position = fingerPosition(ev.tfinger);
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                // Auto-repeat would queue further downs for a key already held.
                if (ev.key.repeat) return;
                e.key = keyFromSdl(ev.key.keysym.sym, ev.key.keysym.scancode);
                if (e.key == Key::Unknown) return;
                e.kind = ev.type == SDL_KEYDOWN ? Event::Kind::KeyDown : Event::Kind::KeyUp;
                break;
            case SDL_TEXTINPUT:
                e.kind = Event::Kind::Text;
                e.text = ev.text.text;
                break;
            default:
                return;
        }
        input_detail::queue(std::move(e));
    }

    bool window_;
    bool warnedNoVideo_ = false;
    std::map<SDL_FingerID, int> fingers_;
};

}  // namespace

void configureInputHints() {
    // One finger is one input: no synthetic mouse from touches or touches from
    // the mouse, and the accelerometer is read as a sensor, not a joystick.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ACCELEROMETER_AS_JOYSTICK, "0");
}

void registerInputTypes() {}

std::unique_ptr<Subsystem> makeInputSystem(const AppConfig& config) {
    // Headless wins over the render setting, and then no SDL hints are set here.
    bool window = !config.headless && config.render == RenderBackend::Window;
    if (window) configureInputHints();
    return std::make_unique<InputSystem>(window);
}

}  // namespace glb
