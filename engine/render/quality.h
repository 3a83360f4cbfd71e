// The render quality levels: the "render" section's "quality" setting
// ("low", "medium" or "high"; content/settings.json, the user's settings file
// wins). Without a setting the level is low, until the game's first run picks
// one from a measurement and stores it.
//   low     no shadow map (blob shadows under vehicles and people instead),
//           no multisampling, small things far off left out; the 3D picture
//           is drawn at 0.7 of the screen's size and brought to the screen in
//           one pass that smooths its edges as it scales; the UI is drawn
//           after it at the screen's full size
//   medium  a 1024-texel shadow map, 2x multisampling, fewer far things left out
//   high    a 2048-texel shadow map, 4x multisampling, everything drawn
#pragma once

#include <string_view>

namespace glb::render {

enum class Quality { Low, Medium, High };

// The low level's render scale.
inline constexpr float kLowRenderScale = 0.7f;

struct QualityLevel {
    Quality quality = Quality::Low;
    int shadowMapSize = 0;  // 0: no sun shadows
    int samples = 1;        // multisampling of the 3D picture; 1: none
    // Meshes smaller than this share of their distance are not drawn (0: all
    // are); "render"/"detailCull" in the settings overrides it.
    float detailCull = 0;
    // Models with a light version (a `_lod` file beside the full one) draw it
    // from this distance ahead of the camera on, in metres (0: always);
    // "render"/"lightModelsFrom" in the settings overrides it.
    float lightFrom = 0;
    // The finished 3D picture's edges smoothed in the pass that brings it to
    // the screen (the low level's anti-aliasing); "render"/"smoothEdges" in
    // the settings overrides it.
    bool smoothEdges = false;
    // The 3D picture's size as a share of the screen's (0.25 .. 1); under 1 it
    // is drawn into a smaller target and scaled up to the screen, the UI
    // drawn at full size after it. Ignored with multisampling.
    // "render"/"renderScale" in the settings overrides it.
    float renderScale = 1;
};

// The 3D picture's size for a screen at a render scale: each side scaled and
// rounded, at least one pixel (and the screen's own size at 1 or above).
void scaledSize(int screenWidth, int screenHeight, float scale, int& width, int& height);

// The level a name gives; an unknown name is logged and gives low.
QualityLevel qualityLevel(std::string_view name);
// The level the settings ask for.
QualityLevel qualityFromSettings();
// The name of a level ("low", "medium", "high").
const char* qualityName(Quality q);
// The level the live renderer draws at (the settings' without a renderer).
QualityLevel currentQuality();
// Draws at that level from the next frame on (shadow map, multisampling,
// detail); nothing else changes. A no-op without GL.
void setQuality(const QualityLevel& level);

// The triangles the last frame's camera passes drew (0 without GL).
int trianglesLastFrame();

// The stored key that holds the player's level (picked on the first run or
// chosen in the settings panel): "low", "medium" or "high". It wins over the
// settings' level.
inline constexpr const char* kStoredQualityKey = "renderquality";

// The level a machine gets from what one frame of 3D drawing cost it at the
// low level (milliseconds, the GL work finished): a software renderer on a
// few cores stays low, a real graphics chip gets medium or high.
Quality pickQuality(float lowFrameMs);
// Whether a GL renderer's name (GL_RENDERER) is a software rasteriser
// (llvmpipe, softpipe, SwiftShader, the system's generic one): those stay low
// however fast a short measurement finds them, since every level above low
// is per-pixel work they are slowest at.
bool isSoftwareRenderer(std::string_view rendererName);
// Whether the live renderer is one (false without GL).
bool softwareRenderer();
// Times the 3D drawing of the next `frames` frames, each finished on the GL
// side (glFinish) so that the GL work is counted, not the wait for the
// screen's refresh. A no-op without GL.
void startQualityProbe(int frames);
// The median of those frames in milliseconds; below 0 while they are still
// being timed or when none were.
float qualityProbeResult();

}  // namespace glb::render
