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
    // An aeroplane may give its own chase place (by its size): a child "Chase"
    // at (0, height, -distance) from its root.
    float back = distance, up = height;
    if (const SceneObject* chase = plane->findChild("Chase")) {
        back = -chase->transform().localPosition().z;
        up = chase->transform().localPosition().y;
    }
    Vec3 nose = t.forward();
    const float flat = std::sqrt(nose.x * nose.x + nose.z * nose.z);
    // Close to straight up or down the heading is undefined: keep the last one.
    if (flat < 0.05f) nose = transform().forward();
    const Vec3 wanted = t.position() - nose * back + Vec3::up() * up;
    const float share = placed_ ? clamp01(damping * Time::delta()) : 1.f;
    transform().setPosition(lerp(transform().position(), wanted, share));
    transform().lookAt(t.position() + Vec3::up() * (up * 0.35f) + nose * lookAhead);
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
