#include "game/farming/steering_wheel.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input.h"
#include "engine/ui/widgets.h"

namespace glb {

void SteeringWheel::describe(Schema<SteeringWheel>& s) {
    s.field("UI_Element", &SteeringWheel::UI_Element)
        .required()
        .field("maximumSteeringAngle", &SteeringWheel::maximumSteeringAngle)
        .field("wheelReleasedSpeed", &SteeringWheel::wheelReleasedSpeed)
        // Read-only views for scripts and the trace; the wheel itself is
        // turned only by the pointer (and the desktop keys).
        .property<float>(
            "wheelAngle", [](const SteeringWheel& w) { return w.wheelAngle; }, [](SteeringWheel&, const float&) {})
        .property<bool>(
            "wheelBeingHeld", [](const SteeringWheel& w) { return w.wheelBeingHeld; },
            [](SteeringWheel&, const bool&) {});
}

void SteeringWheel::onStart() {
    if (!checkRef(&UI_Element, UI_Element.get() != nullptr)) return;
    SceneObject& element = UI_Element->object();
    rect_ = element.getComponent<UiRect>();
    EventTrigger* trigger = element.getComponent<EventTrigger>();
    if (!trigger) trigger = element.addComponent<EventTrigger>();
    // The wheel stays alive as long as the scene; the listeners check it anyway.
    Ref<SteeringWheel> self(this);
    trigger->addListener(PointerEventType::Down, [self](const PointerEvent& e) { if (self) self->PressEvent(e); });
    trigger->addListener(PointerEventType::Drag, [self](const PointerEvent& e) { if (self) self->DragEvent(e); });
    trigger->addListener(PointerEventType::Up, [self](const PointerEvent& e) { if (self) self->ReleaseEvent(e); });

    if (!rect_) {
        logError("SteeringScriptCS on '" + object().name() + "': the wheel image '" + element.name() +
                 "' has no UiRect");
        return;
    }
    const std::array<Vec3, 4> corners = rect_->getWorldCorners();
    const float left = corners[0].x;
    const float top = corners[2].y;
    const float width = corners[2].x - corners[0].x;
    const float height = corners[2].y - corners[0].y;
    centre_ = {left + width / 2, top - height / 2};
}

float SteeringWheel::pointerAngle(Vec2 p) const {
    const Vec2 d = p - centre_;
    const float len = length(d);
    if (len <= 0.f) return 0.f;
    const float c = clamp(d.y / len, -1.f, 1.f);  // dot((0, 1), d / |d|)
    return std::acos(c) * 57.29578f;
}

void SteeringWheel::PressEvent(const PointerEvent& eventData) {
    wheelBeingHeld = true;
    wheelPrevAngle = pointerAngle(eventData.position);
}

void SteeringWheel::DragEvent(const PointerEvent& eventData) {
    const Vec2 p = eventData.position;
    const float a = pointerAngle(p);
    if (distance(p, centre_) > kDeadZone) {
        if (p.x > centre_.x)
            wheelAngle += a - wheelPrevAngle;
        else
            wheelAngle -= a - wheelPrevAngle;
    }
    wheelAngle = clamp(wheelAngle, -maximumSteeringAngle, maximumSteeringAngle);
    wheelPrevAngle = a;
}

void SteeringWheel::ReleaseEvent(const PointerEvent& eventData) {
    DragEvent(eventData);
    wheelBeingHeld = false;
}

void SteeringWheel::onFrame() {
    // On the desktop A/D or Left/Right turn the wheel while no finger holds
    // it, at the speed it springs back; let go, it springs back as usual.
    const int keys = (Input::key(Key::D) || Input::key(Key::Right) ? 1 : 0) -
                     (Input::key(Key::A) || Input::key(Key::Left) ? 1 : 0);
    if (!wheelBeingHeld && keys != 0) {
        wheelAngle = std::clamp(wheelAngle + static_cast<float>(keys) * wheelReleasedSpeed * Time::delta(),
                                -maximumSteeringAngle, maximumSteeringAngle);
    } else if (!wheelBeingHeld && !approximately(wheelAngle, 0.f)) {
        const float d = wheelReleasedSpeed * Time::delta();
        if (std::fabs(d) > std::fabs(wheelAngle))
            wheelAngle = 0;
        else
            wheelAngle += wheelAngle > 0 ? -d : d;
    }
    if (UI_Element) UI_Element->transform().setLocalEulerAngles({0, 0, -wheelAngle});
}

}  // namespace glb
