// The sun's shadow frustum: an orthographic box seen along the sun's
// direction that holds the whole play area, so one shadow map covers
// everything that can cast or take a shadow there. Its sides are snapped to
// whole map texels in the sun's view, so that an area that moves with the
// camera slides the map by whole texels and the shadow edges do not crawl.
#pragma once

#include "engine/math/mat4.h"
#include "engine/math/vec.h"

namespace glb::render {

struct ShadowFrustum {
    Mat4 view;            // world to the sun's view (looking along the sun's rays, +Z)
    Mat4 viewProjection;  // world to the map: x, y and depth in -1..1
    float texelSize = 0;  // world metres per map texel across the rays
    bool valid = false;   // false for an empty area, no direction or a map under 3 texels
};

// `rays` is the direction the sunlight travels (the directional light's
// forward); `areaMin`/`areaMax` the box of the play area; `margin` metres
// added in front of the box along the rays, for casters above it (a tree
// standing just outside still throws its shadow in).
ShadowFrustum fitShadowFrustum(Vec3 rays, Vec3 areaMin, Vec3 areaMax, int mapSize, float margin = 20);

}  // namespace glb::render
