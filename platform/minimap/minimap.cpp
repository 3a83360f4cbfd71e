#include "platform/minimap/minimap.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/math/quat.h"
#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"
#include "engine/ui/widgets.h"

namespace glb {

void MinimapMarker::describe(Schema<MinimapMarker>& s) {
    s.field("color", &MinimapMarker::color).field("icon", &MinimapMarker::icon);
}

void Minimap::describe(Schema<Minimap>& s) {
    s.field("target", &Minimap::target)
        .field("camera", &Minimap::camera)
        .field("mapImage", &Minimap::mapImage)
        .field("height", &Minimap::height)
        .field("viewSize", &Minimap::viewSize)
        .field("mapRadius", &Minimap::mapRadius)
        .field("rotateWithTarget", &Minimap::rotateWithTarget)
        .field("resolution", &Minimap::resolution)
        .field("redrawEvery", &Minimap::redrawEvery)
        .field("mapLayer", &Minimap::mapLayer)
        .field("shows", &Minimap::shows);
}

namespace {
// Puts the meshes of `o` and of everything under it that are on the default
// layer on `layer` (the particles stay off the map; an object already on a
// layer of its own keeps it, since physics queries read it).
void putOnLayer(SceneObject& o, int layer) {
    if (o.layer() == 0 && o.getComponent<MeshRenderer>()) o.setLayer(layer);
    for (auto& child : o.children()) putOnLayer(*child, layer);
}
}  // namespace

void Minimap::onStart() {
    SceneObject* camObject = camera.get();
    SceneObject* imageObject = mapImage.get();
    Camera* cam = camObject ? camObject->getComponent<Camera>() : nullptr;
    Image* image = imageObject ? imageObject->getComponent<Image>() : nullptr;
    if (!cam || !image) return;  // markers only
    cam->orthographic = true;
    cam->orthographicSize = viewSize > 0 ? viewSize * 0.5f : 1.f;
    cam->farClip = std::max(cam->farClip, height * 2.f);
    if (mapLayer >= 0 && mapLayer < 32) {
        cam->cullingMask = 1 << mapLayer;
        for (const Ref<SceneObject>& r : shows)
            if (SceneObject* o = r.get()) putOnLayer(*o, mapLayer);
    }
    // The map takes its pictures itself, when it is on screen.
    cam->setEnabled(false);
    if (!cam->targetTexture) cam->targetTexture = RenderTexture::create(resolution, resolution);
    image->texture.ptr = cam->targetTexture->texture();
    wired_ = true;
}

namespace {
// Heading of an object about the world's up axis, degrees (0 = world forward).
float headingOf(const SceneObject& o) {
    Vec3 f = o.transform().forward();
    return std::atan2(f.x, f.z) * 57.29577951f;
}
}  // namespace

Vec2 Minimap::toMap(Vec3 world) const {
    const SceneObject* t = target.get();
    if (!t) return {};
    return toMapFrom(t->transform().position(), rotateWithTarget ? headingOf(*t) : 0.f, world);
}

Vec2 Minimap::toMapFrom(Vec3 centre, float heading, Vec3 world) const {
    Vec3 d = world - centre;
    float x = d.x, y = d.z;
    if (heading != 0.f) {
        const float a = -heading / 57.29577951f;
        // Turn the offset so that the target's forward points up the map.
        const float c = std::cos(a), s = std::sin(a);
        const float rx = x * c + y * s;
        const float ry = -x * s + y * c;
        x = rx;
        y = ry;
    }
    const float half = viewSize > 0 ? viewSize * 0.5f : 1.f;
    return {x / half, y / half};
}

bool Minimap::shown() const {
    const SceneObject* image = mapImage.get();
    const SceneObject* cam = camera.get();
    return wired_ && image && image->activeInHierarchy() && cam && cam->activeInHierarchy();
}

void Minimap::redraw() {
    SceneObject* t = target.get();
    if (!t || !shown()) return;
    SceneObject* camObject = camera.get();
    const Vec3 p = t->transform().position();
    const float heading = rotateWithTarget ? headingOf(*t) : 0.f;
    camObject->transform().setPosition({p.x, p.y + height, p.z});
    // Looking down, the top of the picture towards the world's forward (or the target's).
    camObject->transform().setRotation(Quat::euler(90.f, heading, 0.f));
    if (Camera* cam = camObject->getComponent<Camera>()) cam->render();
    pictured_ = true;
    pictureCentre_ = p;
    pictureHeading_ = heading;
    lastPicture_ = Time::now();
    ++pictures_;
}

void Minimap::refresh() {
    marks_.clear();
    SceneObject* t = target.get();
    if (!t) return;
    if (!wired_) {
        // Markers only: the camera (if any) just follows.
        if (SceneObject* cam = camera.get()) {
            Vec3 p = t->transform().position();
            cam->transform().setPosition({p.x, p.y + height, p.z});
            cam->transform().setRotation(Quat::euler(90.f, rotateWithTarget ? headingOf(*t) : 0.f, 0.f));
        }
    }
    // Against the picture on screen, or the target itself before the first.
    const Vec3 centre = pictured_ ? pictureCentre_ : t->transform().position();
    const float mapHeading = pictured_ ? pictureHeading_ : (rotateWithTarget ? headingOf(*t) : 0.f);
    for (MinimapMarker* m : scene().findComponents<MinimapMarker>()) {
        if (!m->isActiveAndEnabled()) continue;
        Vec2 pos = toMapFrom(centre, mapHeading, m->object().transform().position());
        bool on = std::fabs(pos.x) <= 1.f && std::fabs(pos.y) <= 1.f;
        marks_.push_back({m, pos, on});
        if (SceneObject* icon = m->icon.get()) {
            icon->transform().setLocalPosition({pos.x * mapRadius, pos.y * mapRadius, 0});
            // Clockwise on the map as the object turns clockwise seen from above.
            icon->transform().setLocalRotation(Quat::euler(0.f, 0.f, mapHeading - headingOf(m->object())));
            if (icon->activeSelf() != on) icon->setActive(on);
        }
    }
}

void Minimap::onLateFrame() {
    if (shown() && (!pictured_ || redrawEvery <= 0.f || Time::now() - lastPicture_ >= redrawEvery - 1e-4))
        redraw();
    refresh();
}

}  // namespace glb
