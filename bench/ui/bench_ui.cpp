// A full 1280x720 canvas of about 200 widgets (80 buttons with labels, 20
// sliders, 20 texts, panels): layout, pointer routing, raycasts, the GUI
// pass, and whole frames headless and on the offscreen GL backend.
#include <benchmark/benchmark.h>

#include <epoxy/gl.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/screen.h"
#include "engine/input/input.h"
#include "engine/input/module.h"
#include "engine/render/module.h"
#include "engine/ui/gui.h"
#include "engine/ui/module.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/widgets.h"

namespace glb {
namespace {

// Times the UI system at rising scope, from a lone layout pass to whole engine frames drawn with
// GL. Each benchmark makes its own Fixture before its loop, so registering types, building the
// scene and two warm-up frames stay out of the measured time. The headless cases leave out the
// render system, while the offscreen ones need a GL context and skip without it. Button taps
// travel through an op binding to one shared Counter, whose total is reported beside the timings.
class Counter : public Behaviour {
public:
    int clicks = 0;
    void hit() { ++clicks; }
    // The binding finds this method by name: the op "hit" on the type registered as "Counter" is
    // what build() writes as "Counter.hit". The three strings must change together.
    static void describe(Schema<Counter>& s) { s.op("hit", &Counter::hit); }
};

// A leaderboard drawn in the GUI pass: an area, a title and ten rows.
class Board : public Behaviour {
public:
    // Each begin call is closed by its matching end in reverse order, so the rows nest in the
    // column and the column in the area.
    void onGui() override {
        const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
        Gui::beginArea({w * 0.031f, h * 0.19f, w * 0.55f, h});
        Gui::beginVertical();
        GuiStyle s;
        // Integer division: at the fixture's width of 1280 this gives 1280 / 28 = 45.
        s.fontSize = Screen::width() / 28;
        s.color = Color::yellow();
        Gui::label("Toper of the Games are:", s);
        for (int i = 0; i < 10; ++i) {
            Gui::beginHorizontal();
            Gui::label(names[i], s);
            Gui::label(std::to_string(1000 - i * 37), s);
            Gui::endHorizontal();
        }
        Gui::endVertical();
        Gui::endArea();
        // Comes after endArea, so the button is placed by its own rectangle and not by the column
        // above.
        if (Gui::button({30, 30, 20, 20}, "x")) ++presses;
    }
    // The row loop in onGui indexes this array up to 9, so its size and the loop bound go
    // together.
    const char* names[10] = {"vesk", "ann", "bo", "cy", "di", "ed", "flo", "gus", "hal", "ivy"};
    int presses = 0;
};

// Makes a child of the parent with a UiRect and returns it for the caller to add components. Equal
// anchors pin an element of the given size to one point of the parent; anchors {0, 0} and {1, 1}
// with zero size stretch it over the whole parent.
SceneObject& uiObject(Scene& sc, SceneObject& parent, const std::string& name, Vec2 anchorMin, Vec2 anchorMax,
                      Vec2 size, Vec2 pos) {
    SceneObject& o = sc.createObject(name, &parent);
    auto* r = o.addComponent<UiRect>();
    r->setAnchors(anchorMin, anchorMax);
    r->sizeDelta = size;
    r->anchoredPosition = pos;
    return o;
}

struct Fixture {
    explicit Fixture(RenderBackend backend, bool widgets = true) {
        registerUiTypes();
        registerRenderTypes();
        // The registry is global and outlives a fixture, so only the first fixture in the process
        // adds the type.
        if (!Registry::global().find("Counter")) Registry::global().add<Counter>("Counter");
        Screen::setSize(1280, 720);
        // Input state is static too; this clears what an earlier fixture, such as one injecting
        // taps, left behind.
        Input::reset();
        config.headless = true;
        config.render = backend;
        engine = std::make_unique<Engine>();
        engine->addSubsystem(makeInputSystem(config));
        if (backend != RenderBackend::None) engine->addSubsystem(makeRenderSystem(config));
        // An unchecked downcast: it relies on makeUiSystem creating a UiSystem.
        ui = static_cast<UiSystem*>(&engine->addSubsystem(makeUiSystem(config)));
        // Without widgets, counter stays null and sliders stays empty, so a benchmark that passes
        // false must use neither.
        if (widgets) build();
        engine->runFrames(2);  // texts rasterised, layout settled
    }

    void build() {
        Scene& sc = engine->activeScene();
        SceneObject& target = sc.createObject("Target");
        counter = target.addComponent<Counter>();
        SceneObject& canvas = sc.createObject("Canvas");
        canvas.addComponent<Canvas>();
        SceneObject& bg = uiObject(sc, canvas, "Background", {0, 0}, {1, 1}, {0, 0}, {0, 0});
        bg.addComponent<Image>()->color = Color{0.1f, 0.2f, 0.3f, 1};
        // 10 x 8 level buttons with labels.
        for (int row = 0; row < 10; ++row) {
            for (int col = 0; col < 8; ++col) {
                const int n = row * 8 + col;
                // Anchored to the top left corner, with y going negative downwards. Level20 has n
                // = 19, so row 2, column 3 and position (440, -160).
                SceneObject& b = uiObject(sc, canvas, "Level" + std::to_string(n + 1), {0, 1}, {0, 1}, {110, 50},
                                          {80.0f + col * 120.0f, -40.0f - row * 60.0f});
                b.addComponent<Image>()->color = Color{0.9f, 0.8f, 0.2f, 1};
                auto* button = b.addComponent<Button>();
                OpBinding bind;
                bind.target.reset(&target);
                bind.op = "Counter.hit";
                button->onClick.push_back(bind);
                SceneObject& label = uiObject(sc, b, "Text", {0, 0}, {1, 1}, {0, 0}, {0, 0});
                auto* t = label.addComponent<Text>();
                t->text = "Level " + std::to_string(n + 1);
                t->fontSize = 20;
                t->alignment = TextAlign::MiddleCenter;
                // The label covers its whole button; this keeps it from being a raycast target in
                // front of it.
                t->raycastTarget = false;
            }
        }
        // 20 sliders with fills and handles, on the right.
        for (int i = 0; i < 20; ++i) {
            SceneObject& s = uiObject(sc, canvas, "Slider" + std::to_string(i), {1, 1}, {1, 1}, {260, 20},
                                      {-160.0f, -30.0f - i * 32.0f});
            s.addComponent<Image>()->color = Color::gray();
            SceneObject& fill = uiObject(sc, s, "Fill", {0, 0}, {0.5f, 1}, {0, 0}, {0, 0});
            fill.addComponent<Image>()->color = Color::green();
            SceneObject& handle = uiObject(sc, s, "Handle", {0.5f, 0}, {0.5f, 1}, {16, 0}, {0, 0});
            handle.addComponent<Image>()->color = Color::white();
            auto* sl = s.addComponent<Slider>();
            sl->fillRect.reset(fill.getComponent<UiRect>());
            sl->handleRect.reset(handle.getComponent<UiRect>());
            // Spreads the starting values from 0 to 0.95 in steps of 0.05.
            sl->setValue(i / 20.0f, false);
            sliders.push_back(sl);
        }
        // 20 plain texts along the bottom.
        for (int i = 0; i < 20; ++i) {
            // Four rows of five: i = 7 is column 2, row 1, at (500, 58).
            SceneObject& t = uiObject(sc, canvas, "Info" + std::to_string(i), {0, 0}, {0, 0}, {180, 24},
                                      {100.0f + (i % 5) * 200.0f, 30.0f + (i / 5) * 28.0f});
            auto* text = t.addComponent<Text>();
            text->text = "Cash: " + std::to_string(2500 + i);
            text->fontSize = 18;
        }
        sc.createObject("Board").addComponent<Board>();
    }

    // Declared before engine, so it is destroyed after it.
    AppConfig config;
    std::unique_ptr<Engine> engine;
    // This pointer and the ones below do not own anything; they point into what the engine holds
    // and are valid only while it lives.
    UiSystem* ui = nullptr;
    Counter* counter = nullptr;
    std::vector<Slider*> sliders;
};

void BM_CanvasLayout(benchmark::State& state) {
    Fixture f(RenderBackend::None);
    for (auto _ : state) benchmark::DoNotOptimize(f.ui->layout().size());
    state.counters["nodes"] = static_cast<double>(f.ui->nodes().size());
}
BENCHMARK(BM_CanvasLayout);

void BM_Raycast(benchmark::State& state) {
    Fixture f(RenderBackend::None);
    f.ui->layout();
    uint32_t seed = 12345;
    for (auto _ : state) {
        // A fixed seed gives every run the same sequence of points. The unsigned arithmetic wraps
        // at 32 bits by design, and y is taken from higher bits because the low bits of such a
        // generator repeat quickly.
        seed = seed * 1664525u + 1013904223u;
        const Vec2 p{static_cast<float>(seed % 1280), static_cast<float>((seed >> 12) % 720)};
        benchmark::DoNotOptimize(f.ui->raycast(p));
    }
}
BENCHMARK(BM_Raycast);

// A tap on a button (down, up, click binding) and a 10-step drag on a
// slider, routed directly (no frame around them).
void BM_PointerRouting(benchmark::State& state) {
    Fixture f(RenderBackend::None);
    f.ui->layout();
    // The paths depend on the names given in build(), and the results are used without a null
    // check. The rectangles are read once, as nothing in the loop moves the widgets.
    const Rect b = f.engine->activeScene().find("/Canvas/Level20")->getComponent<UiRect>()->screenRect();
    const Rect s = f.engine->activeScene().find("/Canvas/Slider3")->getComponent<UiRect>()->screenRect();
    for (auto _ : state) {
        Touch t;
        t.fingerId = 1;
        t.position = b.center();
        t.phase = TouchPhase::Began;
        f.ui->routePointers({&t, 1});
        t.phase = TouchPhase::Ended;
        f.ui->routePointers({&t, 1});
        // The drag starts 4 units inside the left edge and moves a tenth of the width ten times,
        // so it ends 4 units past the right edge.
        t.position = {s.x + 4, s.center().y};
        t.phase = TouchPhase::Began;
        f.ui->routePointers({&t, 1});
        for (int i = 1; i <= 10; ++i) {
            // No input system fills in the touch here, so delta and position are advanced together
            // by hand.
            t.delta = {s.width / 10, 0};
            t.position.x += t.delta.x;
            t.phase = TouchPhase::Moved;
            f.ui->routePointers({&t, 1});
        }
        t.phase = TouchPhase::Ended;
        f.ui->routePointers({&t, 1});
    }
    state.counters["clicks"] = f.counter->clicks;
}
BENCHMARK(BM_PointerRouting);

// Whole frames with no GL: input, layout, dispatch, the GUI pass (recorded, not drawn).
void BM_FrameHeadless(benchmark::State& state) {
    Fixture f(RenderBackend::None);
    int i = 0;
    for (auto _ : state) {
        if (i++ % 4 == 0) Input::injectTap(1, {80, 40});
        f.engine->runFrame();
    }
    state.counters["clicks"] = f.counter->clicks;
}
BENCHMARK(BM_FrameHeadless)->Unit(benchmark::kMicrosecond);

// Whole frames drawn offscreen at 1280x720 (llvmpipe): the canvas through the
// 2D batch and the GUI pass through its GL renderer, finished with glFinish.
void BM_FrameOffscreen(benchmark::State& state) {
    Fixture f(RenderBackend::Offscreen);
    // Can only be asked once the fixture has added the render system.
    if (!renderHasGl()) {
        state.SkipWithError("no GL");
        return;
    }
    int i = 0;
    for (auto _ : state) {
        // Changes one slider a frame, in turn. As 100 is a multiple of 20, each slider cycles
        // through five values: slider 3 gets 0.03, 0.23, 0.43, 0.63 and 0.83.
        f.sliders[static_cast<std::size_t>(i % 20)]->setValue((i % 100) / 100.0f, false);
        ++i;
        f.engine->runFrame();
        // GL may queue commands and return early; waiting here puts the drawing itself into the
        // measured time.
        glFinish();
    }
}
BENCHMARK(BM_FrameOffscreen)->Unit(benchmark::kMillisecond);

// The same frame with nothing on screen: what the backend costs without the UI.
void BM_FrameOffscreenEmpty(benchmark::State& state) {
    // The input, render and UI systems still run, so the difference from BM_FrameOffscreen is the
    // cost of the widgets and the Board.
    Fixture f(RenderBackend::Offscreen, false);
    if (!renderHasGl()) {
        state.SkipWithError("no GL");
        return;
    }
    for (auto _ : state) {
        f.engine->runFrame();
        glFinish();
    }
}
BENCHMARK(BM_FrameOffscreenEmpty)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace glb
