// The flight HUD's minimap: a picture taken a few times a second of the map
// layer only, the markers and the player's arrow moving over it every frame,
// and no picture while the map is off screen. Built in code, headless (the
// camera's drawing is a no-op without GL; the map still counts its pictures).
#include <cmath>

#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/ui/widgets.h"
#include "game/core/scenes.h"
#include "game/flight/flight_controller.h"
#include "platform/minimap/minimap.h"
#include "tests/game/menu/menu_fixture.h"

namespace glb::test {
namespace {

class FlightMinimap : public MenuTest {
protected:
    SceneObject* plane = nullptr;
    SceneObject* camObject = nullptr;
    Camera* cam = nullptr;
    SceneObject* hud = nullptr;
    SceneObject* mapObject = nullptr;
    Minimap* map = nullptr;
    SceneObject* arrow = nullptr;
    SceneObject* ground = nullptr;
    SceneObject* paving = nullptr;   // under the ground, on the default layer
    SceneObject* noRays = nullptr;   // under the ground, on a layer of its own
    SceneObject* tree = nullptr;     // not on the map's list

    // A 600 m map (300 m from the centre to its edge, 90 canvas units), a new
    // picture every quarter of a second, of layer 8.
    void build() {
        soundPlayer();
        LevelChoice::chooseLevel(1);
        sceneFor(scenes::level1, [&](Scene& s) {
            plane = &s.createObject("Plane");
            plane->addComponent<MinimapMarker>();
            camObject = &s.createObject("Map camera");
            cam = camObject->addComponent<Camera>();
            ground = &s.createObject("Ground");
            ground->addComponent<MeshRenderer>();
            paving = &s.createObject("Paving", ground);
            paving->addComponent<MeshRenderer>();
            noRays = &s.createObject("Glass", ground);
            noRays->addComponent<MeshRenderer>();
            noRays->setLayer(2);
            tree = &s.createObject("Tree");
            tree->addComponent<MeshRenderer>();
            hud = &s.createObject("HUD");
            mapObject = &s.createObject("Minimap", hud);
            mapObject->addComponent<Image>();
            arrow = &s.createObject("Arrow", mapObject);
            map = mapObject->addComponent<Minimap>();
            map->target.reset(plane);
            map->camera.reset(camObject);
            map->mapImage.reset(mapObject);
            map->viewSize = 600;
            map->mapRadius = 90;
            map->resolution = 64;
            map->redrawEvery = 0.25f;
            map->mapLayer = 8;
            map->shows.emplace_back(ground);
            plane->getComponent<MinimapMarker>()->icon.reset(arrow);
        });
        enter(scenes::level1);
    }
    Vec3 arrowAt() const { return arrow->transform().localPosition(); }
};

TEST_F(FlightMinimap, DrawsOnlyTheMapLayerAndTakesItsCameraFromTheRenderer) {
    build();
    frames(1);
    EXPECT_FALSE(cam->enabled()) << "the renderer must not draw the map camera every frame";
    EXPECT_EQ(cam->cullingMask, 1 << 8);
    EXPECT_EQ(ground->layer(), 8);
    EXPECT_EQ(paving->layer(), 8) << "what lies under a shown object is shown too";
    EXPECT_EQ(noRays->layer(), 2) << "an object's own layer is kept: the physics queries read it";
    EXPECT_EQ(tree->layer(), 0);
    EXPECT_EQ(plane->layer(), 0) << "the aeroplane is the arrow, not part of the picture";
}

TEST_F(FlightMinimap, TakesFourPicturesASecondWhileTheArrowMovesEveryFrame) {
    build();
    frames(1);
    const int first = map->pictures();
    EXPECT_EQ(first, 1) << "a picture as soon as the map is up";
    // 100 m/s east: each frame the arrow moves over the picture taken before.
    std::vector<float> xs;
    for (int i = 0; i < 60; ++i) {
        plane->transform().setPosition({(i + 1) * 100.f / 60.f, 0, 0});
        frames(1);
        xs.push_back(arrowAt().x);
    }
    EXPECT_NEAR(map->pictures() - first, 4, 1) << "about four pictures a second";
    int moved = 0;
    for (std::size_t i = 1; i < xs.size(); ++i) moved += xs[i] != xs[i - 1];
    EXPECT_GT(moved, 50) << "the arrow moves in the frames between pictures";
    for (float x : xs) {
        EXPECT_GE(x, 0.f);
        // Never further from the centre than a quarter second at 100 m/s (plus a frame).
        EXPECT_LE(x, (25.f + 100.f / 60.f) / 300.f * 90.f + 1e-3f);
    }
}

TEST_F(FlightMinimap, TheArrowStaysOverThePlaceThePictureShowsUntilTheNext) {
    build();
    frames(1);
    plane->transform().setPosition({30, 0, -60});
    frames(1);
    if (map->pictures() == 1) {
        // 30 m east and 60 m south of the picture's centre: 9 and -18 canvas units.
        EXPECT_NEAR(arrowAt().x, 9.f, 1e-3f);
        EXPECT_NEAR(arrowAt().y, -18.f, 1e-3f);
    }
    frames(16);  // the next picture is centred on the aeroplane again
    EXPECT_GE(map->pictures(), 2);
    EXPECT_NEAR(arrowAt().x, 0.f, 1e-3f);
    EXPECT_NEAR(arrowAt().y, 0.f, 1e-3f);
}

TEST_F(FlightMinimap, TheArrowTurnsWithTheAeroplane) {
    build();
    struct Case {
        float heading;  // the aeroplane's, degrees clockwise from north seen from above
        float turn;     // the arrow's about the screen axis (counter-clockwise positive)
    } cases[] = {{0, 0}, {90, -90}, {-45, 45}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heading);
        plane->transform().setRotation(Quat::euler(0, c.heading, 0));
        frames(1);
        const Vec3 up = arrow->transform().localRotation() * Vec3{0, 1, 0};
        const float turned = std::atan2(-up.x, up.y) * 57.29578f;
        EXPECT_NEAR(turned, c.turn, 0.1f);
    }
}

TEST_F(FlightMinimap, NoPictureWhileTheMapIsOffScreen) {
    build();
    frames(1);
    struct Case {
        const char* what;
        SceneObject* hidden;
    } cases[] = {{"the HUD put away", hud}, {"the map put away", mapObject}, {"the map camera put away", camObject}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.hidden->setActive(false);
        const int before = map->pictures();
        frames(60);
        EXPECT_EQ(map->pictures(), before);
        c.hidden->setActive(true);
        frames(1);
        EXPECT_EQ(map->pictures(), before + 1) << "a fresh picture as soon as it is back";
    }
}

}  // namespace
}  // namespace glb::test
