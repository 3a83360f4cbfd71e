// Joystick: the on-screen joystick, a UI widget with a knob.
//
// A finger that goes down on it takes it; the knob follows the finger within
// `radius` (canvas units) of the centre, and the axes are the knob's offset
// over the radius, each in -1..1 (x to the right, y up). Letting go recentres
// the knob and zeroes the axes. While enabled in the hierarchy it writes its
// axes to the virtual input registry (`horizontalAxis`, `verticalAxis`), and it
// can be found by its `name`: the joystick named "Horizontal" gives both axes.
// The first press stores "true" under `touchedKey` ("joystickStatecheck").
//
// The widget's centre is its pivot as the UI layout places it (its transform's
// world position in UI pixels); the canvas scale comes from its world scale.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/registry.h"
#include "engine/math/vec.h"
#include "engine/ui/pointer.h"

namespace glb {

class Joystick : public Behaviour, public PointerHandler {
public:
    std::string name = "Horizontal";
    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";
    Ref<SceneObject> knob;           // moved with the finger (local position, canvas units)
    float radius = 80.f;             // knob travel, canvas units
    std::string touchedKey = "joystickStatecheck";

    static void describe(Schema<Joystick>& s);
    // The live joystick of that name, or nullptr.
    static Joystick* named(std::string_view name);

    void onEnable() override;
    void onDisable() override;

    bool handlesPointer(PointerEventType type) const override;
    void onPointer(PointerEventType type, const PointerEvent& event) override;

    // The same as pointer events, at UI-space pixels (bottom-left origin, y up).
    void press(Vec2 uiPoint);
    void moveTo(Vec2 uiPoint);
    void release();

    Vec2 axes() const { return axes_; }
    float horizontal() const { return axes_.x; }
    float vertical() const { return axes_.y; }
    bool touched() const { return held_; }

private:
    void apply(Vec2 uiPoint);
    void publish();

    Vec2 axes_{};
    bool held_ = false;
    bool ownsHorizontal_ = false;  // this joystick registered the axis name
    bool ownsVertical_ = false;
};

}  // namespace glb
