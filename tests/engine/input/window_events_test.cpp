// The window backend's event pump, fed real SDL events on SDL's "dummy" video
// driver: touch-screen fingers get small ids of their own, the mouse is finger
// 0, synthetic mouse events from touches are dropped, keys and the device's
// back button are the back key, and window events reach the screen size and
// the engine.
#include <SDL.h>

#include <gmock/gmock.h>

#include "engine/core/screen.h"
#include "tests/engine/input/input_fixture.h"

namespace glb::test {
namespace {

using ::testing::ElementsAre;

// std::to_string prints six decimals, so 0.5 arrives as "0.500000" and is cut back to "0.5". The
// point stops the trim, so 320 goes from "320.000000" to "320." and then "320", keeping its own
// zero.
std::string num(float v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') s.pop_back();
    return s;
}

// Writes the current touches as "id:phase@x,y", separated by spaces and in the order
// Input::touches() gives them. The phase's numeric value indexes "BMSEC", so reordering the phase
// enum would change the letters the tests compare.
std::string touchLook() {
    std::string s;
    for (const Touch& t : Input::touches()) {
        if (!s.empty()) s += ' ';
        s += std::to_string(t.fingerId) + ':' + "BMSEC"[static_cast<int>(t.phase)] + '@' + num(t.position.x) + ',' +
             num(t.position.y);
    }
    return s;
}

// Fixture that puts hand-built events on the real SDL queue. Nothing reaches Input until a frame
// runs and the pump drains that queue, so the helpers below only push.
class WindowEvents : public InputTest {
protected:
    static void SetUpTestSuite() {
        // The hint has to come before the video subsystem starts, because SDL picks its driver at
        // that point. The result is stored, not asserted, so that SetUp can skip the tests where
        // the driver is unavailable.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        videoUp_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    }
    static void TearDownTestSuite() {
        // SDL counts subsystem starts, so only a start that succeeded is paired with a quit.
        if (videoUp_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    // The pixel positions expected below rest on this size: a finger at (0.25, 0.5) lands at 0.25
    // * 1280, 0.5 * 720 = 320,360.
    WindowEvents() : InputTest(/*window=*/true) { Screen::setSize(1280, 720); }
    void SetUp() override {
        if (!videoUp_) GTEST_SKIP() << "no SDL dummy video driver: " << SDL_GetError();
        // Drops events left by video start-up or by an earlier test, which would otherwise show up
        // in the first frame.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }

    static void finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        // The device id is the same for each finger, so only fingerId tells them apart.
        e.tfinger.touchId = 7;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        SDL_PushEvent(&e);
    }
    // Positions are window pixels here, not the 0..1 fractions that finger() takes. A which of
    // SDL_TOUCH_MOUSEID marks the event as made from a touch.
    static void mouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.which = which;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
    static void key(Uint32 type, SDL_Keycode sym, SDL_Scancode code = SDL_SCANCODE_UNKNOWN, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        e.key.keysym.scancode = code;
        e.key.repeat = repeat ? 1 : 0;
        SDL_PushEvent(&e);
    }
    // For a size change a and b are the new width and height; focus events leave them at 0.
    static void window(Uint8 event, int a = 0, int b = 0) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        e.window.data1 = a;
        e.window.data2 = b;
        SDL_PushEvent(&e);
    }

    static inline bool videoUp_ = false;
};

TEST_F(WindowEvents, OneFingerIsOneInputWithTheLowestFreeId) {
    // With these hints at "0", SDL itself turns neither touches into mouse events nor the mouse
    // into touches, so one press cannot arrive twice.
    EXPECT_STREQ(SDL_GetHint(SDL_HINT_TOUCH_MOUSE_EVENTS), "0");
    EXPECT_STREQ(SDL_GetHint(SDL_HINT_MOUSE_TOUCH_EVENTS), "0");
    auto seen = play({[] {
                          finger(SDL_FINGERDOWN, 1001, 0.25f, 0.5f);
                          finger(SDL_FINGERDOWN, 2002, 0.5f, 0.25f);
                          // What SDL would synthesise from the touch: dropped.
                          mouseButton(SDL_MOUSEBUTTONDOWN, 320, 360, SDL_TOUCH_MOUSEID);
                      },
                      [] { finger(SDL_FINGERUP, 1001, 0.25f, 0.5f); },
                      [] {
                          finger(SDL_FINGERDOWN, 3003, 1.f, 1.f);
                          finger(SDL_FINGERMOTION, 2002, 0.5f, 0.5f);
                          finger(SDL_FINGERMOTION, 9999, 0.1f, 0.1f);  // never went down
                      },
                      [] { mouseButton(SDL_MOUSEBUTTONDOWN, 40, 30); }},
                     touchLook);
    // Finger 1001 still shows as ended in frame two, and its id 1 goes to finger 3003 in frame
    // three. The list keeps the order of arrival, so id 2 then comes before the reused id 1. The
    // motion of the unknown finger 9999 adds no entry.
    EXPECT_THAT(seen, ElementsAre("1:B@320,360 2:B@640,180", "1:E@320,360 2:S@640,180", "2:M@640,360 1:B@1280,720",
                                  "2:S@640,360 1:S@1280,720 0:B@40,30"));
    EXPECT_TRUE(Input::mouseButtonDown(0));
}

TEST_F(WindowEvents, EscapeAndTheDeviceBackButtonAreTheBackKey) {
    auto seen = play({[] { key(SDL_KEYDOWN, SDLK_ESCAPE); },
                      [] {
                          // A repeat while the key is held is not a new press, so this frame
                          // expects no back key.
                          key(SDL_KEYDOWN, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, /*repeat=*/true);
                          key(SDL_KEYUP, SDLK_ESCAPE);
                      },
                      [] { key(SDL_KEYDOWN, SDLK_AC_BACK, SDL_SCANCODE_AC_BACK); },
                      [] {
                          key(SDL_KEYUP, SDLK_AC_BACK, SDL_SCANCODE_AC_BACK);
                          key(SDL_KEYDOWN, SDLK_a);
                      }},
                     [] {
                         return std::string(Input::backKeyDown() ? "B" : ".") + (Input::keyDown(Key::A) ? "A" : ".");
                     });
    EXPECT_THAT(seen, ElementsAre("B.", "..", "B.", ".A"));
}

// Writes the pause and focus callbacks into one list, so their order relative to each other can be
// checked.
class AppHooks : public Behaviour {
public:
    std::vector<std::string> seen;
    void onAppPause(bool p) override { seen.push_back(p ? "pause" : "resume"); }
    void onAppFocus(bool f) override { seen.push_back(f ? "focus" : "blur"); }
};

TEST_F(WindowEvents, WindowEventsReachTheScreenAndTheEngine) {
    AppHooks* hooks = engine.activeScene().createObject("hooks").addComponent<AppHooks>();
    // One injected pointer and one SDL finger are held together, so the focus loss below has to
    // cancel touches from both sources.
    Input::injectPointerDown(5, {5, 5});
    finger(SDL_FINGERDOWN, 4004, 0.5f, 0.5f);
    Input::injectKeyDown(Key::W);
    engine.runFrame();
    ASSERT_TRUE(Input::key(Key::W));

    // The five events pushed from here on are handled in one frame. The finger is still cancelled
    // at 640,360, its place on the old 1280x720 screen; the new size does not rescale it.
    window(SDL_WINDOWEVENT_SIZE_CHANGED, 800, 600);
    window(SDL_WINDOWEVENT_FOCUS_LOST);
    {
        SDL_Event e{};
        e.type = SDL_APP_WILLENTERBACKGROUND;
        SDL_PushEvent(&e);
        e.type = SDL_APP_DIDENTERFOREGROUND;
        SDL_PushEvent(&e);
    }
    window(SDL_WINDOWEVENT_FOCUS_GAINED);
    engine.runFrame();
    EXPECT_EQ(Screen::width(), 800);
    EXPECT_EQ(Screen::height(), 600);
    // Losing focus lets go of everything held.
    EXPECT_EQ(touchLook(), "5:C@5,5 1:C@640,360");
    // The forced release is reported like a normal one: keyUp for this frame, and the key no
    // longer held.
    EXPECT_TRUE(Input::keyUp(Key::W));
    EXPECT_FALSE(Input::key(Key::W));
    EXPECT_THAT(hooks->seen, ElementsAre("blur", "pause", "resume", "focus"));
    EXPECT_FALSE(engine.quitRequested());

    // A finger that was on the glass when focus went is forgotten.
    finger(SDL_FINGERUP, 4004, 0.5f, 0.5f);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    engine.runFrame();
    EXPECT_TRUE(engine.quitRequested());
    EXPECT_EQ(touchLook(), "");
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.lines().empty()) << log.lines().front().text;
}

}  // namespace
}  // namespace glb::test
