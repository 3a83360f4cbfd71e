/*
 * Keeps a distance along a curve, changes it each frame and puts the object at the matching point.
 * The curve is built from the control points on first use and kept, so points that move later have
 * no effect until rebuild runs. advance changes the distance according to the wrap mode and then
 * calls place, which can also be called alone after distance is set by hand.
 */
#include "platform/spline/spline_follower.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/math/quat.h"
#include "engine/math/scalar.h"

namespace glb {

void SplineFollower::describe(Schema<SplineFollower>& s) {
    s.field("path", &SplineFollower::path)
        .field("points", &SplineFollower::points)
        .field("speed", &SplineFollower::speed)
        .field("direction", &SplineFollower::direction,
               {{"forward", Direction::Forward}, {"backward", Direction::Backward}})
        .field("wrap", &SplineFollower::wrap, {{"loop", Wrap::Loop}, {"once", Wrap::Once}, {"pingPong", Wrap::PingPong}})
        .field("orient", &SplineFollower::orient)
        .field("distance", &SplineFollower::distance)
        .op("setSpeed", &SplineFollower::setSpeed)
        .op("forward", &SplineFollower::forward)
        .op("backward", &SplineFollower::backward)
        .op("rebuild", &SplineFollower::rebuild);
}

void SplineFollower::rebuild() {
    std::vector<Vec3> pts;
    if (SceneObject* p = path.get()) {
        for (const auto& c : p->children()) pts.push_back(c->transform().position());
    } else {
        if (!path.unset()) logError("content error: " + object().path() + " SplineFollower.path is gone");
        pts = points;
    }
    if (pts.size() < 2) logError("content error: " + object().path() + " SplineFollower needs at least 2 points");
    // Whether the curve is closed is fixed here, so a change of wrap to or from Loop needs another
    // rebuild to change its shape.
    curve_ = CatmullRomPath(pts, wrap == Wrap::Loop);
    built_ = true;
}

void SplineFollower::onEnable() {
    if (!built_) rebuild();
    // Enabling clears the finished state but keeps distance and bounce_, so motion resumes where
    // it stopped.
    finished_ = false;
}

void SplineFollower::onFrame() { advance(Time::delta()); }

void SplineFollower::advance(float seconds) {
    if (!built_) rebuild();
    const float len = curve_.length();
    if (len <= 0.f) return;
    const float sign = direction == Direction::Forward ? 1.f : -1.f;
    const float step = speed * seconds;
    switch (wrap) {
        case Wrap::Loop:
            distance = repeat(distance + sign * step, len);
            break;
        case Wrap::Once: {
            const float move = sign * step;
            const float d = distance + move;
            // Tests the signed move as well as the position, so a follower that starts at 0 and
            // runs forward is not taken as finished.
            if ((move > 0.f && d >= len) || (move < 0.f && d <= 0.f)) finished_ = true;
            distance = clamp(d, 0.f, len);
            break;
        }
        case Wrap::PingPong: {
            float d = distance + sign * bounce_ * step;
            // Fold back into 0..len; each fold turns the follower round.
            while (d > len || d < 0.f) {
                // With len = 10, distance 9 and a step of 3, d = 12 folds to 8 and bounce_ flips.
                // A step of 25 gives 34, -14, 14, 6: three folds, so it ends up heading back.
                d = d > len ? 2.f * len - d : -d;
                bounce_ = -bounce_;
            }
            distance = d;
            break;
        }
    }
    place();
}

void SplineFollower::place() {
    if (!built_) rebuild();
    if (curve_.empty()) return;
    Transform& t = transform();
    t.setPosition(curve_.pointAt(distance));
    if (orient) {
        float sign = direction == Direction::Forward ? 1.f : -1.f;
        if (wrap == Wrap::PingPong) sign *= bounce_;
        Vec3 dir = curve_.directionAt(distance) * sign;
        // A direction of almost no length gives no heading, so the object then keeps its rotation.
        if (sqrLength(dir) > 1e-8f) t.setRotation(Quat::lookRotation(dir));
    }
}

}  // namespace glb
