// The immediate-mode GUI: behaviours draw in onGui() with calls that take a
// pixel rectangle (screen space: origin top-left, y down, unscaled pixels)
// and answer at once (a button returns true in the frame it is pressed).
//
//   void onGui() override {
//       Gui::beginArea({Screen::width() * 0.031f, Screen::height() * 0.19f, ...});
//       Gui::beginVertical();
//       Gui::label("Top scores:", {Screen::width() / 28, Color::yellow()});
//       Gui::beginHorizontal();
//       Gui::label(name, style);
//       Gui::label(score, style);
//       Gui::endHorizontal();
//       Gui::endVertical();
//       Gui::endArea();
//   }
//
// Inside an area, explicit rectangles are relative to the area's top-left
// corner. Calls without a rectangle stack in the innermost group: a vertical
// group gives each item the group's full width and the item's own height, a
// horizontal group puts items side by side at their content width; items are
// 4 px apart. Heights come from the font (DejaVu Sans) at the style's size.
//
// Input comes from the engine's Input (so scripts drive it): a button returns
// true in the frame a finger goes down inside its rectangle; a slider held by
// a finger that went down inside it follows the finger's x; a text field
// pressed takes the keyboard (typed text, backspace) until a press lands
// outside it.
//
// Every pass is recorded (kind, rectangle, text, value) whether or not
// anything is drawn: headless runs and tests read Gui::lastPass(). The items
// are laid out and drawn with Dear ImGui (DejaVu Sans); with GL its draw lists
// are rendered over the canvases at the end of the pass, without GL they are
// built and dropped.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/app_config.h"
#include "engine/math/color.h"
#include "engine/math/rect.h"
#include "engine/ui/widgets.h"

namespace glb {

struct GuiStyle {
    int fontSize = 0;  // pixels; 0 = 14
    Color color = Color::white();
    TextAlign alignment = TextAlign::UpperLeft;
    // Labels break their lines at the rectangle's width.
    bool wordWrap = false;
};

enum class GuiItemKind { Label, Button, Box, Slider, TextField, Area };

struct GuiItem {
    GuiItemKind kind = GuiItemKind::Label;
    Rect rect;  // screen pixels, top-left origin
    std::string text;
    GuiStyle style;
    float value = 0;       // sliders
    float minValue = 0, maxValue = 1;
    bool active = false;   // a button pressed this frame, a held slider, a focused field
};

class Gui {
public:
    static void label(Rect r, std::string_view text, const GuiStyle& style = {});
    static void label(std::string_view text, const GuiStyle& style = {});
    static bool button(Rect r, std::string_view text, const GuiStyle& style = {});
    static bool button(std::string_view text, const GuiStyle& style = {});
    // A framed rectangle with an optional centred caption.
    static void box(Rect r, std::string_view text = {}, const GuiStyle& style = {});
    static float horizontalSlider(Rect r, float value, float min, float max);
    static float horizontalSlider(float value, float min, float max);
    // Returns the text after this frame's typing, cut at maxLength characters
    // (maxLength <= 0: no limit).
    static std::string textField(Rect r, std::string_view text, int maxLength = -1, const GuiStyle& style = {});
    static std::string textField(std::string_view text, int maxLength = -1, const GuiStyle& style = {});

    static void beginArea(Rect r);
    static void endArea();
    static void beginVertical();
    static void endVertical();
    static void beginHorizontal();
    static void endHorizontal();

    // Items of the pass running now, and of the last finished pass.
    static std::span<const GuiItem> items();
    static std::span<const GuiItem> lastPass();
    // The first button of the last pass with that caption, or null.
    static const GuiItem* findButton(std::string_view text);
    // A press of the button captioned `text` in the next pass, wherever the
    // fingers are (scripts and tests). The first button of that pass with that
    // caption returns true; a press no button of the pass takes is dropped
    // with a logged warning.
    static void injectPress(std::string_view text);

    // Something over the whole screen (a full-screen ad) covers the GUI:
    // while covered, passes still run and are recorded, but nothing is drawn,
    // no finger reaches a button, slider or field, typing goes nowhere, the
    // held sliders let go and a field loses its focus. Injected presses are
    // dropped with a warning, as a player could not press what is hidden.
    static void setCovered(bool covered);
    static bool covered();
};

// The GUI's state: one per UI system (the most recently made one is the one
// Gui talks to).
class GuiContext {
public:
    explicit GuiContext(const AppConfig& config);
    ~GuiContext();
    GuiContext(const GuiContext&) = delete;
    GuiContext& operator=(const GuiContext&) = delete;

    static GuiContext* current();

    void beginPass();
    void endPass();
    void shutdown();

    // Size of a text in pixels with the GUI's font.
    Vec2 measure(std::string_view text, int fontSize) const;

    struct Impl;
    Impl& impl() { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
    GuiContext* previous_ = nullptr;
};

}  // namespace glb
