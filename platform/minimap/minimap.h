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
//
// The map draws its camera itself (the Camera component is switched off so
// the renderer does not draw it with the others): a new picture every
// `redrawEvery` seconds (0: every frame), and none while the map image or the
// camera object is not active. Between pictures the markers and their icons
// still move every frame, placed against the centre (and heading) the picture
// was taken from so that they stay over what they mark; an icon also turns
// with its object's heading (the player's arrow). With `mapLayer` (0..31) the
// camera draws that layer only, and the meshes of the objects of `shows` and
// of everything under them that are on the default layer are put on it when
// the map starts: the ground, roads, water and big buildings, not the small
// props, particles or clouds.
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
    float redrawEvery = 0.f;     // seconds between map pictures (0: every frame)
    int mapLayer = -1;           // the layer the map camera draws (-1: what its own mask says)
    std::vector<Ref<SceneObject>> shows;  // put on mapLayer when the map starts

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
    // Takes a new map picture now, when there is a map image on screen.
    void redraw();
    // Pictures taken since the map started.
    int pictures() const { return pictures_; }

private:
    Vec2 toMapFrom(Vec3 centre, float heading, Vec3 world) const;
    bool shown() const;

    std::vector<Mark> marks_;
    bool wired_ = false;      // the camera renders into the map image
    bool pictured_ = false;   // a picture has been taken
    Vec3 pictureCentre_{};
    float pictureHeading_ = 0;
    double lastPicture_ = 0;
    int pictures_ = 0;
};

}  // namespace glb
