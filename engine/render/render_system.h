// Private to the renderer: what components reach of the live render system.
#pragma once

#include <vector>

#include "engine/math/color.h"

namespace glb {
class Camera;
}

namespace glb::render {

// The size of the screen (window or offscreen target); Screen's size without GL.
int screenWidth();
int screenHeight();
// Renders one camera now (no-op without GL).
void renderCameraNow(Camera& camera);
// The screen's pixels, bottom-up; clear black of the screen's size without GL.
std::vector<Color32> readScreenPixels();

}  // namespace glb::render
