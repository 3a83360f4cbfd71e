// PrizeWheel: the prize-wheel control. `spin` turns the wheel object to a
// randomly chosen sector with an ease-out over `spinSeconds`, and when it
// stops calls the operation bound to the sector the wheel shows, once.
// `close` switches the wheel's panel off (ignored while spinning). The scene
// binds its spin and close buttons to these two operations.
//
// The turning object is a 3D object in front of the wheel's camera (canvas
// rectangles do not rotate).
//
// Geometry: the wheel turns about its forward axis (local Z). With N sectors of
// w = 360 / N degrees, the wheel shows sector k when its Z angle is within
// w / 2 of k * w (mod 360): sector 0 sits under the pointer at angle 0, and
// turning the wheel by w brings the next sector under it.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/registry.h"
#include "engine/core/value.h"

namespace glb {

class PrizeWheel : public Behaviour {
public:
    std::vector<OpBinding> sectors;   // operation of each sector, in angle order
    Ref<SceneObject> wheel;           // the turning object (this object when empty)
    Ref<SceneObject> panel;           // what `close` switches off (this object when empty)
    std::vector<OpBinding> onClose;   // run by `close`
    float spinSeconds = 4.f;          // length of a spin, scaled time
    int turns = 5;                    // whole turns before the wheel settles

    static void describe(Schema<PrizeWheel>& s);

    void onFrame() override;

    void spin();
    void close();

    bool spinning() const { return spinning_; }
    // The sector shown at a wheel angle (degrees); -1 without sectors.
    int sectorAt(float angleDegrees) const;
    // The sector the wheel shows now.
    int shownSector() const;
    // The sector chosen by the running (or last) spin.
    int targetSector() const { return target_; }

private:
    SceneObject& wheelObject() const;
    void setAngle(float degrees);

    bool spinning_ = false;
    float elapsed_ = 0;
    float from_ = 0;
    float to_ = 0;
    int target_ = -1;
};

}  // namespace glb
