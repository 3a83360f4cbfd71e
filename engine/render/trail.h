// TrailRenderer: a ribbon left behind a moving object, facing the camera.
// Points are dropped in world space as the object moves and fade out after
// `time` seconds (scaled time); the newest point follows the object.
//
// Scene fields (defaults in brackets): "time" seconds a point lives [5],
// "startWidth" at the object [1], "endWidth" at the tail [0],
// "colors" colours spread evenly from the object to the tail [white, white],
// "alphaKeys" [[t, alpha], ...] with t 0 at the object and 1 at the tail
// (when given they replace the colours' alpha), "minVertexDistance" [0.1],
// "emitting" [true], and the renderer fields ("material" defaults to "unlit").
#pragma once

#include <deque>
#include <vector>

#include "engine/math/vec.h"
#include "engine/render/renderer.h"

namespace glb {

class TrailRenderer : public Renderer {
public:
    float time = 5;
    float startWidth = 1;
    float endWidth = 0;
    std::vector<Color> colors{Color::white(), Color::white()};
    std::vector<Vec2> alphaKeys;
    float minVertexDistance = 0.1f;
    bool emitting = true;

    struct Point {
        Vec3 position;
        double born;
    };
    // Drops old points and adds the object's position; the renderer calls it
    // once a frame (also without GL).
    void update(double now);
    void clear() { points_.clear(); }
    const std::deque<Point>& points() const { return points_; }
    int positionCount() const { return static_cast<int>(points_.size()); }
    // Colour and width at t (0 at the object, 1 at the tail).
    Color colorAt(float t) const;
    float widthAt(float t) const { return startWidth + (endWidth - startWidth) * t; }

    const char* defaultMaterialName() const override { return "unlit"; }
    void onEnable() override;
    void onDisable() override;
    static void describe(Schema<TrailRenderer>& s);

    int worldIndex = -1;  // renderer use

private:
    std::deque<Point> points_;
};

}  // namespace glb
