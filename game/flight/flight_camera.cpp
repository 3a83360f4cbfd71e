#include "game/flight/flight_camera.h"

#include "game/flight/flight_controller.h"

namespace glb {

SceneObject* FlightCamera::followed() const {
    if (!FlightLevelController::present()) return nullptr;
    SceneObject* plane = FlightLevelController::Instance()->chosenPlane();
    return plane && plane->activeInHierarchy() ? plane : nullptr;
}

void FlightCamera::snap() { placed_ = false; }

void FlightCamera::onLateFrame() {
    SceneObject* plane = followed();
    if (!plane) return;
    const Transform& t = plane->transform();
    Vec3 nose = t.forward();
    const float flat = std::sqrt(nose.x * nose.x + nose.z * nose.z);
    // Close to straight up or down the heading is undefined: keep the last one.
    if (flat < 0.05f) nose = transform().forward();
    const Vec3 wanted = t.position() - nose * distance + Vec3::up() * height;
    const float share = placed_ ? clamp01(damping * Time::delta()) : 1.f;
    transform().setPosition(lerp(transform().position(), wanted, share));
    transform().lookAt(t.position() + nose * lookAhead);
    placed_ = true;
}

void FlightCamera::describe(Schema<FlightCamera>& s) {
    s.field("distance", &FlightCamera::distance)
        .field("height", &FlightCamera::height)
        .field("lookAhead", &FlightCamera::lookAhead)
        .field("damping", &FlightCamera::damping)
        .op("snap", &FlightCamera::snap);
}

}  // namespace glb
