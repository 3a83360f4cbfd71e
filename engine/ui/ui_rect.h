// Canvas, UiRect and CanvasGroup: where UI elements are on the screen.
//
// UI space. Every rectangle of the UI is in screen pixels with the origin at
// the BOTTOM-LEFT corner of the screen and y UP, like the anchors (0, 0 is the
// bottom-left of the parent, 1, 1 its top-right) and like pointer events
// (PointerEvent::position). Input and the immediate-mode GUI use the top-left
// origin with y down; toUiSpace / toScreenSpace convert.
//
// Layout. A root Canvas covers the whole screen. It is laid out in canvas
// units: the 1280x720 reference resolution scaled to the screen by
//   scale = (W / 1280) ^ (1 - m) * (H / 720) ^ m
// where m = `matchWidthOrHeight` (0 follows the width, 1 the height; the
// default 0.5 blends both in log space, so a 2560x720 screen is scaled by
// sqrt(2)). Each UiRect below is placed in its parent's rectangle:
//   anchor box  = parent rect lerped by anchorMin .. anchorMax
//   size        = anchor box size + sizeDelta
//   pivot point = anchor box lerped by pivot, plus anchoredPosition
// and the object's transform local scale (x, y) scales it about its pivot.
// Rotation is not applied to UI rectangles: hit tests and corners stay
// upright; only drawing follows a rotated transform (needles, steering wheels).
//
// The layout writes each UI object's transform: its local position is its
// pivot relative to the parent's pivot in the parent's units, and the root
// canvas sits at the screen centre scaled by `scale`. So transform().position()
// of a UI object is its pivot in UI-space pixels, and code that moves a UI
// object through its transform moves its anchoredPosition by as much.
//
// An object under a canvas without a UiRect fills its parent (stretch, no
// offsets).
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/registry.h"
#include "engine/math/rect.h"
#include "engine/math/vec.h"

namespace glb {

// UI space <-> screen space (top-left origin, y down) for a point, using the
// current Screen height.
Vec2 toUiSpace(Vec2 screenPoint);
Vec2 toScreenSpace(Vec2 uiPoint);
// A UI-space rectangle as a top-left-origin screen rectangle, and back.
Rect toScreenRect(Rect uiRect);
Rect toUiRect(Rect screenRect);

// Named anchor presets: "top-left", "top" (or "top-center"), "top-right",
// "left" ("middle-left"), "center" ("middle", "middle-center"), "right"
// ("middle-right"), "bottom-left", "bottom" ("bottom-center"), "bottom-right",
// "stretch" (both axes), "stretch-top", "stretch-middle", "stretch-bottom"
// (full width at one height), "stretch-left", "stretch-center", "stretch-right"
// (full height at one x). Returns {anchorMin, anchorMax}.
std::optional<std::array<Vec2, 2>> anchorPreset(std::string_view name);
// The preset name of those anchors, or "" when they match none.
std::string anchorPresetName(Vec2 anchorMin, Vec2 anchorMax);

class Canvas : public Component {
public:
    // Root canvases draw in ascending sort order (ties: scene order); later
    // ones are on top and get pointer events first.
    int sortOrder = 0;
    // 0 follows the screen width, 1 the height, 0.5 (default) both; see above.
    float matchWidthOrHeight = 0.5f;
    // The whole reference resolution fits on every screen shape: the scale is
    // the smaller of W / 1280 and H / 720 (matchWidthOrHeight is then unused),
    // and the spare room of a wider or taller screen goes to the anchors.
    bool fitReference = false;

    static void describe(Schema<Canvas>& s);

    // Canvas units -> pixels for a screen of that size.
    float scaleFor(int screenWidth, int screenHeight) const;
    // A canvas with no Canvas above it.
    bool isRoot() const;

    void onEnable() override;
    void onDisable() override;
};

class UiRect : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    // Size beyond the anchor box, in canvas units (the size itself when the
    // anchors meet in a point).
    Vec2 sizeDelta{100, 100};
    // Pivot offset from the anchor box's pivot point, canvas units, y up.
    Vec2 anchoredPosition{0, 0};

    static void describe(Schema<UiRect>& s);

    // Sets both anchors from a preset name; an unknown name is logged and
    // changes nothing (false).
    bool setAnchors(std::string_view presetName);
    void setAnchors(Vec2 min, Vec2 max) { anchorMin = min; anchorMax = max; }

    // The rectangle in UI-space pixels (bottom-left origin, y up), computed
    // from the canvas above it now. Outside any canvas it is laid out against
    // the whole screen as if it were under a root canvas.
    Rect pixelRect() const;
    // The same as a top-left-origin screen rectangle (input and GUI space).
    Rect screenRect() const;
    // The four corners in UI-space pixels: bottom-left, top-left, top-right,
    // bottom-right. For an overlay canvas these are also the screen points.
    std::array<Vec3, 4> getWorldCorners() const;
    // Size in canvas units after layout (the rect's own units).
    Vec2 size() const;

    // -- layout internals ------------------------------------------------------
    // The local position the last layout wrote to the transform (to notice
    // moves made through the transform).
    bool layoutWritten = false;
    Vec2 writtenLocal{};
};

// Fades and gates a subtree: its alpha multiplies every graphic below,
// interactable=false makes every widget below act as not interactable, and
// blocksRaycasts=false lets pointers pass through the whole subtree.
class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;

    static void describe(Schema<CanvasGroup>& s);
};

// A 2D affine map with no rotation: p -> scale * p + offset (per axis).
struct UiAffine {
    Vec2 scale{1, 1};
    Vec2 offset{0, 0};

    Vec2 apply(Vec2 p) const { return {scale.x * p.x + offset.x, scale.y * p.y + offset.y}; }
    // this after (translate(t) then scale(s)).
    UiAffine then(Vec2 translate, Vec2 s) const {
        return {{scale.x * s.x, scale.y * s.y}, apply(translate)};
    }
    Rect apply(Rect r) const;
};

// One laid-out UI object: its rect relative to its pivot (in its own units)
// and the map from those units to UI-space pixels.
struct UiFrame {
    Rect local;
    UiAffine toPixels;
    Rect pixels() const { return toPixels.apply(local); }
};

// Lays out a root canvas for a screen of that size (and writes its transform).
UiFrame layoutCanvas(Canvas& canvas, int screenWidth, int screenHeight);
// Lays out `child` inside its parent's frame (and writes its transform);
// `rect` may be null (stretch to the parent). A child with a SafeArea is laid
// out clear of its reserved ads unless `safeArea` is false.
UiFrame layoutChild(const UiFrame& parent, SceneObject& child, UiRect* rect, bool safeArea = true);

}  // namespace glb
