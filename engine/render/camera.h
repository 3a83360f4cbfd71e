// Cameras. Every enabled camera of the kept-across-scenes and active scenes
// renders each frame, lowest depth first (so a higher depth draws over a
// lower one); a camera with a target texture renders into it instead of the
// screen. render() renders a camera once on demand (into its target).
//
// Scene fields of Camera:
//   "depth"            draw order (default 0)
//   "fieldOfView"      vertical, degrees (default 60)
//   "nearClip", "farClip"  (default 0.3, 1000)
//   "clearFlags"       "sky" (the scene's sky gradient) | "color" | "depth" | "nothing"  (default "sky")
//   "backgroundColor"  for "color" (default dark blue-grey)
//   "orthographic", "orthographicSize" (half the view height in world units, default 5)
//   "viewport"         [x, y, width, height] in 0..1 of the target, from the bottom-left (default [0, 0, 1, 1])
//   "cullingMask"      bit mask of object layers drawn (default -1: all)
//   "targetSize"       [width, height]: render into a target of this size made
//                      when the camera is enabled (default [0, 0]: the screen)
//   "display"          a renderer that shows the target as its texture (a
//                      monitor, a minimap; default none)
#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/registry.h"
#include "engine/math/color.h"
#include "engine/math/mat4.h"
#include "engine/math/vec.h"

namespace glb {

class RenderTexture;
class Renderer;
class Texture;

enum class ClearFlags { Sky, Color, Depth, Nothing };

struct Ray {
    Vec3 origin;
    Vec3 direction;  // unit length
};

class Camera : public Component {
public:
    float depth = 0;
    float fieldOfView = 60;
    float nearClip = 0.3f;
    float farClip = 1000;
    ClearFlags clearFlags = ClearFlags::Sky;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    bool orthographic = false;
    float orthographicSize = 5;
    Vec4 viewport{0, 0, 1, 1};
    int cullingMask = -1;
    Vec2 targetSize{0, 0};
    Ref<Renderer> display;
    // Set from code (or made from targetSize); null renders to the screen.
    std::shared_ptr<RenderTexture> targetTexture;

    // The first enabled camera on an object tagged "MainCamera" (null if none).
    static Camera* main();

    // Renders this camera now, into its target (or the screen). Nothing
    // happens without GL. Works on a disabled camera too.
    void render();
    // The pixels of the target (or of the screen when it has none), bottom-up,
    // pixelWidth() * pixelHeight() of them; clear black without GL.
    std::vector<Color32> readPixels() const;

    // The size of what it renders into, in pixels (whole target, not viewport).
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;
    Mat4 viewMatrix() const;
    Mat4 projectionMatrix() const;
    // A world point to pixels of the target: x right, y up from the bottom-left,
    // z the distance in front of the camera (negative behind it).
    Vec3 worldToScreenPoint(Vec3 world) const;
    // A ray from the camera through a pixel (x right, y up from the bottom-left).
    Ray screenPointToRay(Vec2 pixel) const;

    void onEnable() override;
    void onDisable() override;
    static void describe(Schema<Camera>& s);

    int worldIndex = -1;  // renderer use
    uint64_t order = 0;   // renderer use: ties in depth go by enabling order
};

}  // namespace glb
