// Draw2D: the frame's batch of screen-space quads.
#include "engine/render/draw2d.h"

#include <algorithm>

#include "engine/core/log.h"

namespace glb {
namespace {
// Not owned here: setCurrent stores the pointer it is given, so whoever sets it must clear it
// before that object dies.
Draw2D* g_current = nullptr;

Rect intersect(Rect a, Rect b) {
    float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    // Clamping the far edge to the near one turns disjoint inputs into an empty rect instead of a
    // negative size: x spans 0..10 and 20..30 give x0 = 20 and x1 = 10, so the result is 20..20,
    // width 0.
    return Rect::minMax(x0, y0, std::max(x0, x1), std::max(y0, y1));
}
}  // namespace

Draw2D* Draw2D::current() {
    return g_current;
}
void Draw2D::setCurrent(Draw2D* d) {
    g_current = d;
}

void Draw2D::begin(int width, int height) {
    width_ = width;
    height_ = height;
    vertices_.clear();
    batches_.clear();
    // Clips left over from an unbalanced pushClip end here and do not reach the next frame.
    clips_.clear();
}

Rect Draw2D::clip() const {
    return clips_.empty() ? Rect(0, 0, static_cast<float>(width_), static_cast<float>(height_))
                          : clips_.back();
}

void Draw2D::pushClip(Rect r) {
    // Each entry is stored already intersected with its parent, so clip() only reads the top and a
    // nested clip can never grow.
    clips_.push_back(intersect(clip(), r));
}

void Draw2D::popClip() {
    if (clips_.empty()) {
        logError("draw2d: popClip without a matching pushClip");
        return;
    }
    clips_.pop_back();
}

bool Draw2D::batchFor(const Texture* tex) {
    const Rect cl = clip();
    if (cl.width <= 0 || cl.height <= 0) return false;  // clipped away entirely
    // Only the last batch is tried, since joining an earlier one would change the painting order:
    // textures A, B, A make three batches.
    if (batches_.empty() || batches_.back().texture != tex || batches_.back().clip != cl) {
        Batch b;
        b.texture = tex;
        b.clip = cl;
        b.first = static_cast<int>(vertices_.size());
        batches_.push_back(b);
    }
    return true;
}

void Draw2D::quad(const Vec2 pos[4], const Vec2 uv[4], Color c, const Texture* tex) {
    if (c.a <= 0) return;  // fully clear: nothing to draw
    if (!batchFor(tex)) return;
    static constexpr int order[6] = {0, 1, 2, 0, 2, 3};
    for (int i : order) vertices_.push_back({pos[i].x, pos[i].y, uv[i].x, uv[i].y, c.r, c.g, c.b, c.a});
    // batchFor has just made the last batch the matching one, so the count goes there.
    batches_.back().count += 6;
}

void Draw2D::triangle(const Corner& a, const Corner& b, const Corner& c, const Texture* tex) {
    // There is no early return on alpha as in quad, because each corner has its own.
    if (!batchFor(tex)) return;
    for (const Corner* k : {&a, &b, &c})
        vertices_.push_back(
            {k->pos.x, k->pos.y, k->uv.x, k->uv.y, k->color.r, k->color.g, k->color.b, k->color.a});
    batches_.back().count += 3;
}

void Draw2D::rect(Rect r, Color c) {
    const Vec2 p[4] = {
        {r.xMin(), r.yMin()}, {r.xMax(), r.yMin()}, {r.xMax(), r.yMax()}, {r.xMin(), r.yMax()}};
    const Vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    quad(p, uv, c, nullptr);
}

void Draw2D::image(Rect r, const Texture& tex, Color tint, Rect uv) {
    const Vec2 p[4] = {
        {r.xMin(), r.yMin()}, {r.xMax(), r.yMin()}, {r.xMax(), r.yMax()}, {r.xMin(), r.yMax()}};
    // Screen y grows down, texture v grows up: the top of r gets the top of the uv rect.
    const Vec2 t[4] = {
        {uv.xMin(), uv.yMax()}, {uv.xMax(), uv.yMax()}, {uv.xMax(), uv.yMin()}, {uv.xMin(), uv.yMin()}};
    quad(p, t, tint, &tex);
}

}  // namespace glb
