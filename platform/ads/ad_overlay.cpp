/*
 * Draws a list of ad boxes as ordinary UI objects on a canvas of its own in the engine's
 * persistent scene. Each call to show describes the whole picture: boxes are matched to pooled
 * slots by their order in the list, missing slots are built, and surplus ones are switched off.
 * The close button is one separate object, whose press goes to the callback given at construction.
 * The root is built when boxes first need it and taken down by clear, which the destructor also
 * calls.
 */
#include "platform/ads/ad_overlay.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/scene.h"
#include "engine/core/screen.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/widgets.h"

namespace glb {

namespace {

// A box placed by pixels: anchored at the canvas's bottom-left corner.
UiRect& pixelRect(SceneObject& o) {
    UiRect* r = o.getComponent<UiRect>();
    if (!r) r = o.addComponent<UiRect>();
    r->anchorMin = r->anchorMax = {0, 0};
    r->pivot = {0, 0};
    return *r;
}

// A child that fills its parent and shows a centred text.
Text& addLabel(SceneObject& parent) {
    SceneObject& l = parent.scene().createObject("Label", &parent);
    UiRect* r = l.addComponent<UiRect>();
    r->anchorMin = {0, 0};
    r->anchorMax = {1, 1};
    r->sizeDelta = {0, 0};
    Text* t = l.addComponent<Text>();
    t->raycastTarget = false;
    t->alignment = TextAlign::MiddleCenter;
    t->wrap = false;  // one centred line
    return *t;
}

// Converts screen pixels to canvas units, which the canvas multiplies by its scale again. At scale
// 2, a box 640 pixels wide gets a width of 320.
void place(SceneObject& o, Rect screenRect, float scale) {
    const Rect ui = toUiRect(screenRect);
    UiRect& r = pixelRect(o);
    r.anchoredPosition = {ui.x / scale, ui.y / scale};
    r.sizeDelta = {ui.width / scale, ui.height / scale};
}

// A pooled box keeps its label under "Inner", while the close button has it as a direct child, so
// both layouts are tried.
Text* labelOf(SceneObject& box) {
    SceneObject* inner = box.findChild("Inner");
    SceneObject* l = inner ? inner->findChild("Label") : box.findChild("Label");
    return l ? l->getComponent<Text>() : nullptr;
}

void setLabel(SceneObject& box, const ads::OverlayBox& b, float scale) {
    Text* t = labelOf(box);
    if (!t) return;
    t->text = b.label;
    t->color = b.textColor;
    const float h = b.rect.height / scale;  // canvas units
    // Starts from two fifths of the box height, which the role then caps or replaces. A banner 100
    // pixels high at scale 2 is 50 units, giving size 20, under the cap of 22.
    int size = static_cast<int>(h * 0.4f);
    switch (b.role) {
        case ads::OverlayRole::FullScreen: size = 44; break;
        case ads::OverlayRole::Caption: size = std::min(size, 30); break;
        case ads::OverlayRole::Banner: size = std::min(size, 22); break;
        default: break;
    }
    t->bold = b.role != ads::OverlayRole::Notice && b.role != ads::OverlayRole::Caption;
    // The label stays inside its box: a bold letter is about two thirds of the size wide.
    const float w = b.rect.width / scale;
    // Counts an empty label as one letter, so the division below never has a zero divisor.
    const float letters = static_cast<float>(std::max<size_t>(1, b.label.size()));
    // For a bold label of 20 letters in 320 units, 288 / (0.66 * 20) allows size 21.
    size = std::min(size, static_cast<int>(w * 0.9f / ((t->bold ? 0.66f : 0.6f) * letters)));
    // The lower limit wins over the fit: a very long label stays at 12 even if it is then wider
    // than its box.
    t->fontSize = std::clamp(size, 12, 44);
}

// A darker frame round the fill, so that neighbouring boxes stay apart.
Color frameOf(Color fill) {
    // A fully transparent fill stays as it is, since the added opacity below would make its frame
    // faintly visible.
    if (fill.a <= 0) return fill;
    return Color{fill.r * 0.45f, fill.g * 0.45f, fill.b * 0.45f, std::min(1.f, fill.a + 0.05f)};
}

}  // namespace

DeviceOverlay::DeviceOverlay(std::function<void()> onClose) : onClose_(std::move(onClose)) {}

DeviceOverlay::~DeviceOverlay() { clear(); }

// Returns false without an engine, and otherwise leaves a live root behind. If the old root has
// been destroyed, a new one is built and the slot list is emptied, because its entries belonged to
// the old tree.
bool DeviceOverlay::ensureRoot() {
    if (!Engine::current()) return false;
    if (root_.get()) return true;
    Scene& scene = Engine::get().persistentScene();
    SceneObject& root = scene.createObject("DeviceOverlay");
    root.addComponent<Canvas>()->sortOrder = kSortOrder;
    root_.reset(&root);
    slots_.clear();
    // Boxes first, the close button after them, so it is drawn and hit on top.
    scene.createObject("Boxes", &root);
    SceneObject& close = scene.createObject("Close", &root);
    pixelRect(close);
    close.addComponent<Image>();
    Button* button = close.addComponent<Button>();
    button->addListener([this] {
        if (onClose_) onClose_();
    });
    addLabel(close);
    close.setActive(false);
    close_.reset(&close);
    return true;
}

// Grows the pool until index i exists. It needs a live root, so show calls ensureRoot first.
SceneObject& DeviceOverlay::slot(std::size_t i) {
    while (slots_.size() <= i) {
        SceneObject* boxes = root_->findChild("Boxes");
        Scene& scene = root_->scene();
        SceneObject& b = scene.createObject("Box", boxes);
        pixelRect(b);
        b.addComponent<Image>();
        SceneObject& inner = scene.createObject("Inner", &b);
        UiRect* r = inner.addComponent<UiRect>();
        r->anchorMin = {0, 0};
        r->anchorMax = {1, 1};
        // With the anchors stretched over the box, this makes the fill 4 canvas units smaller in
        // both directions, and the box's own image shows round it as the frame.
        r->sizeDelta = {-4, -4};
        inner.addComponent<Image>()->raycastTarget = false;
        addLabel(inner);
        slots_.push_back({Ref<SceneObject>(&b)});
    }
    return *slots_[i].box.get();
}

void DeviceOverlay::show(const std::vector<ads::OverlayBox>& boxes) {
    // An empty list still goes on when a root exists, because the boxes shown earlier have to be
    // switched off.
    if (boxes.empty() && !root_.get()) return;  // nothing was ever shown
    if (!ensureRoot()) return;
    const Canvas* canvas = root_->getComponent<Canvas>();
    float scale = canvas ? canvas->scaleFor(Screen::width(), Screen::height()) : 1.f;
    // place and setLabel divide by the scale, so it must be positive.
    if (scale <= 0) scale = 1.f;

    std::size_t used = 0;
    bool closeShown = false;
    for (const ads::OverlayBox& b : boxes) {
        if (b.role == ads::OverlayRole::CloseButton) {
            SceneObject& c = *close_.get();
            place(c, b.rect, scale);
            if (auto* img = c.getComponent<Image>()) img->color = b.fill;
            setLabel(c, b, scale);
            closeShown = true;
            continue;
        }
        // The index advances for pooled boxes alone. A close button in the middle of the list
        // leaves no gap in the slots.
        SceneObject& s = slot(used++);
        place(s, b.rect, scale);
        const bool framed = b.role == ads::OverlayRole::Banner || b.role == ads::OverlayRole::Notice;
        if (auto* img = s.getComponent<Image>()) {
            // On a framed box the outer image carries the dark frame and the inner one the fill.
            // Otherwise the outer image has the fill and the inner one is made transparent, which
            // also resets a slot that was framed last time.
            img->color = framed ? frameOf(b.fill) : b.fill;
            // Set on every call because slots change roles: a slot that held a full-screen box
            // must stop catching presses when it next shows a banner.
            img->raycastTarget = b.role == ads::OverlayRole::FullScreen;
        }
        if (SceneObject* inner = s.findChild("Inner"))
            if (auto* img = inner->getComponent<Image>()) img->color = framed ? b.fill : Color{0, 0, 0, 0};
        setLabel(s, b, scale);
        if (!s.activeSelf()) s.setActive(true);
    }
    // After five boxes and then two, slots 2 to 4 are switched off here and kept for reuse.
    for (std::size_t i = used; i < slots_.size(); ++i)
        if (SceneObject* s = slots_[i].box.get(); s && s->activeSelf()) s->setActive(false);
    if (SceneObject* c = close_.get(); c && c->activeSelf() != closeShown) c->setActive(closeShown);
}

void DeviceOverlay::clear() {
    // Without an engine the scene objects are not touched, which lets the destructor run after the
    // engine has gone.
    if (!Engine::current()) return;
    if (SceneObject* r = root_.get()) {
        // Nothing may reach this overlay's listener once it is gone.
        r->setActive(false);
        r->scene().destroy(*r);
    }
    root_.reset();
    close_.reset();
    slots_.clear();
}

}  // namespace glb
