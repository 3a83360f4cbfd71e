// SplineFollower: moves its object along a smooth path at a steady speed and
// turns it to face along the path.
//
// The path runs through the children of `path` (their world positions, in
// order), or through `points` when `path` is not set. `wrap` decides what
// happens at the end: "loop" joins the last point to the first and goes round,
// "once" stops at the end, "pingPong" turns back at each end. `direction`
// "backward" runs the path the other way. The behaviour's enabled flag starts
// and stops it; `speed` may change at any time.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/registry.h"
#include "platform/spline/catmull_rom.h"

namespace glb {

class SplineFollower : public Behaviour {
public:
    enum class Direction { Forward, Backward };
    enum class Wrap { Loop, Once, PingPong };

    Ref<SceneObject> path;      // control points: its children
    std::vector<Vec3> points;   // control points when `path` is empty (world space)
    float speed = 10.f;         // units per second along the path
    Direction direction = Direction::Forward;
    Wrap wrap = Wrap::Loop;
    bool orient = true;         // face along the path
    float distance = 0.f;       // where on the path the object is (arc length from the first point)

    static void describe(Schema<SplineFollower>& s);

    void onEnable() override;
    void onFrame() override;

    // Re-reads the control points (after they moved).
    void rebuild();
    // Moves along the path by `seconds` of motion and places the object.
    void advance(float seconds);
    // Places the object at `distance` without moving along.
    void place();

    const CatmullRomPath& curve() const { return curve_; }
    bool finished() const { return finished_; }

    // Operations for bindings and scripts.
    void setSpeed(float s) { speed = s; }
    void forward() { direction = Direction::Forward; }
    void backward() { direction = Direction::Backward; }

private:
    CatmullRomPath curve_;
    bool built_ = false;
    bool finished_ = false;
    float bounce_ = 1.f;  // ping-pong: +1 along `direction`, -1 coming back
};

}  // namespace glb
