// Minimap: a top-down view of the scene around a followed object, with
// markers for the objects whose MinimapMarker is enabled.
//
// Each late frame the map's camera object (`camera`) is placed `height` above
// the followed object looking straight down (turning with it when
// `rotateWithTarget`), and every live marker gets a map position: -1..1 across
// the view of `viewSize` world units, x to the map's right, y to its top (the
// world's forward, or the target's forward when turning with it). Markers with
// an `icon` (a UI object over the map image) have it moved there, `mapRadius`
// canvas units from the centre at the map's edge, and hidden when off the map.
// When `camera` carries a Camera and `mapImage` an Image, the camera is made
// orthographic over `viewSize` and renders into a texture of `resolution`
// pixels that the image shows (wired once, before the first frame).
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/registry.h"
#include "engine/math/color.h"
#include "engine/math/vec.h"

namespace glb {

class MinimapMarker : public Component {
public:
    Color color{1, 0.8f, 0.1f, 1};
    Ref<SceneObject> icon;  // a UI object over the map (optional)

    static void describe(Schema<MinimapMarker>& s);
};

class Minimap : public Behaviour {
public:
    Ref<SceneObject> target;     // the followed object
    Ref<SceneObject> camera;     // the top-down camera object
    Ref<SceneObject> mapImage;   // the UI image that shows the camera's picture
    float height = 150.f;        // camera height above the target, world units
    float viewSize = 400.f;      // world units across the map
    float mapRadius = 100.f;     // half the map image's size, canvas units
    bool rotateWithTarget = false;
    int resolution = 256;        // pixels of the map picture (square)

    struct Mark {
        MinimapMarker* marker;
        Vec2 position;  // -1..1 across the map
        bool onMap;
    };

    static void describe(Schema<Minimap>& s);

    void onStart() override;
    void onLateFrame() override;

    void follow(SceneObject* object) { target.reset(object); }
    // Map position (-1..1) of a world point, for the current target.
    Vec2 toMap(Vec3 world) const;
    // Markers of the scene (enabled, on active objects), placed on the map.
    const std::vector<Mark>& marks() const { return marks_; }
    // Places the camera and the markers now (done each late frame).
    void refresh();

private:
    std::vector<Mark> marks_;
};

}  // namespace glb
