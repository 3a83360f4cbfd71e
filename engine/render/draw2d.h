// Screen-space 2D drawing for the UI: pixels, origin at the top-left, y down.
// Quads are batched in the order submitted and drawn after every camera of the
// frame (over the 3D picture, under the immediate-mode GUI). Submit during a
// subsystem's render(Scene&) hook; a Texture passed in must stay alive until
// the end of the frame (hold its shared_ptr). Without GL there is no Draw2D:
// current() returns null and callers skip drawing.
#pragma once

#include <vector>

#include "engine/math/color.h"
#include "engine/math/rect.h"
#include "engine/math/vec.h"

namespace glb {

class Texture;

class Draw2D {
public:
    // The frame's 2D batch, or null when nothing draws (render backend none).
    static Draw2D* current();

    // Any four corners in pixels (in order around the quad, e.g. top-left,
    // top-right, bottom-right, bottom-left) with their texture coordinates;
    // tex null draws plain `color`. The texture colour is multiplied by `color`.
    void quad(const Vec2 pos[4], const Vec2 uv[4], Color color, const Texture* tex);
    // A filled rectangle.
    void rect(Rect r, Color color);
    // A texture stretched over r. `uv` picks the part of the texture in texture
    // coordinates (v up): the default {0, 0, 1, 1} is the whole texture, upright
    // on screen (the texture's top row at the top of r).
    void image(Rect r, const Texture& tex, Color tint = Color::white(), Rect uv = {0, 0, 1, 1});

    // One triangle of a mesh made elsewhere (a GUI's draw list, for one):
    // corners in pixels, texture coordinates with v up, a colour each.
    struct Corner {
        Vec2 pos, uv;
        Color color;
    };
    void triangle(const Corner& a, const Corner& b, const Corner& c, const Texture* tex);

    // Clips everything submitted after it to r (intersected with the current
    // clip) until the matching popClip. An unmatched popClip is logged and ignored.
    void pushClip(Rect r);
    void popClip();
    // The current clip rectangle (the whole screen when none is pushed).
    Rect clip() const;

    // The size of the screen being drawn on, in pixels.
    int width() const { return width_; }
    int height() const { return height_; }

    // ---- renderer use ----
    struct Vertex {
        float x, y, u, v;
        float r, g, b, a;
    };
    struct Batch {
        const Texture* texture = nullptr;  // null = white
        Rect clip;
        int first = 0;  // first vertex
        int count = 0;  // vertices (6 per quad, 3 per triangle)
    };
    Draw2D() = default;
    void begin(int width, int height);
    const std::vector<Vertex>& vertices() const { return vertices_; }
    const std::vector<Batch>& batches() const { return batches_; }
    int quadCount() const { return static_cast<int>(vertices_.size() / 6); }
    static void setCurrent(Draw2D* d);

private:
    // The batch that the next vertices of `tex` under the current clip join;
    // false when the clip leaves nothing to draw.
    bool batchFor(const Texture* tex);

    std::vector<Vertex> vertices_;
    std::vector<Batch> batches_;
    std::vector<Rect> clips_;
    int width_ = 0, height_ = 0;
};

}  // namespace glb
