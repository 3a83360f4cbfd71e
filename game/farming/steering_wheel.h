// SteeringScriptCS: the on-screen steering wheel the player turns with a
// finger. Before its first frame it hooks pointer down, drag and up on its
// image and takes the image's centre on screen (once: the image must not move).
//
// A drag turns the wheel by the change of the finger's angle from straight up
// (0..180, unsigned) about that centre: added on the right half, subtracted on
// the left, so a clockwise drag turns the wheel clockwise on both halves.
// Within 20 pixels of the centre the finger does not turn it. The angle is kept
// within +-maximumSteeringAngle (positive clockwise, steering right); released,
// the wheel returns to 0 at wheelReleasedSpeed degrees a second without
// overshooting. The image is drawn turned by the angle.
#pragma once

#include "engine/core/core.h"
#include "engine/ui/pointer.h"

namespace glb {

class Graphic;
class UiRect;

// SteeringScriptCS: the on-screen steering wheel described above.
class SteeringWheel : public Behaviour {
public:
    static constexpr float kDeadZone = 20.f;  // pixels around the centre that do not turn the wheel

    Ref<Graphic> wheelImage;           // the wheel image the player drags
    float maximumSteeringAngle = 200;  // degrees either way
    float wheelReleasedSpeed = 200;    // degrees a second back to centre once released

    static void describe(Schema<SteeringWheel>& s);

    void onStart() override;
    void onFrame() override;

    float steerFraction() const { return maximumSteeringAngle != 0 ? angle_ / maximumSteeringAngle : 0.f; }
    float angle() const { return angle_; }

    void pointerPressed(const PointerEvent& eventData);
    void pointerDragged(const PointerEvent& eventData);
    void pointerReleased(const PointerEvent& eventData);

    bool held() const { return held_; }
    Vec2 centre() const { return centre_; }
    // Degrees (0..180) between the screen's up and the point seen from the centre.
    float pointerAngle(Vec2 screenPoint) const;

private:
    Ref<UiRect> rect_;
    Vec2 centre_{};
    float angle_ = 0;
    float previousPointerAngle_ = 0;
    bool held_ = false;
};

}  // namespace glb
