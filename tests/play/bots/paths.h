// Shortest forward paths for a car-like vehicle: the ground seen from above
// as a plane (x = world X, y = world Z, so a left turn is counter-clockwise),
// a pose is a point and a heading, and a path joins two poses with arcs of
// one turning radius and straight lines (three pieces at most: turn, straight,
// turn; or turn, turn, turn when the poses are close).
//
// The bot plans with these and follows the sampled points. Backing into a
// bay it follows a path backwards: the way out of the bay, played back.
#pragma once

#include <vector>

#include "engine/math/vec.h"

namespace glb::bot {

struct Pose {
    Vec2 p;
    float heading = 0;  // radians, counter-clockwise from +x
};

// One piece of a path: a left arc (+1), a straight line (0) or a right arc (-1).
struct Piece {
    int turn = 0;
    float length = 0;  // metres along the path
};

struct Path {
    Pose start;
    float radius = 1;
    std::vector<Piece> pieces;
    float length() const;
    // The pose reached after `s` metres (clamped to the path).
    Pose at(float s) const;
    // Points every `step` metres from the start to the end (both included).
    std::vector<Vec2> sample(float step) const;
};

// The shortest path from `from` to `to` with turns of `radius`.
Path shortestPath(const Pose& from, const Pose& to, float radius);
// The shortest path from `from` to the point, arriving with any heading
// (tried every 15 degrees).
Path shortestPathTo(const Pose& from, Vec2 to, float radius);
// A straight run appended to a path (its end pose goes on for `length`).
void appendStraight(Path& path, float length);

float wrapAngle(float a);  // to -pi..pi

}  // namespace glb::bot
