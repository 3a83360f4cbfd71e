// The UI subsystem: lays out every canvas, routes this frame's pointers to
// the canvas widgets (in the UI dispatch phase, so bound operations run
// there), draws the canvases through Draw2D (render phase) and runs the
// immediate-mode GUI pass (beginGui/endGui around onGui).
//
// Canvases of the persistent scene and of the active scene are taken
// together: root canvases in ascending sort order, ties in the order they
// were enabled (scene order for canvases of one scene file). A Canvas nested
// under another is laid out and drawn as part of its parent's tree.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/app_config.h"
#include "engine/core/ref.h"
#include "engine/core/subsystem.h"
#include "engine/input/input.h"
#include "engine/math/color.h"
#include "engine/math/rect.h"
#include "engine/ui/pointer.h"

namespace glb {

class Canvas;
class Component;
class Graphic;
class GuiContext;
class Selectable;
class TextCache;
class InputField;

// One laid-out UI object, in draw order.
struct UiNode {
    SceneObject* object = nullptr;
    Graphic* graphic = nullptr;   // the first enabled graphic on it, if any
    Rect pixels;                  // UI space (bottom-left origin, y up), upright
    Rect local;                   // in its own units, pivot at 0, 0
    // Turned by its transform (or a parent's): drawn through the transform.
    // Layout, hit tests and corners stay upright.
    bool rotated = false;
    float alpha = 1;              // product of the CanvasGroup alphas above
    bool blocksRaycasts = true;   // no CanvasGroup above turns raycasts off
    float unitsToPixels = 1;      // canvas units -> pixels here (font sizes)
};

// What a component is to the UI (bits), from its registered type: found once
// per type, so walks over the tree make no casts.
namespace UiRole {
enum : uint32_t {
    Rect = 1,
    Group = 2,
    Graphic = 4,
    Image = 8,
    Text = 16,
    Selectable = 32,
    Slider = 64,
    Scrollbar = 128,
    Field = 256,
    Pointer = 512,
    SafeArea = 1024,
};
}
uint32_t uiRoleOf(const Component& c);

class UiSystem : public Subsystem {
public:
    explicit UiSystem(const AppConfig& config);
    ~UiSystem() override;

    // The UI system of the current engine, or null.
    static UiSystem* current();

    void dispatchUi(Scene& scene) override;
    void render(Scene& scene) override;
    void beginGui() override;
    void endGui() override;
    void shutdown() override;

    // Lays every canvas out and returns the nodes in draw order. The last
    // layout is kept while nothing it reads has changed (screen size, which
    // objects are active and which UI components enabled, rectangles, group
    // alphas, local positions and scales, whether a node is turned; not how
    // far: turned nodes are drawn through their transform); then this costs a
    // walk that compares them.
    const std::vector<UiNode>& layout();
    // How many layouts were worked out (not kept) so far.
    int64_t layoutsDone() const { return layouts_; }
    // The last layout, without redoing it.
    const std::vector<UiNode>& nodes() const { return nodes_; }
    // The topmost raycast target at a UI-space point in the last layout.
    SceneObject* raycast(Vec2 uiPoint) const;
    // Routes pointer data (what dispatchUi does with Input::touches()).
    void routePointers(std::span<const Touch> touches);
    // Whether the object is laid out and shown in the last layout.
    bool isLaidOut(const SceneObject& object) const;

    GuiContext& gui() { return *gui_; }
    TextCache& textCache() { return *text_; }

private:
    struct Finger {
        int id = 0;
        Vec2 pressPosition, lastPosition;
        bool dragging = false;
        bool pressCancelled = false;
        bool ownDrag = false;  // the drag handler is the element pressed
        float travelled = 0;
        Ref<SceneObject> hover;
        Ref<Component> press, up, click, drag;
    };
    Finger* finger(int id);
    void fingerDown(const Touch& t);
    void fingerMoved(Finger& f, Vec2 pos, Vec2 delta);
    void fingerUp(Finger& f, Vec2 pos, bool canceled);
    void updateHover(Finger& f, SceneObject* hit, PointerEvent& e);
    void applyKeyboard();
    void showScreenKeyboard(bool on);
    void upkeep();
    void draw();
    void visit(SceneObject& o, const struct UiFrame& frame, float alpha, bool blocks, struct UiInputs& inputs);
    void gatherCanvases();
    // Whether everything the last layout read still reads the same.
    bool inputsUnchanged() const;

    std::vector<UiNode> nodes_;
    std::vector<Canvas*> canvases_;
    std::vector<InputField*> fields_;
    std::vector<std::pair<Graphic*, Selectable*>> tinted_;
    std::vector<Finger> fingers_;
    std::unique_ptr<GuiContext> gui_;
    std::unique_ptr<TextCache> text_;
    int64_t dispatchedFrame_ = -1;
    int64_t drawnFrame_ = -1;
    bool keyboardShown_ = false;
    bool rootIsScreen_ = true;
    bool laidOut_ = false;
    std::vector<uint64_t> laidOutWith_;  // what the last layout read, word for word
    int64_t layouts_ = 0;
};

}  // namespace glb
