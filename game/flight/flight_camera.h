// FlightCamera: the main flight camera's chase. Each late frame it closes a
// share of the gap to its place behind and above the flying aeroplane (the
// controller's chosen one) and looks a little ahead of the nose. With no
// aeroplane out yet it stays where the scene put it.
#pragma once

#include "engine/core/core.h"

namespace glb {

class FlightCamera : public Behaviour {
public:
    float distance = 22;       // behind the aeroplane, along its nose
    float height = 6;          // above it
    float lookAhead = 12;      // the point looked at, ahead of the nose
    float damping = 6;         // share of the gap closed per second

    static void describe(Schema<FlightCamera>& s);
    void onLateFrame() override;
    // Jumps straight to the chase place (when play is pressed).
    void snap();

private:
    SceneObject* followed() const;
    bool placed_ = false;
};

}  // namespace glb
