#include "engine/ui/ui_system.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/scene.h"
#include "engine/core/screen.h"
#include "engine/ui/gui.h"
#include "engine/ui/safe_area.h"
#include "engine/ui/text_raster.h"
#include "engine/ui/ui_canvases.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/widgets.h"

#include "engine/render/draw2d.h"
#include "engine/render/texture.h"

namespace glb {

UiSystem::UiSystem(const AppConfig& config)
    : gui_(std::make_unique<GuiContext>(config)), text_(std::make_unique<TextCache>(config.contentDir)) {}

UiSystem::~UiSystem() = default;

UiSystem* UiSystem::current() {
    Engine* e = Engine::current();
    return e ? e->subsystem<UiSystem>() : nullptr;
}

void UiSystem::shutdown() {
    fingers_.clear();
    gui_->shutdown();
}

// -- component roles -----------------------------------------------------------------

// What a component type is to the UI, worked out once per registered type (its
// TypeInfo, which keeps it) with one dynamic_cast, then read for every
// component of that type.
uint32_t uiRoleOf(const Component& c) {
    const TypeInfo& type = c.typeInfo();
    if (type.roles != TypeInfo::kRolesUnknown) return type.roles;
    uint32_t r = 0;
    const Component* p = &c;
    if (dynamic_cast<const UiRect*>(p)) r |= UiRole::Rect;
    if (dynamic_cast<const CanvasGroup*>(p)) r |= UiRole::Group;
    if (dynamic_cast<const Graphic*>(p)) r |= UiRole::Graphic;
    if (dynamic_cast<const Image*>(p)) r |= UiRole::Image;
    if (dynamic_cast<const Text*>(p)) r |= UiRole::Text;
    if (dynamic_cast<const Selectable*>(p)) r |= UiRole::Selectable;
    if (dynamic_cast<const Slider*>(p)) r |= UiRole::Slider;
    if (dynamic_cast<const Scrollbar*>(p)) r |= UiRole::Scrollbar;
    if (dynamic_cast<const InputField*>(p)) r |= UiRole::Field;
    if (dynamic_cast<const PointerHandler*>(p)) r |= UiRole::Pointer;
    if (dynamic_cast<const SafeArea*>(p)) r |= UiRole::SafeArea;
    type.roles = r;
    return r;
}

// -- layout --------------------------------------------------------------------------

// What a layout read, a word at a time (plain values of up to 8 bytes): a
// layout records every word (UiInputs); a check walks the same inputs and
// compares each word with the one recorded in its place, and stops at the
// first object where one differs (UiInputCheck). Kept word for word, so no
// change can hide behind a hash.
namespace {
template <class T>
uint64_t inputWord(const T& v) {
    static_assert(sizeof(T) <= 8 && std::is_trivially_copyable_v<T>);
    uint64_t w = 0;
    std::memcpy(&w, &v, sizeof(T));
    return w;
}
}  // namespace

struct UiInputs {
    std::vector<uint64_t>& words;
    template <class T>
    void add(const T& v) {
        words.push_back(inputWord(v));
    }
    static constexpr bool differs() { return false; }
};

namespace {

struct UiInputCheck {
    const uint64_t* at;
    const uint64_t* end;
    uint64_t diff = 0;  // the bits where a word read differs from the one recorded
    bool overrun = false;  // more words read than were recorded
    template <class T>
    void add(const T& v) {
        if (at == end) {
            overrun = true;
            return;
        }
        diff |= *at++ ^ inputWord(v);
    }
    bool differs() const { return diff != 0 || overrun; }
};


// Everything a layout reads of an object and below: which objects are
// active, which of their UI components are there and enabled (other
// components play no part), the rectangles, the groups' alpha and raycast
// flags, the safe areas' settings and the ad rectangles they keep clear of,
// and of the transforms what the layout reads: the local position and scale,
// and (under a canvas at the scene root) whether the object is turned at all.
// How far it is turned is not read: a turned node is drawn through its
// transform, so a steering wheel that turns every frame keeps the layout.
// The object itself; its children follow (readInputs, or the layout's walk).
bool turned(const Transform& t) {
    const Quat q = t.rotation();
    return std::fabs(q.x) + std::fabs(q.y) + std::fabs(q.z) > 1e-6f;
}

template <class Inputs>
void readObject(const SceneObject& o, bool screen, Inputs& h) {
    h.add(&o);
    const Transform& t = o.transform();
    const Vec3 p = t.localPosition(), k = t.localScale();
    h.add(Vec2{p.x, p.y}), h.add(Vec2{p.z, k.x}), h.add(Vec2{k.y, k.z});
    if (screen) h.add(turned(t));
    for (auto& comp : o.components()) {
        const Component* c = comp.get();
        const uint32_t role = uiRoleOf(*c);
        if (!role) continue;
        h.add(c);
        h.add(c->enabled());
        if (role & UiRole::SafeArea) {
            const auto* a = static_cast<const SafeArea*>(c);
            h.add(a->margin), h.add(a->referenceSize);
            for (const Rect& r : a->reservedUiRects(Screen::width(), Screen::height()))
                h.add(Vec2{r.x, r.y}), h.add(Vec2{r.width, r.height});
        }
        if (role & UiRole::Rect) {
            const auto* r = static_cast<const UiRect*>(c);
            h.add(r->anchorMin), h.add(r->anchorMax), h.add(r->anchoredPosition), h.add(r->sizeDelta);
            h.add(r->pivot);
        } else if (role & UiRole::Group) {
            const auto* g = static_cast<const CanvasGroup*>(c);
            h.add(g->alpha), h.add(g->blocksRaycasts);
        } else if (role & UiRole::Slider) {
            // The layout places the fill and handle from these.
            const auto* sl = static_cast<const Slider*>(c);
            h.add(sl->value()), h.add(sl->minValue), h.add(sl->maxValue), h.add(sl->direction);
            h.add(sl->fillRect.get()), h.add(sl->handleRect.get());
        } else if (role & UiRole::Scrollbar) {
            const auto* sb = static_cast<const Scrollbar*>(c);
            h.add(sb->value()), h.add(sb->size), h.add(sb->numberOfSteps), h.add(sb->direction);
            h.add(sb->handleRect.get());
        }
    }
}

template <class Inputs>
void readInputs(const SceneObject& o, bool screen, Inputs& h) {
    if (h.differs()) return;
    readObject(o, screen, h);
    for (auto& child : o.children()) {
        h.add(child->activeSelf());
        if (child->activeSelf()) readInputs(*child, screen, h);
    }
}

}  // namespace

void UiSystem::gatherCanvases() {
    canvases_.clear();
    Engine* e = Engine::current();
    for (Canvas* c : enabledCanvases()) {
        if (!c->isActiveAndEnabled() || !c->isRoot()) continue;
        // Only the canvases of this engine's scenes.
        Scene* sc = &c->scene();
        if (e && sc != &e->activeScene() && sc != &e->persistentScene()) continue;
        canvases_.push_back(c);
    }
    std::stable_sort(canvases_.begin(), canvases_.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
}

bool UiSystem::inputsUnchanged() const {
    UiInputCheck h{laidOutWith_.data(), laidOutWith_.data() + laidOutWith_.size()};
    const int w = Screen::width(), height = Screen::height();
    h.add(w), h.add(height);
    for (const Canvas* c : canvases_) {
        h.add(c), h.add(c->sortOrder), h.add(c->scaleFor(w, height)), h.add(c->object().parent());
        readInputs(c->object(), c->object().parent() == nullptr, h);
        if (h.differs()) return false;
    }
    return !h.differs() && h.at == h.end;
}

const std::vector<UiNode>& UiSystem::layout() {
    gatherCanvases();
    // Nothing a layout reads changed since the last one: its nodes still hold.
    if (laidOut_ && inputsUnchanged()) return nodes_;
    nodes_.clear();
    fields_.clear();
    tinted_.clear();
    const int w = Screen::width(), h = Screen::height();
    // The walk records what it reads as inputsUnchanged() reads it, each
    // object after the layout has placed it (it writes the transforms it places).
    laidOutWith_.clear();
    UiInputs inputs{laidOutWith_};
    inputs.add(w), inputs.add(h);
    for (Canvas* c : canvases_) {
        UiFrame f = layoutCanvas(*c, w, h);
        inputs.add(static_cast<const Canvas*>(c)), inputs.add(c->sortOrder), inputs.add(c->scaleFor(w, h));
        inputs.add(c->object().parent());
        // The transforms of a canvas at the scene root map to screen pixels.
        rootIsScreen_ = c->object().parent() == nullptr;
        visit(c->object(), f, 1.0f, true, inputs);
    }
    laidOut_ = true;
    ++layouts_;
    return nodes_;
}

void UiSystem::visit(SceneObject& o, const UiFrame& frame, float alpha, bool blocks, UiInputs& inputs) {
    readObject(o, rootIsScreen_, inputs);
    UiNode node;
    node.object = &o;
    for (auto& comp : o.components()) {
        Component* c = comp.get();
        if (!c->enabled()) continue;
        const uint32_t role = uiRoleOf(*c);
        if (role & UiRole::Group) {
            auto* g = static_cast<CanvasGroup*>(c);
            alpha *= g->alpha;
            if (!g->blocksRaycasts) blocks = false;
        } else if (role & UiRole::Graphic) {
            if (!node.graphic) node.graphic = static_cast<Graphic*>(c);
        } else if (role & UiRole::Selectable) {
            auto* s = static_cast<Selectable*>(c);
            tinted_.push_back({nullptr, s});
            if (role & UiRole::Field) fields_.push_back(static_cast<InputField*>(s));
            // Values set before their fill and handle were known (scene loads)
            // show from the first layout; before the children are laid out.
            if (role & UiRole::Slider) static_cast<Slider*>(s)->syncVisuals();
            if (role & UiRole::Scrollbar) static_cast<Scrollbar*>(s)->syncVisuals();
        }
    }
    node.pixels = frame.pixels();
    node.local = frame.local;
    if (rootIsScreen_) node.rotated = turned(o.transform());
    node.alpha = alpha;
    node.blocksRaycasts = blocks;
    node.unitsToPixels = std::fabs(frame.toPixels.scale.y);
    nodes_.push_back(node);
    for (auto& child : o.children()) {
        inputs.add(child->activeSelf());
        if (!child->activeSelf()) continue;
        UiRect* rect = nullptr;
        for (auto& comp : child->components())
            if (uiRoleOf(*comp) & UiRole::Rect) {
                rect = static_cast<UiRect*>(comp.get());
                break;
            }
        UiFrame cf = layoutChild(frame, *child, rect);
        visit(*child, cf, alpha, blocks, inputs);
    }
}

SceneObject* UiSystem::raycast(Vec2 p) const {
    for (auto it = nodes_.rbegin(); it != nodes_.rend(); ++it) {
        const UiNode& n = *it;
        if (!n.graphic || !n.graphic->raycastTarget || !n.blocksRaycasts) continue;
        if (n.pixels.contains(p)) return n.object;
    }
    return nullptr;
}

bool UiSystem::isLaidOut(const SceneObject& object) const {
    return std::any_of(nodes_.begin(), nodes_.end(), [&](const UiNode& n) { return n.object == &object; });
}

// -- pointer routing -----------------------------------------------------------------

namespace {

Component* findHandler(SceneObject* from, PointerEventType t) {
    for (SceneObject* o = from; o; o = o->parent()) {
        for (auto& comp : o->components()) {
            Component* c = comp.get();
            if (!(uiRoleOf(*c) & UiRole::Pointer) || !c->isActiveAndEnabled()) continue;
            if (auto* h = dynamic_cast<PointerHandler*>(c); h && h->handlesPointer(t)) return c;
        }
    }
    return nullptr;
}

void send(Component* c, PointerEventType t, const PointerEvent& e) {
    if (!c || !(uiRoleOf(*c) & UiRole::Pointer) || !c->isActiveAndEnabled()) return;
    if (auto* h = dynamic_cast<PointerHandler*>(c); h && h->handlesPointer(t)) h->onPointer(t, e);
}

}  // namespace

UiSystem::Finger* UiSystem::finger(int id) {
    for (Finger& f : fingers_)
        if (f.id == id) return &f;
    return nullptr;
}

void UiSystem::routePointers(std::span<const Touch> touches) {
    for (const Touch& t : touches) {
        const Vec2 pos = toUiSpace(t.position);
        const Vec2 delta{t.delta.x, -t.delta.y};
        switch (t.phase) {
            case TouchPhase::Began:
                if (Finger* old = finger(t.fingerId)) fingerUp(*old, old->lastPosition, true);
                fingerDown(t);
                break;
            case TouchPhase::Moved:
                if (Finger* f = finger(t.fingerId)) fingerMoved(*f, pos, delta);
                break;
            case TouchPhase::Stationary:
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                if (Finger* f = finger(t.fingerId)) {
                    if (pos != f->lastPosition) fingerMoved(*f, pos, pos - f->lastPosition);
                    fingerUp(*f, pos, t.phase == TouchPhase::Canceled);
                }
                break;
        }
    }
    std::erase_if(fingers_, [](const Finger& f) { return f.id < 0; });
}

void UiSystem::fingerDown(const Touch& t) {
    Finger f;
    f.id = t.fingerId;
    f.pressPosition = f.lastPosition = toUiSpace(t.position);
    SceneObject* hit = raycast(f.pressPosition);
    PointerEvent e;
    e.fingerId = f.id;
    e.position = e.pressPosition = f.pressPosition;
    e.hit = hit;

    Component* press = findHandler(hit, PointerEventType::Down);
    Component* up = findHandler(hit, PointerEventType::Up);
    Component* click = findHandler(hit, PointerEventType::Click);
    Component* drag = findHandler(hit, PointerEventType::Drag);
    if (!drag) drag = findHandler(hit, PointerEventType::BeginDrag);
    if (!drag) drag = findHandler(hit, PointerEventType::EndDrag);
    f.press.reset(press);
    f.up.reset(up);
    f.click.reset(click);
    f.drag.reset(drag);
    // The element that took the press: its own drags start at once.
    Component* pressed = press ? press : (up ? up : click);
    f.ownDrag = drag && drag == pressed;

    // A press anywhere but on the field being edited ends its edit.
    if (InputField* field = focusedInputField(); field && field != static_cast<Component*>(click))
        field->endEdit();

    fingers_.push_back(f);
    const int id = f.id;
    updateHover(*finger(id), hit, e);
    send(press, PointerEventType::Down, e);
}

void UiSystem::updateHover(Finger& f, SceneObject* hit, PointerEvent& e) {
    SceneObject* old = f.hover.get();
    if (old == hit) return;
    Component* oldExit = findHandler(old, PointerEventType::Exit);
    Component* newExit = findHandler(hit, PointerEventType::Exit);
    Component* oldEnter = findHandler(old, PointerEventType::Enter);
    Component* newEnter = findHandler(hit, PointerEventType::Enter);
    f.hover.reset(hit);
    if (oldExit && oldExit != newExit) send(oldExit, PointerEventType::Exit, e);
    if (newEnter && newEnter != oldEnter) send(newEnter, PointerEventType::Enter, e);
}

void UiSystem::fingerMoved(Finger& f, Vec2 pos, Vec2 delta) {
    const int id = f.id;
    PointerEvent e;
    e.fingerId = id;
    e.position = pos;
    e.delta = delta;
    e.pressPosition = f.pressPosition;
    e.hit = raycast(pos);
    f.lastPosition = pos;
    f.travelled = std::max(f.travelled, length(pos - f.pressPosition));
    updateHover(f, e.hit, e);
    Finger* fp = finger(id);  // the vector is not touched by handlers, but stay safe
    if (!fp) return;
    Component* drag = fp->drag.get();
    if (!drag) return;
    if (!fp->dragging) {
        const bool own = fp->ownDrag;
        if (!own && fp->travelled < kDragThreshold) return;
        fp->dragging = true;
        if (!own && !fp->pressCancelled) {
            // A swipe panel behind the pressed element takes the finger over.
            fp->pressCancelled = true;
            send(fp->up.get(), PointerEventType::Up, e);
        }
        e.dragging = true;
        send(drag, PointerEventType::BeginDrag, e);
    }
    e.dragging = true;
    send(drag, PointerEventType::Drag, e);
}

void UiSystem::fingerUp(Finger& f, Vec2 pos, bool canceled) {
    PointerEvent e;
    e.fingerId = f.id;
    e.position = pos;
    e.pressPosition = f.pressPosition;
    e.hit = raycast(pos);
    e.dragging = f.dragging;
    // Copy what is needed: handlers may run anything.
    Component* up = f.pressCancelled ? nullptr : f.up.get();
    Component* click = f.pressCancelled || canceled ? nullptr : f.click.get();
    Component* drag = f.dragging ? f.drag.get() : nullptr;
    SceneObject* hover = f.hover.get();
    f.id = -1;  // dropped after this frame's touches
    send(up, PointerEventType::Up, e);
    if (click && findHandler(e.hit, PointerEventType::Click) == click)
        send(click, PointerEventType::Click, e);
    if (drag) send(drag, PointerEventType::EndDrag, e);
    if (Component* exit = findHandler(hover, PointerEventType::Exit)) send(exit, PointerEventType::Exit, e);
}

void UiSystem::showScreenKeyboard(bool on) {
    if (on == keyboardShown_) return;
    keyboardShown_ = on;
    // Only where a window exists; on desktops text input stays on anyway, on
    // touch devices this brings the on-screen keyboard up and down.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    if (on) {
        SDL_StartTextInput();
    } else if (SDL_HasScreenKeyboardSupport()) {
        SDL_StopTextInput();
    }
}

void UiSystem::applyKeyboard() {
    InputField* field = focusedInputField();
    showScreenKeyboard(field && field->isActiveAndEnabled());
    if (!field) return;
    if (!field->isActiveAndEnabled()) {
        field->endEdit();
        return;
    }
    if (Input::keyDown(Key::Backspace)) field->backspace();
    if (!Input::inputText().empty()) field->type(Input::inputText());
    if (Input::keyDown(Key::Return)) field->endEdit();
}

void UiSystem::upkeep() {
    // Fields show their text (and their placeholder while empty).
    for (InputField* f : fields_) {
        if (Text* t = f->textComponent.get()) t->text = f->text();
        if (SceneObject* p = f->placeholder.get()) {
            const bool show = f->text().empty();
            if (p->activeSelf() != show) p->setActive(show);
        }
    }
}

void UiSystem::dispatchUi(Scene&) {
    // Called once per scene; the canvases of both scenes are routed together.
    const int64_t frame = Engine::current() ? Engine::current()->frame() : dispatchedFrame_ + 1;
    if (frame == dispatchedFrame_) return;
    dispatchedFrame_ = frame;
    layout();
    routePointers(Input::touches());
    applyKeyboard();
    upkeep();
}

// -- drawing -------------------------------------------------------------------------

void UiSystem::render(Scene&) {
    const int64_t frame = Engine::current() ? Engine::current()->frame() : drawnFrame_ + 1;
    if (frame == drawnFrame_) return;
    drawnFrame_ = frame;
    if (!Draw2D::current()) return;
    layout();
    upkeep();
    draw();
    text_->endFrame();
}

namespace {

// Where a node's points land on the Draw2D screen (top-left origin). Points
// are in the node's rect space: UI pixels for an upright node, its own units
// (pivot at 0, 0) for one turned by its transform (drawn through the transform,
// so a rotation about the screen axis turns it and one about x or y squashes it).
struct ToScreen {
    const UiNode& n;
    float screenH;
    Vec2 operator()(Vec2 p) const {
        if (n.rotated) {
            Vec3 w = n.object->transform().transformPoint({p.x, p.y, 0});
            return {w.x, screenH - w.y};
        }
        return {p.x, screenH - p.y};
    }
    Rect space() const { return n.rotated ? n.local : n.pixels; }
};

// A rect of the node's space with its texture part (uv, v up).
void quadOf(Draw2D& d, const ToScreen& m, Rect r, Rect uv, Color c, const Texture* tex) {
    const Vec2 pos[4] = {m({r.xMin(), r.yMax()}), m({r.xMax(), r.yMax()}), m({r.xMax(), r.yMin()}),
                         m({r.xMin(), r.yMin()})};
    const Vec2 uvs[4] = {
        {uv.xMin(), uv.yMax()}, {uv.xMax(), uv.yMax()}, {uv.xMax(), uv.yMin()}, {uv.xMin(), uv.yMin()}};
    d.quad(pos, uvs, c, tex);
}

Rect fitAspect(Rect r, float aspect) {
    if (aspect <= 0 || r.width <= 0 || r.height <= 0) return r;
    if (r.width / r.height > aspect) {
        float w = r.height * aspect;
        return {r.x + (r.width - w) * 0.5f, r.y, w, r.height};
    }
    float h = r.width / aspect;
    return {r.x, r.y + (r.height - h) * 0.5f, r.width, h};
}

void drawRadial(Draw2D& d, const ToScreen& m, Rect r, const Image& img, Color c, const Texture* tex) {
    const float amount = img.fillAmount();
    if (amount <= 0) return;
    // Start direction by origin (0 bottom, 1 right, 2 top, 3 left), y up.
    static constexpr float kStart[4] = {-90, 0, 90, 180};
    const float start = kStart[((img.fillOrigin % 4) + 4) % 4];
    const float dir = img.fillClockwise ? -1.0f : 1.0f;  // clockwise = decreasing angle with y up
    const Vec2 centre = r.center();
    const float hw = r.width * 0.5f, hh = r.height * 0.5f;
    auto edge = [&](float deg) {
        const float a = deg * 3.14159265f / 180.0f;
        const float dx = std::cos(a), dy = std::sin(a);
        const float tx = std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e30f;
        const float ty = std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e30f;
        const float t = std::min(tx, ty);
        return Vec2{centre.x + dx * t, centre.y + dy * t};
    };
    auto uv = [&](Vec2 p) {
        return Vec2{r.width > 0 ? (p.x - r.x) / r.width : 0, r.height > 0 ? (p.y - r.y) / r.height : 0};
    };
    // Wedges that never span a corner, so each is exactly a triangle of the rect.
    std::vector<float> cuts{0};
    const float sweep = amount * 360.0f;
    const float cornerDeg[4] = {std::atan2(hh, hw), std::atan2(hh, -hw), std::atan2(-hh, -hw),
                                std::atan2(-hh, hw)};
    for (float cd : cornerDeg) {
        const float deg = cd * 180.0f / 3.14159265f;
        const float rel = std::fmod(dir * (deg - start) + 720.0f, 360.0f);
        if (rel > 0 && rel < sweep) cuts.push_back(rel);
    }
    cuts.push_back(sweep);
    std::sort(cuts.begin(), cuts.end());
    for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
        if (cuts[i + 1] <= cuts[i]) continue;
        Vec2 a = edge(start + dir * cuts[i]);
        Vec2 b = edge(start + dir * cuts[i + 1]);
        const Vec2 pos[4] = {m(centre), m(a), m(b), m(b)};
        const Vec2 uvs[4] = {uv(centre), uv(a), uv(b), uv(b)};
        d.quad(pos, uvs, c, tex);
    }
}

void drawImage(Draw2D& d, const UiNode& n, const Image& img, Color c, float screenH) {
    const ToScreen m{n, screenH};
    const Texture* tex = img.texture.get();
    Rect r = m.space();
    if (img.preserveAspect && tex && tex->height() > 0)
        r = fitAspect(r, static_cast<float>(tex->width()) / static_cast<float>(tex->height()));
    Rect uvr{0, 0, 1, 1};
    const float amount = img.fillAmount();
    switch (img.fillMethod) {
        case FillMethod::None:
            break;
        case FillMethod::Horizontal:
            if (img.fillOrigin == 1) {
                r = Rect(r.xMax() - r.width * amount, r.y, r.width * amount, r.height);
                uvr = Rect(1 - amount, 0, amount, 1);
            } else {
                r.width *= amount;
                uvr.width = amount;
            }
            break;
        case FillMethod::Vertical:
            if (img.fillOrigin == 1) {
                r = Rect(r.x, r.yMax() - r.height * amount, r.width, r.height * amount);
                uvr = Rect(0, 1 - amount, 1, amount);
            } else {
                r.height *= amount;
                uvr.height = amount;
            }
            break;
        case FillMethod::Radial360:
            drawRadial(d, m, r, img, c, tex);
            return;
    }
    if (r.width <= 0 || r.height <= 0) return;
    quadOf(d, m, r, uvr, c, tex);
}

void drawText(Draw2D& d, TextCache& cache, const UiNode& n, const Text& t, Color c, float screenH) {
    if (t.text.empty()) return;
    const Rect r = n.pixels;
    int size = t.fontSize;
    if (t.bestFit) {
        // The largest size in minSize..maxSize whose wrapped text fits the rect.
        size = std::max(1, t.minSize);
        for (int s = std::max(t.maxSize, t.minSize); s > t.minSize; --s) {
            const int pxSize = std::max(1, static_cast<int>(std::lround(s * n.unitsToPixels)));
            Vec2 m = cache.measure(t.text, pxSize, t.bold, t.wrap ? static_cast<int>(r.width) : 0);
            if (m.x <= r.width && m.y <= r.height) {
                size = s;
                break;
            }
        }
    }
    const int pxSize = std::max(1, static_cast<int>(std::lround(size * n.unitsToPixels)));
    const TextImage* img =
        cache.get(t.text, pxSize, t.bold, t.wrap ? std::max(1, static_cast<int>(r.width)) : 0);
    if (!img || !img->texture) return;
    const ToScreen m{n, screenH};
    const Rect space = m.space();
    // The text's size in the node's space.
    const float k = n.rotated && n.unitsToPixels > 0 ? 1.0f / n.unitsToPixels : 1.0f;
    const float w = static_cast<float>(img->width) * k, h = static_cast<float>(img->height) * k;
    const int a = static_cast<int>(t.alignment);
    const int col = a % 3, row = a / 3;  // row 0 upper, 1 middle, 2 lower
    float x = col == 0 ? space.x : (col == 1 ? space.x + (space.width - w) * 0.5f : space.xMax() - w);
    float yTop = row == 0 ? space.yMax() : (row == 1 ? space.y + (space.height + h) * 0.5f : space.y + h);
    if (!n.rotated) {
        // Whole pixels keep upright text crisp.
        x = std::round(x);
        yTop = std::round(yTop);
    }
    quadOf(d, m, Rect{x, yTop - h, w, h}, Rect{0, 0, 1, 1}, c, img->texture.get());
}

}  // namespace

void UiSystem::draw() {
    Draw2D* d = Draw2D::current();
    if (!d) return;
    const float screenH = static_cast<float>(Screen::height());
    for (auto& [g, s] : tinted_) g = s->graphic();
    for (const UiNode& n : nodes_) {
        if (!n.graphic) continue;
        Color c = n.graphic->color;
        for (auto& [g, s] : tinted_)
            if (g == n.graphic) c = c * s->tint();
        c.a *= n.alpha;
        if (c.a <= 0) continue;
        const uint32_t role = uiRoleOf(*n.graphic);
        if (role & UiRole::Image)
            drawImage(*d, n, *static_cast<Image*>(n.graphic), c, screenH);
        else if (role & UiRole::Text)
            drawText(*d, *text_, n, *static_cast<Text*>(n.graphic), c, screenH);
    }
}

// -- the GUI pass --------------------------------------------------------------------

void UiSystem::beginGui() {
    gui_->beginPass();
}
void UiSystem::endGui() {
    gui_->endPass();
}

}  // namespace glb
