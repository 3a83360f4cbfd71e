/*
 * Turns pointer and key input into a clamped wheel angle that vehicles read. onStart hooks the
 * three pointer listeners and fixes the centre; each drag event then adds the change in
 * pointerAngle to angle_, and onFrame springs the angle back and draws it. held_ decides who owns
 * the angle: while it is set, onFrame only draws.
 */
#include "game/farming/steering_wheel.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input.h"
#include "engine/ui/widgets.h"

namespace glb {

void SteeringWheel::describe(Schema<SteeringWheel>& s) {
    s.field("UI_Element", &SteeringWheel::wheelImage)
        .required()
        .field("maximumSteeringAngle", &SteeringWheel::maximumSteeringAngle)
        .field("wheelReleasedSpeed", &SteeringWheel::wheelReleasedSpeed)
        // Read-only views for scripts and the trace; the wheel itself is
        // turned only by the pointer (and the desktop keys).
        .property<float>(
            "wheelAngle", [](const SteeringWheel& w) { return w.angle_; }, [](SteeringWheel&, const float&) {})
        .property<bool>(
            "wheelBeingHeld", [](const SteeringWheel& w) { return w.held_; },
            [](SteeringWheel&, const bool&) {});
}

void SteeringWheel::onStart() {
    if (!checkRef(&wheelImage, wheelImage.get() != nullptr)) return;
    SceneObject& element = wheelImage->object();
    rect_ = element.getComponent<UiRect>();
    EventTrigger* trigger = element.getComponent<EventTrigger>();
    if (!trigger) trigger = element.addComponent<EventTrigger>();
    // The wheel stays alive as long as the scene; the listeners check it anyway.
    Ref<SteeringWheel> self(this);
    trigger->addListener(PointerEventType::Down, [self](const PointerEvent& e) { if (self) self->pointerPressed(e); });
    trigger->addListener(PointerEventType::Drag, [self](const PointerEvent& e) { if (self) self->pointerDragged(e); });
    trigger->addListener(PointerEventType::Up, [self](const PointerEvent& e) { if (self) self->pointerReleased(e); });

    if (!rect_) {
        logError("SteeringScriptCS on '" + object().name() + "': the wheel image '" + element.name() +
                 "' has no UiRect");
        return;
    }
    // Corner 0 supplies the left and bottom edges, corner 2 the right and top ones. Corners (100,
    // 50) and (300, 250) give the centre (200, 150).
    const std::array<Vec3, 4> corners = rect_->getWorldCorners();
    const float left = corners[0].x;
    const float top = corners[2].y;
    const float width = corners[2].x - corners[0].x;
    const float height = corners[2].y - corners[0].y;
    centre_ = {left + width / 2, top - height / 2};
}

// A point level with the centre gives acos(0), 90 degrees, on either side, so callers must tell
// left from right themselves. The centre itself has no direction and yields 0 rather than a
// division by zero.
float SteeringWheel::pointerAngle(Vec2 p) const {
    const Vec2 d = p - centre_;
    const float len = length(d);
    if (len <= 0.f) return 0.f;
    const float c = clamp(d.y / len, -1.f, 1.f);  // dot((0, 1), d / |d|)
    return std::acos(c) * 57.29578f;
}

void SteeringWheel::pointerPressed(const PointerEvent& eventData) {
    held_ = true;
    previousPointerAngle_ = pointerAngle(eventData.position);
}

// On the right, going from 10 to 40 degrees adds 30; on the left, climbing from 90 to 60 subtracts
// -30, which also adds 30. The previous angle is stored even inside the dead zone, so the wheel
// does not jump when the finger leaves it.
void SteeringWheel::pointerDragged(const PointerEvent& eventData) {
    const Vec2 p = eventData.position;
    const float a = pointerAngle(p);
    if (distance(p, centre_) > kDeadZone) {
        if (p.x > centre_.x)
            angle_ += a - previousPointerAngle_;
        else
            angle_ -= a - previousPointerAngle_;
    }
    // Travel beyond the stop is dropped, not saved up, so turning back takes effect at once.
    angle_ = clamp(angle_, -maximumSteeringAngle, maximumSteeringAngle);
    previousPointerAngle_ = a;
}

void SteeringWheel::pointerReleased(const PointerEvent& eventData) {
    pointerDragged(eventData);
    held_ = false;
}

void SteeringWheel::onFrame() {
    // On the desktop A/D or Left/Right turn the wheel while no finger holds
    // it, at the speed it springs back; let go, it springs back as usual.
    const int keys = (Input::key(Key::D) || Input::key(Key::Right) ? 1 : 0) -
                     (Input::key(Key::A) || Input::key(Key::Left) ? 1 : 0);
    if (!held_ && keys != 0) {
        angle_ = std::clamp(angle_ + static_cast<float>(keys) * wheelReleasedSpeed * Time::delta(),
                                -maximumSteeringAngle, maximumSteeringAngle);
    } else if (!held_ && !approximately(angle_, 0.f)) {
        // At 200 degrees a second a 0.02 s frame moves 4 degrees: 10 becomes 6, while 3 snaps to 0
        // instead of swinging to -1.
        const float d = wheelReleasedSpeed * Time::delta();
        if (std::fabs(d) > std::fabs(angle_))
            angle_ = 0;
        else
            angle_ += angle_ > 0 ? -d : d;
    }
    if (wheelImage) wheelImage->transform().setLocalEulerAngles({0, 0, -angle_});
}

}  // namespace glb
