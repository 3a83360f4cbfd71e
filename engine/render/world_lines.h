// Lines drawn over the picture of every camera that renders to the screen,
// for debug views (collider outlines, paths). The renderer asks the source
// once per screen camera per frame; lines are drawn unlit, over everything
// (no depth test), so that what they outline shows through walls.
#pragma once

#include <functional>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vec.h"

namespace glb {

struct WorldLine {
    Vec3 from;
    Vec3 to;
    Color color;
};

// Appends this frame's lines to `out` (which comes empty). An empty source
// (the default) draws nothing.
using WorldLineSource = std::function<void(std::vector<WorldLine>& out)>;
void setWorldLineSource(WorldLineSource source);

}  // namespace glb
