#include "platform/minimap/minimap.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/math/quat.h"
#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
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
        .field("resolution", &Minimap::resolution);
}

void Minimap::onStart() {
    SceneObject* camObject = camera.get();
    SceneObject* imageObject = mapImage.get();
    Camera* cam = camObject ? camObject->getComponent<Camera>() : nullptr;
    Image* image = imageObject ? imageObject->getComponent<Image>() : nullptr;
    if (!cam || !image) return;  // markers only
    cam->orthographic = true;
    cam->orthographicSize = viewSize > 0 ? viewSize * 0.5f : 1.f;
    cam->farClip = std::max(cam->farClip, height * 2.f);
    if (!cam->targetTexture) cam->targetTexture = RenderTexture::create(resolution, resolution);
    image->texture.ptr = cam->targetTexture->texture();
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
    Vec3 d = world - t->transform().position();
    float x = d.x, y = d.z;
    if (rotateWithTarget) {
        const float a = -headingOf(*t) / 57.29577951f;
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

void Minimap::refresh() {
    marks_.clear();
    SceneObject* t = target.get();
    if (!t) return;
    if (SceneObject* cam = camera.get()) {
        Vec3 p = t->transform().position();
        cam->transform().setPosition({p.x, p.y + height, p.z});
        // Looking down, the top of the picture towards the world's forward (or the target's).
        cam->transform().setRotation(Quat::euler(90.f, rotateWithTarget ? headingOf(*t) : 0.f, 0.f));
    }
    for (MinimapMarker* m : scene().findComponents<MinimapMarker>()) {
        if (!m->isActiveAndEnabled()) continue;
        Vec2 pos = toMap(m->object().transform().position());
        bool on = std::fabs(pos.x) <= 1.f && std::fabs(pos.y) <= 1.f;
        marks_.push_back({m, pos, on});
        if (SceneObject* icon = m->icon.get()) {
            icon->transform().setLocalPosition({pos.x * mapRadius, pos.y * mapRadius, 0});
            if (icon->activeSelf() != on) icon->setActive(on);
        }
    }
}

void Minimap::onLateFrame() { refresh(); }

}  // namespace glb
