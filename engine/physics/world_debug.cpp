// The debug view: outlines of every collider and wheel of the world.
#include "engine/physics/world.h"

#include <cmath>

#include "engine/math/scalar.h"

namespace glb::physics_detail {

namespace {
// Turns the world's colliders and wheels into a list of coloured lines. debugLines picks a colour
// for each collider with a shape and lets Bullet draw it through this collector, which ignores
// Bullet's own colour and appends to the output; the wheels are added directly.
struct LineCollector : btIDebugDraw {
    std::vector<DebugLine>* out = nullptr;
    Color color;
    int mode = DBG_DrawWireframe;
    void drawLine(const btVector3& from, const btVector3& to, const btVector3&) override {
        out->push_back({fromBt(from), fromBt(to), color});
    }
    void drawContactPoint(const btVector3&, const btVector3&, btScalar, int, const btVector3&) override {}
    void reportErrorWarning(const char*) override {}
    void draw3dText(const btVector3&, const char*) override {}
    void setDebugMode(int m) override { mode = m; }
    int getDebugMode() const override { return mode; }
};
}  // namespace

std::vector<DebugLine> PhysicsWorld::debugLines() {
    std::vector<DebugLine> out;
    LineCollector draw;
    draw.out = &out;
    // The drawer is a local, so the world must drop it again before this method returns.
    world_->setDebugDrawer(&draw);
    for (auto& cp : colliders_) {
        const ColliderSlot& s = *cp;
        if (!s.shape) continue;
        // The first match decides: a trigger on a body is yellow, not the blue or grey of a solid.
        if (s.controller()) draw.color = Color{1, 0, 1, 1};
        else if (s.trigger()) draw.color = Color{1, 0.9f, 0.1f, 1};
        else if (s.inCompound) {
            bool asleep = s.body->body && !s.body->body->isActive();
            draw.color = asleep ? Color{0.6f, 0.6f, 0.6f, 1} : Color{0.4f, 0.8f, 1, 1};
        } else draw.color = Color{0.2f, 0.9f, 0.3f, 1};
        world_->debugDrawObject(shapeTransform(s), s.shape.get(), btVector3(0, 0, 0));
    }
    world_->setDebugDrawer(nullptr);
    // Wheels: the rim in the wheel's plane and the suspension ray.
    for (auto& wp : wheels_) {
        WheelCollider& w = *wp->comp;
        Vec3 centre;
        Quat rot;
        w.getWorldPose(centre, rot);
        const Color rim{1, 0.55f, 0.1f, 1};
        const int n = 16;
        Vec3 up = rot * Vec3::up(), fwd = rot * Vec3::forward();
        for (int i = 0; i < n; ++i) {
            // Each of the 16 segments spans 22.5 degrees, starting at the top and turning towards
            // forward; the end of one is the start of the next.
            float a0 = 2 * kPi * i / n, a1 = 2 * kPi * (i + 1) / n;
            Vec3 p0 = centre + (up * std::cos(a0) + fwd * std::sin(a0)) * w.radius;
            Vec3 p1 = centre + (up * std::cos(a1) + fwd * std::sin(a1)) * w.radius;
            out.push_back({p0, p1, rim});
        }
        Vec3 mount = w.transform().transformPoint(w.center);
        // The ray takes the rim's colour while the wheel is grounded and red otherwise.
        out.push_back({mount, centre, wp->grounded ? rim : Color{1, 0.1f, 0.1f, 1}});
    }
    return out;
}

}  // namespace glb::physics_detail
