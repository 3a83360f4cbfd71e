/*
 * Turns pointer events on a widget into two axis values, moves the knob to match and publishes the
 * values to the virtual input registry. Pointer events go through press(), moveTo() and release(),
 * which can also be called directly. Enabled joysticks sit in a shared list that named() searches,
 * so onEnable() and onDisable() must stay paired.
 */
#include "platform/joystick/joystick.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/object.h"
#include "engine/input/virtual_input.h"
#include "engine/profile/profile.h"

namespace glb {

namespace {
std::vector<Joystick*>& live() {
    static std::vector<Joystick*> v;
    return v;
}
}  // namespace

void Joystick::describe(Schema<Joystick>& s) {
    s.field("name", &Joystick::name)
        .field("horizontalAxis", &Joystick::horizontalAxis)
        .field("verticalAxis", &Joystick::verticalAxis)
        .field("knob", &Joystick::knob)
        .field("radius", &Joystick::radius)
        .field("touchedKey", &Joystick::touchedKey);
}

Joystick* Joystick::named(std::string_view n) {
    // In enable order, so among joysticks sharing a name the one enabled earliest wins.
    for (Joystick* j : live())
        if (j->name == n) return j;
    return nullptr;
}

void Joystick::onEnable() {
    live().push_back(this);
    // A name another control holds stays theirs: this joystick then only keeps its values.
    ownsHorizontal_ = !horizontalAxis.empty() && VirtualInput::registerAxis(horizontalAxis, this);
    ownsVertical_ = !verticalAxis.empty() && VirtualInput::registerAxis(verticalAxis, this);
    publish();
}

void Joystick::onDisable() {
    // Must run before the axes are unregistered: release() publishes zero only while the ownership
    // flags are set.
    release();
    std::erase(live(), this);
    if (ownsHorizontal_) VirtualInput::unregisterAxis(horizontalAxis, this);
    if (ownsVertical_) VirtualInput::unregisterAxis(verticalAxis, this);
    ownsHorizontal_ = ownsVertical_ = false;
}

bool Joystick::handlesPointer(PointerEventType type) const {
    return type == PointerEventType::Down || type == PointerEventType::Up || type == PointerEventType::Drag ||
           type == PointerEventType::BeginDrag || type == PointerEventType::EndDrag;
}

void Joystick::onPointer(PointerEventType type, const PointerEvent& e) {
    switch (type) {
        case PointerEventType::Down: press(e.position); break;
        case PointerEventType::BeginDrag:
        case PointerEventType::Drag: moveTo(e.position); break;
        case PointerEventType::Up:
        // A drag may end with both events; a second release() just writes the same zeros again.
        case PointerEventType::EndDrag: release(); break;
        default: break;
    }
}

void Joystick::press(Vec2 p) {
    // Written only when a hold begins; another press while held just moves the knob.
    if (!held_ && !touchedKey.empty()) Profile::current().setString(touchedKey, "true");
    held_ = true;
    apply(p);
}

void Joystick::moveTo(Vec2 p) {
    if (held_) apply(p);
}

void Joystick::release() {
    held_ = false;
    axes_ = {};
    if (SceneObject* k = knob.get()) k->transform().setLocalPosition({0, 0, 0});
    publish();
}

void Joystick::apply(Vec2 p) {
    const Transform& t = transform();
    const Vec3 c = t.position();
    const float scale = std::fabs(t.lossyScale().x);
    // The floor keeps a zero radius from dividing by zero, and a zero scale counts as 1.
    const float r = std::max(1e-3f, radius * (scale > 0 ? scale : 1.f));  // pixels
    Vec2 off{(p.x - c.x) / r, (p.y - c.y) / r};
    const float len = length(off);
    // Limits the length rather than each axis, so (3, 4) becomes (0.6, 0.8) and diagonals are no
    // stronger than straight pushes.
    if (len > 1.f) off = off / len;
    axes_ = off;
    // Local units, so the scale is left out: with radius 80 and scale 2, a finger 80 pixels right
    // gives axis 0.5 and knob offset 40.
    if (SceneObject* k = knob.get()) k->transform().setLocalPosition({off.x * radius, off.y * radius, 0});
    publish();
}

void Joystick::publish() {
    if (ownsHorizontal_) VirtualInput::setAxis(horizontalAxis, axes_.x);
    if (ownsVertical_) VirtualInput::setAxis(verticalAxis, axes_.y);
}

}  // namespace glb
