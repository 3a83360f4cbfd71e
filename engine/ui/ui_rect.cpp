/*
 * Computes where UI elements lie on the screen from their anchors, pivots and sizes. A layout
 * starts at a root canvas, whose frame pairs a rectangle in canvas units with a map to pixels, and
 * each child frame is derived from its parent's. Laying out also writes the objects' transforms
 * and remembers the position written, so that a later layout can tell when other code moved the
 * object. The rectangle queries on UiRect redo this walk from the canvas down at each call, so
 * they too write transforms. Enabled canvases add themselves to a process-wide list.
 */
#include "engine/ui/ui_rect.h"
#include "engine/ui/safe_area.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/core/screen.h"
#include "engine/ui/ui_canvases.h"
#include "engine/ui/ui_system.h"

namespace glb {

// The flip is its own inverse, so both directions share a formula: on a 720-pixel-high screen y
// 100 becomes 620, and 620 becomes 100.
Vec2 toUiSpace(Vec2 p) { return {p.x, static_cast<float>(Screen::height()) - p.y}; }
Vec2 toScreenSpace(Vec2 p) { return {p.x, static_cast<float>(Screen::height()) - p.y}; }
// A rectangle's origin changes corner as well, hence yMax: with height 720, y 100 and height 50
// give 720 - 150 = 570, the top edge measured from the top.
Rect toScreenRect(Rect r) { return {r.x, static_cast<float>(Screen::height()) - r.yMax(), r.width, r.height}; }
Rect toUiRect(Rect r) { return {r.x, static_cast<float>(Screen::height()) - r.yMax(), r.width, r.height}; }

namespace {

struct Preset {
    const char* name;
    Vec2 min, max;
};

// The first name of each anchor pair is the one anchorPresetName gives back.
constexpr Preset kPresets[] = {
    {"top-left", {0, 1}, {0, 1}},
    {"top", {0.5f, 1}, {0.5f, 1}},
    {"top-center", {0.5f, 1}, {0.5f, 1}},
    {"top-right", {1, 1}, {1, 1}},
    {"left", {0, 0.5f}, {0, 0.5f}},
    {"middle-left", {0, 0.5f}, {0, 0.5f}},
    {"center", {0.5f, 0.5f}, {0.5f, 0.5f}},
    {"middle", {0.5f, 0.5f}, {0.5f, 0.5f}},
    {"middle-center", {0.5f, 0.5f}, {0.5f, 0.5f}},
    {"right", {1, 0.5f}, {1, 0.5f}},
    {"middle-right", {1, 0.5f}, {1, 0.5f}},
    {"bottom-left", {0, 0}, {0, 0}},
    {"bottom", {0.5f, 0}, {0.5f, 0}},
    {"bottom-center", {0.5f, 0}, {0.5f, 0}},
    {"bottom-right", {1, 0}, {1, 0}},
    {"stretch", {0, 0}, {1, 1}},
    {"stretch-top", {0, 1}, {1, 1}},
    {"stretch-middle", {0, 0.5f}, {1, 0.5f}},
    {"stretch-bottom", {0, 0}, {1, 0}},
    {"stretch-left", {0, 0}, {0, 1}},
    {"stretch-center", {0.5f, 0}, {0.5f, 1}},
    {"stretch-right", {1, 0}, {1, 1}},
};

}  // namespace

std::optional<std::array<Vec2, 2>> anchorPreset(std::string_view name) {
    for (const Preset& p : kPresets)
        if (name == p.name) return std::array<Vec2, 2>{p.min, p.max};
    return std::nullopt;
}

// Compares floats exactly, so anchors even slightly off a preset give an empty name.
std::string anchorPresetName(Vec2 mn, Vec2 mx) {
    for (const Preset& p : kPresets)
        if (p.min == mn && p.max == mx) return p.name;
    return {};
}

// -- Canvas -------------------------------------------------------------------------

void Canvas::describe(Schema<Canvas>& s) {
    s.field("sortOrder", &Canvas::sortOrder)
        .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .field("fitReference", &Canvas::fitReference);
}

// Blends the two ratios by their logarithms, which makes halving and doubling cancel out. At
// 640x720 against the 1280x720 reference with m = 0.25, the ratios are 0.5 and 1, giving 2^(0.75 *
// -1), about 0.59. Sizes below one pixel count as 1 so that the logarithm stays finite.
float Canvas::scaleFor(int w, int h) const {
    const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    const float sw = std::max(1, w) / static_cast<float>(Screen::referenceWidth());
    const float sh = std::max(1, h) / static_cast<float>(Screen::referenceHeight());
    if (fitReference) return std::min(sw, sh);
    return std::exp2((1 - m) * std::log2(sw) + m * std::log2(sh));
}

// The walk starts at the parent, so the object's own canvas does not count against it.
bool Canvas::isRoot() const {
    for (SceneObject* p = object().parent(); p; p = p->parent())
        if (p->getComponent<Canvas>()) return false;
    return true;
}

std::vector<Canvas*>& enabledCanvases() {
    // Being local to the function, the list is constructed on first use and does not depend on the
    // initialisation order of other globals.
    static std::vector<Canvas*> list;
    return list;
}

void Canvas::onEnable() {
    auto& list = enabledCanvases();
    // Guards against a double entry. A canvas that is disabled and enabled again goes to the end
    // of the list.
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}
// The list holds raw pointers, so a canvas has to leave it here before it is destroyed.
void Canvas::onDisable() { std::erase(enabledCanvases(), this); }

// -- UiRect -------------------------------------------------------------------------

void UiRect::describe(Schema<UiRect>& s) {
    s.property<std::string>(
         "anchor", [](const UiRect& r) { return anchorPresetName(r.anchorMin, r.anchorMax); },
         [](UiRect& r, const std::string& name) {
             // The getter gives an empty name for anchors that match no preset. Ignoring it here
             // lets such a value be written back without disturbing the anchors or logging an
             // error.
             if (!name.empty()) r.setAnchors(name);
         })
        .property<Vec4>(
            "anchors",
            [](const UiRect& r) { return Vec4{r.anchorMin.x, r.anchorMin.y, r.anchorMax.x, r.anchorMax.y}; },
            [](UiRect& r, const Vec4& v) {
                r.anchorMin = {v.x, v.y};
                r.anchorMax = {v.z, v.w};
            })
        .field("pivot", &UiRect::pivot)
        .field("size", &UiRect::sizeDelta)
        .field("position", &UiRect::anchoredPosition);
}

// Only the anchors change; sizeDelta and anchoredPosition keep their values, so the rectangle
// usually moves or resizes. Going from "center" to "stretch" in a 1280x720 parent turns a
// sizeDelta of 100x100 from a 100x100 rectangle into a 1380x820 one.
bool UiRect::setAnchors(std::string_view name) {
    auto p = anchorPreset(name);
    if (!p) {
        std::string where = object().path();
        logError("UiRect on " + where + ": unknown anchor \"" + std::string(name) +
                 "\" (use top-left, center, bottom-right, stretch, ...)");
        return false;
    }
    anchorMin = (*p)[0];
    anchorMax = (*p)[1];
    return true;
}

namespace {

// The frame of `object` computed from the root canvas above it (or the screen).
UiFrame frameOf(const SceneObject& object) {
    std::vector<SceneObject*> chain;  // the object, its parent, ... up to the scene root
    SceneObject* rootCanvas = nullptr;
    std::size_t rootIndex = 0;
    // Continues to the scene root instead of stopping at the first canvas, so the outermost one
    // wins. Canvases nested below it are laid out like ordinary children.
    for (SceneObject* o = const_cast<SceneObject*>(&object); o; o = o->parent()) {
        chain.push_back(o);
        if (o->getComponent<Canvas>()) {
            rootCanvas = o;
            rootIndex = chain.size() - 1;
        }
    }
    const int w = Screen::width(), h = Screen::height();
    if (!rootCanvas) {
        // Not under a canvas: placed on the screen as a child of a default root canvas.
        Canvas fallback;
        // Only the object itself is laid out here, straight against the screen; its parents'
        // rectangles and scales play no part.
        const float k = fallback.scaleFor(w, h);
        UiFrame screen;
        screen.local = Rect(-w / (2 * k), -h / (2 * k), w / k, h / k);
        screen.toPixels = UiAffine{{k, k}, {w * 0.5f, h * 0.5f}};
        SceneObject& self = const_cast<SceneObject&>(object);
        return layoutChild(screen, self, self.getComponent<UiRect>());
    }
    UiFrame frame = layoutCanvas(*rootCanvas->getComponent<Canvas>(), w, h);
    // Runs from the canvas's direct child down to the object, since the chain is stored bottom-up.
    // If the object is the root canvas, rootIndex is 0, the loop does not run and the canvas frame
    // is returned.
    for (std::size_t i = rootIndex; i-- > 0;) frame = layoutChild(frame, *chain[i], chain[i]->getComponent<UiRect>());
    return frame;
}

}  // namespace

Rect UiRect::pixelRect() const { return frameOf(object()).pixels(); }
Rect UiRect::screenRect() const { return toScreenRect(pixelRect()); }
// In the rectangle's own units, so neither the canvas scale nor the object's local scale is
// included, unlike pixelRect().
Vec2 UiRect::size() const { return frameOf(object()).local.size(); }

std::array<Vec3, 4> UiRect::getWorldCorners() const {
    Rect r = pixelRect();
    return {Vec3{r.xMin(), r.yMin(), 0}, Vec3{r.xMin(), r.yMax(), 0}, Vec3{r.xMax(), r.yMax(), 0},
            Vec3{r.xMax(), r.yMin(), 0}};
}

// -- CanvasGroup --------------------------------------------------------------------

void CanvasGroup::describe(Schema<CanvasGroup>& s) {
    s.field("alpha", &CanvasGroup::alpha)
        .field("interactable", &CanvasGroup::interactable)
        .field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}

// -- layout -------------------------------------------------------------------------

Rect UiAffine::apply(Rect r) const {
    // A negative scale swaps the mapped corners, so minimum and maximum are sorted again
    // afterwards.
    Vec2 a = apply(Vec2{r.xMin(), r.yMin()});
    Vec2 b = apply(Vec2{r.xMax(), r.yMax()});
    return Rect::minMax(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
}

namespace {

// Leaves z alone and skips the write when x and y already match.
void writeLocal(Transform& t, Vec2 p) {
    Vec3 cur = t.localPosition();
    if (cur.x != p.x || cur.y != p.y) t.setLocalPosition({p.x, p.y, cur.z});
}

}  // namespace

UiFrame layoutCanvas(Canvas& canvas, int w, int h) {
    const float k = canvas.scaleFor(w, h);
    UiFrame f;
    // The rectangle is centred on the origin and the map moves that origin to the screen centre.
    // At 1280x720 with k = 1 the local corner (-640, -360) lands on pixel (0, 0).
    f.local = Rect(-w / (2 * k), -h / (2 * k), w / k, h / k);
    f.toPixels = UiAffine{{k, k}, {w * 0.5f, h * 0.5f}};
    Transform& t = canvas.transform();
    // Only a canvas at the top of the scene has its transform written. Under a parent the
    // transform is left as it is, while the returned frame still covers the whole screen.
    if (!canvas.object().parent()) {
        writeLocal(t, {w * 0.5f, h * 0.5f});
        Vec3 s = t.localScale();
        if (s.x != k || s.y != k) t.setLocalScale({k, k, s.z});
    }
    return f;
}

UiFrame layoutChild(const UiFrame& parent, SceneObject& child, UiRect* r, bool safeArea) {
    // An enabled SafeArea takes over the layout of this child completely; a disabled one falls
    // through to the normal path. Passing safeArea = false skips the check.
    if (safeArea)
        for (auto& comp : child.components())
            if (uiRoleOf(*comp) & UiRole::SafeArea) {
                const auto* area = static_cast<const SafeArea*>(comp.get());
                if (area->enabled()) return area->layout(parent, child, r);
                break;  // the first one decides, as a lookup by type would
            }
    const Rect& pr = parent.local;
    Transform& t = child.transform();
    Vec3 ls = t.localScale();
    UiFrame f;
    if (!r) {
        // Fill the parent: same rectangle, pivot at the parent's pivot.
        f.local = pr;
        f.toPixels = parent.toPixels.then({0, 0}, {ls.x, ls.y});
        writeLocal(t, {0, 0});
        return f;
    }
    // A move made through the transform since the last layout shifts the anchored position.
    Vec3 cur = t.localPosition();
    // Must come before the new position is written. If the last layout wrote (10, 20) and the
    // transform now reads (15, 20), anchoredPosition.x grows by 5. On the first layout nothing has
    // been recorded yet, so the transform's initial x and y are overwritten, not adopted.
    if (r->layoutWritten && (cur.x != r->writtenLocal.x || cur.y != r->writtenLocal.y)) {
        r->anchoredPosition += Vec2{cur.x, cur.y} - r->writtenLocal;
    }
    // Example: in a parent of (-640, -360, 1280, 720), "top-left" puts both anchors at (-640,
    // 360). With a centred pivot, sizeDelta 100x100 and anchoredPosition (60, -60), the pivot
    // lands at (-580, 300). On a 1280x720 screen at scale 1 that is pixel (60, 660), and the
    // rectangle spans x 10 to 110 and y 610 to 710.
    const Vec2 aMin{pr.x + r->anchorMin.x * pr.width, pr.y + r->anchorMin.y * pr.height};
    const Vec2 aMax{pr.x + r->anchorMax.x * pr.width, pr.y + r->anchorMax.y * pr.height};
    const Vec2 size = (aMax - aMin) + r->sizeDelta;
    const Vec2 anchorRef = aMin + scale(aMax - aMin, r->pivot);
    const Vec2 localPos = anchorRef + r->anchoredPosition;
    // The pivot is the origin of the child's own units, which is why the local scale applied next
    // grows the rectangle about its pivot.
    f.local = Rect(-r->pivot.x * size.x, -r->pivot.y * size.y, size.x, size.y);
    f.toPixels = parent.toPixels.then(localPos, {ls.x, ls.y});
    writeLocal(t, localPos);
    r->layoutWritten = true;
    // Has to equal what was just written to the transform, or the next layout would take the
    // difference for a move. Because both are updated together, a shift caused by a resized parent
    // is not mistaken for one.
    r->writtenLocal = localPos;
    return f;
}

}  // namespace glb
