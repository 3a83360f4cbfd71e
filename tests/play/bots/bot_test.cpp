// The bot's own parts: its paths end where they were asked to, and on its
// small farm it drives the tractor through the pedals and the wheel only.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "tests/play/bots/paths.h"

namespace glb::bot {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Integrates a path in small steps, the way a vehicle would drive it.
Pose drive(const Path& p) {
    Pose q = p.start;
    for (const Piece& piece : p.pieces) {
        const int n = std::max(1, static_cast<int>(piece.length / 0.001f));
        const float ds = piece.length / n;
        for (int i = 0; i < n; ++i) {
            q.heading += piece.turn * ds / p.radius * 0.5f;
            q.p = q.p + Vec2{std::cos(q.heading), std::sin(q.heading)} * ds;
            q.heading += piece.turn * ds / p.radius * 0.5f;
        }
    }
    return q;
}

TEST(BotPaths, EveryPathEndsAtItsGoalPose) {
    struct Case {
        Pose from, to;
        float radius;
    };
    const Case cases[] = {
        {{{0, 0}, 0}, {{20, 0}, 0}, 5},             // straight ahead
        {{{0, 0}, 0}, {{20, 10}, kPi / 2}, 5},      // a bend to the left
        {{{0, 0}, 0}, {{20, -10}, -kPi / 2}, 5},    // a bend to the right
        {{{0, 0}, 0}, {{0, 3}, kPi}, 5},            // the next lane of a field, closer than a U-turn
        {{{0, 0}, 0}, {{0, 10}, kPi}, 5},           // a U-turn exactly
        {{{0, 0}, 0}, {{-10, 0}, 0}, 4},            // straight behind, the same heading
        {{{0, 0}, 0}, {{2, 1}, 0.3f}, 6},           // a short shift sideways
        {{{5, -3}, 2.f}, {{-7, 12}, -2.5f}, 3.5f},  // anywhere to anywhere
    };
    for (const Case& c : cases) {
        const Path p = shortestPath(c.from, c.to, c.radius);
        const Pose end = drive(p);
        EXPECT_NEAR(end.p.x, c.to.p.x, 0.05f) << "to (" << c.to.p.x << ", " << c.to.p.y << ")";
        EXPECT_NEAR(end.p.y, c.to.p.y, 0.05f) << "to (" << c.to.p.x << ", " << c.to.p.y << ")";
        EXPECT_NEAR(wrapAngle(end.heading - c.to.heading), 0, 0.01f);
        // The sampled points agree with the driven path.
        const Pose sampled = p.at(p.length());
        EXPECT_NEAR(sampled.p.x, end.p.x, 0.05f);
        EXPECT_NEAR(sampled.p.y, end.p.y, 0.05f);
    }
}

TEST(BotPaths, ShortestWayIsTakenAndTurnsKeepTheirRadius) {
    // Straight ahead is a straight line.
    EXPECT_NEAR(shortestPath({{0, 0}, 0}, {{20, 0}, 0}, 5).length(), 20, 1e-3f);
    // A U-turn onto a lane 10 m over, with 5 m turns, is half a circle.
    EXPECT_NEAR(shortestPath({{0, 0}, 0}, {{0, 10}, kPi}, 5).length(), 5 * kPi, 1e-2f);
    // A point straight behind: a loop, never shorter than the turn circle allows.
    const Path back = shortestPathTo({{0, 0}, 0}, {-5, 0}, 5);
    EXPECT_GT(back.length(), 5 * kPi);
    const Pose end = drive(back);
    EXPECT_NEAR(end.p.x, -5, 0.05f);
    EXPECT_NEAR(end.p.y, 0, 0.05f);
}

}  // namespace
}  // namespace glb::bot
