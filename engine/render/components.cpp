// The render components' CPU side: fields, live lists, materials per slot,
// camera maths, trails and render settings.
#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/content_path.h"
#include "engine/render/light.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_system.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"
#include "engine/render/trail.h"
#include "engine/render/world.h"

namespace glb {

// The one set of live lists that the components below join in onEnable and leave in onDisable.
// Being a local static, it is built on first use, whichever component asks first.
render::World& render::world() {
    static World w;
    return w;
}

// ---- Renderer ----

std::shared_ptr<Material> Renderer::sharedMaterial(int slot) const {
    // Slot 0 is accepted even with no materials at all and quietly gives the default. A higher
    // slot must exist: with two materials, asking for slot 2 logs an error and also gives the
    // default.
    if (slot < 0 || (slot > 0 && slot >= static_cast<int>(materials.size()))) {
        logError("renderer on " + object().path() + ": no material slot " + std::to_string(slot));
        return render::loadMaterialAsset(defaultMaterialName());
    }
    if (slot < static_cast<int>(materials.size()) && materials[slot].ptr) return materials[slot].ptr;
    return render::loadMaterialAsset(defaultMaterialName());
}

void Renderer::setSharedMaterial(std::shared_ptr<Material> m, int slot) {
    if (slot < 0) return;
    if (slot >= static_cast<int>(materials.size())) materials.resize(slot + 1);
    materials[slot].ptr = std::move(m);
    // The path follows the new material's name, or is emptied for null, so the slot does not keep
    // the path of what it held before.
    materials[slot].path = materials[slot].ptr ? materials[slot].ptr->name : "";
    // Drops the private copy made by material(); drawMaterial prefers that copy, so the new
    // material would otherwise not show.
    if (slot < static_cast<int>(instances_.size())) instances_[slot].reset();
}

// Gives the slot a private copy to change without touching other renderers that share the
// material. The copy is cloned on the first call and returned by later ones, until
// setSharedMaterial on that slot drops it, so do not hold the reference across that call. A
// negative slot counts as 0.
Material& Renderer::material(int slot) {
    if (slot < 0) slot = 0;
    if (slot >= static_cast<int>(instances_.size())) instances_.resize(slot + 1);
    if (!instances_[slot]) instances_[slot] = sharedMaterial(slot)->clone();
    return *instances_[slot];
}

bool Renderer::hasPrivateMaterial(int slot) const {
    return slot >= 0 && slot < static_cast<int>(instances_.size()) && instances_[slot];
}

// Picks what is drawn: the private copy first, then the shared material, then the default. Unlike
// sharedMaterial, it does not log a slot that is out of range.
const Material& Renderer::drawMaterial(int slot) const {
    if (hasPrivateMaterial(slot)) return *instances_[slot];
    if (slot >= 0 && slot < static_cast<int>(materials.size()) && materials[slot].ptr) return *materials[slot].ptr;
    return *render::loadMaterialAsset(defaultMaterialName());
}

void Renderer::describe(Schema<Renderer>& s) {
    s.property<Asset<Material>>(
         "material",
         [](const Renderer& r) { return r.materials.empty() ? Asset<Material>{} : r.materials[0]; },
         [](Renderer& r, const Asset<Material>& m) {
             // "material" is a short form for slot 0 of "materials" and writes to the same list.
             // Setting it drops slot 0's private copy, as setSharedMaterial does.
             if (r.materials.empty()) r.materials.resize(1);
             r.materials[0] = m;
             if (!r.instances_.empty()) r.instances_[0].reset();
         })
        .field("materials", &Renderer::materials)
        .field("color", &Renderer::color)
        .field("texture", &Renderer::texture);
}

// ---- MeshRenderer ----

const std::shared_ptr<Mesh>& MeshRenderer::meshData() const {
    // A custom mesh wins over the primitive named by the mesh field.
    if (custom_) return custom_;
    // The primitive is fetched again only when the mesh field has changed or nothing is held yet.
    // None is left out of the second test, so having no mesh does not cause a fetch on each call.
    if (primitiveType_ != mesh || (!primitive_ && mesh != PrimitiveType::None)) {
        primitive_ = Mesh::primitive(mesh);
        primitiveType_ = mesh;
    }
    return primitive_;
}

void MeshRenderer::onEnable() { render::world().meshes.add(this); }
void MeshRenderer::onDisable() { render::world().meshes.remove(this); }

void MeshRenderer::describe(Schema<MeshRenderer>& s) {
    // Brings in material, materials, color and texture from Renderer.
    s.inherit<Renderer>();
    s.field("mesh", &MeshRenderer::mesh,
            {{"cube", PrimitiveType::Cube},
             {"sphere", PrimitiveType::Sphere},
             {"cylinder", PrimitiveType::Cylinder},
             {"capsule", PrimitiveType::Capsule},
             {"plane", PrimitiveType::Plane},
             {"quad", PrimitiveType::Quad},
             {"none", PrimitiveType::None}});
}

// ---- Light ----

void Light::onEnable() { render::world().lights.add(this); }
void Light::onDisable() { render::world().lights.remove(this); }

void Light::describe(Schema<Light>& s) {
    s.field("lightType", &Light::type,
            {{"directional", LightType::Directional}, {"point", LightType::Point}, {"spot", LightType::Spot}})
        .field("color", &Light::color)
        .field("intensity", &Light::intensity)
        .field("range", &Light::range)
        .field("spotAngle", &Light::spotAngle)
        .op("setIntensity", &Light::setIntensity)
        .op("toggle", &Light::toggle);
}

// ---- RenderSettings ----

const RenderSettings& RenderSettings::current() {
    // The active scene's settings win over those of the persistent scene. The result can refer to
    // a component in a scene, so ask again rather than keep it across a scene change.
    if (Engine* e = Engine::current()) {
        if (auto* r = e->activeScene().findComponent<RenderSettings>()) return *r;
        if (auto* r = e->persistentScene().findComponent<RenderSettings>()) return *r;
    }
    // Used when there is no engine or neither scene has settings, so callers get a valid reference
    // in each case.
    static RenderSettings defaults;
    return defaults;
}

void RenderSettings::describe(Schema<RenderSettings>& s) {
    s.field("ambientColor", &RenderSettings::ambientColor)
        .field("fog", &RenderSettings::fog)
        .field("fogMode", &RenderSettings::fogMode,
               {{"linear", FogMode::Linear}, {"exp", FogMode::Exp}, {"exp2", FogMode::Exp2}})
        .field("fogColor", &RenderSettings::fogColor)
        .field("fogDensity", &RenderSettings::fogDensity)
        .field("fogStart", &RenderSettings::fogStart)
        .field("fogEnd", &RenderSettings::fogEnd)
        .field("skyTop", &RenderSettings::skyTop)
        .field("skyBottom", &RenderSettings::skyBottom)
        .field("sunDisc", &RenderSettings::sunDisc)
        .field("cloudCover", &RenderSettings::cloudCover)
        .field("cloudDrift", &RenderSettings::cloudDrift);
}

// ---- Camera ----

void Camera::onEnable() {
    // A target set from code is kept, and so is one made on an earlier enable. Sizes lose their
    // fraction, and a side below 1 means no target is made.
    if (!targetTexture && targetSize.x >= 1 && targetSize.y >= 1)
        targetTexture = RenderTexture::create(static_cast<int>(targetSize.x), static_cast<int>(targetSize.y));
    if (targetTexture && display) {
        display->texture.path = "(camera target)";
        display->texture.ptr = targetTexture->texture();
    }
    // Each enable takes a new, higher number, so a camera turned off and on again goes behind the
    // others in depth ties and in main().
    order = ++render::world().cameraOrder;
    render::world().cameras.add(this);
}
void Camera::onDisable() { render::world().cameras.remove(this); }

Camera* Camera::main() {
    Camera* best = nullptr;
    // Compares the enabling order instead of taking the first match, so the result does not depend
    // on how the list is arranged.
    for (Camera* c : render::world().cameras.items)
        if (c->object().compareTag("MainCamera") && (!best || c->order < best->order)) best = c;
    return best;
}

int Camera::pixelWidth() const { return targetTexture ? targetTexture->width() : render::screenWidth(); }
int Camera::pixelHeight() const { return targetTexture ? targetTexture->height() : render::screenHeight(); }

// The shape of the viewport, not of the whole target: 1920 by 1080 with a viewport half as wide
// gives 960 / 1080, about 0.89. A height of zero gives 1 instead of a division by zero.
float Camera::aspect() const {
    float w = pixelWidth() * viewport.z, h = pixelHeight() * viewport.w;
    return h > 0 ? w / h : 1.0f;
}

Mat4 Camera::viewMatrix() const {
    const Transform& t = transform();
    // The object's scale is left out on purpose: with it, view distances would no longer be world
    // units, and worldToScreenPoint returns one as z.
    return inverse(Mat4::trs(t.position(), t.rotation(), Vec3::one()));
}

Mat4 Camera::projectionMatrix() const {
    if (orthographic) {
        // The size is half the height: 5 with an aspect of 2 shows 10 units to each side and 5 up
        // and down.
        float h = orthographicSize, w = h * aspect();
        return Mat4::orthographic(-w, w, -h, h, nearClip, farClip);
    }
    return Mat4::perspective(fieldOfView, aspect(), nearClip, farClip);
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const {
    Vec3 view = transformPoint(viewMatrix(), world);
    Vec4 clip = projectionMatrix() * Vec4(view, 1);
    // A point level with the camera can have w = 0 in perspective. Behind the camera w is negative
    // and x and y come out mirrored, so callers should check the returned z before using them.
    float w = clip.w != 0 ? clip.w : 1;
    float nx = clip.x / w, ny = clip.y / w;
    float vx = viewport.x * pixelWidth(), vy = viewport.y * pixelHeight();
    float vw = viewport.z * pixelWidth(), vh = viewport.w * pixelHeight();
    return {vx + (nx * 0.5f + 0.5f) * vw, vy + (ny * 0.5f + 0.5f) * vh, view.z};
}

Ray Camera::screenPointToRay(Vec2 pixel) const {
    float vx = viewport.x * pixelWidth(), vy = viewport.y * pixelHeight();
    // At least one pixel, because the next line divides by these.
    float vw = std::max(1.f, viewport.z * pixelWidth()), vh = std::max(1.f, viewport.w * pixelHeight());
    // Undoes the viewport mapping of worldToScreenPoint, from pixels to -1..1: on a full viewport
    // 1920 wide, x = 1440 gives 0.5.
    float nx = (pixel.x - vx) / vw * 2 - 1, ny = (pixel.y - vy) / vh * 2 - 1;
    Mat4 inv = inverse(projectionMatrix() * viewMatrix());
    // The same pixel on the near plane (-1) and the far plane (1). The ray starts on the near
    // plane, not at the camera's position, so it also suits orthographic cameras, whose rays are
    // parallel.
    Vec3 a = transformPoint(inv, {nx, ny, -1});
    Vec3 b = transformPoint(inv, {nx, ny, 1});
    return {a, normalized(b - a)};
}

void Camera::render() { render::renderCameraNow(*this); }

std::vector<Color32> Camera::readPixels() const {
    if (targetTexture) return targetTexture->readPixels();
    return render::readScreenPixels();
}

void Camera::describe(Schema<Camera>& s) {
    s.field("depth", &Camera::depth)
        .field("fieldOfView", &Camera::fieldOfView)
        .field("nearClip", &Camera::nearClip)
        .field("farClip", &Camera::farClip)
        .field("clearFlags", &Camera::clearFlags,
               {{"sky", ClearFlags::Sky}, {"color", ClearFlags::Color}, {"depth", ClearFlags::Depth},
                {"nothing", ClearFlags::Nothing}})
        .field("backgroundColor", &Camera::backgroundColor)
        .field("orthographic", &Camera::orthographic)
        .field("orthographicSize", &Camera::orthographicSize)
        .field("viewport", &Camera::viewport)
        .field("cullingMask", &Camera::cullingMask)
        .field("targetSize", &Camera::targetSize)
        .field("display", &Camera::display);
}

// ---- TrailRenderer ----

void TrailRenderer::update(double now) {
    while (!points_.empty() && now - points_.back().born >= time) points_.pop_back();
    // Old points have already been dropped from the back, so a trail that stops emitting still
    // shrinks away.
    if (!emitting) return;
    Vec3 p = transform().position();
    // The head always follows the object; a new point is dropped once it has
    // moved minVertexDistance from the last dropped one.
    if (points_.size() >= 2 && distance(points_[1].position, p) < minVertexDistance) {
        // Only the position changes; born stays, so the head of an object that hardly moves still
        // expires. With a minimum of 0.5 and steps of 0.2, the head slides from 0.2 to 0.4, stays
        // there as a fixed point, and a new head starts at 0.6.
        points_.front().position = p;
        return;
    }
    // An object standing still adds no second point on top of the first, which would make a
    // segment without length.
    if (!points_.empty() && distance(points_.front().position, p) < 1e-6f) return;
    points_.push_front({p, now});
}

Color TrailRenderer::colorAt(float t) const {
    t = std::clamp(t, 0.f, 1.f);
    Color c = Color::white();
    if (colors.size() == 1) c = colors[0];
    else if (colors.size() > 1) {
        // The colours are spread evenly over the trail: with three, t = 0.75 gives f = 1.5,
        // halfway between the second and the third. The cap on i keeps i + 1 inside the list at t
        // = 1.
        float f = t * (colors.size() - 1);
        std::size_t i = std::min(static_cast<std::size_t>(f), colors.size() - 2);
        c = lerp(colors[i], colors[i + 1], f - i);
    }
    // The keys hold position in x and alpha in y, and must be in rising order of x. They replace
    // the colour's own alpha; before the first key and after the last, the nearest key's alpha
    // holds.
    if (!alphaKeys.empty()) {
        float a = alphaKeys.front().y;
        if (t >= alphaKeys.back().x) a = alphaKeys.back().y;
        else
            for (std::size_t i = 0; i + 1 < alphaKeys.size(); ++i)
                if (t >= alphaKeys[i].x && t <= alphaKeys[i + 1].x) {
                    float span = alphaKeys[i + 1].x - alphaKeys[i].x;
                    // Two keys at the same position have no span to divide by, so the earlier
                    // one's alpha is taken. Otherwise keys (0.2, 1) and (1, 0) at t = 0.6 give k =
                    // 0.5 and alpha 0.5.
                    float k = span > 0 ? (t - alphaKeys[i].x) / span : 0;
                    a = alphaKeys[i].y + (alphaKeys[i + 1].y - alphaKeys[i].y) * k;
                    break;
                }
        c.a = a;
    }
    return c;
}

void TrailRenderer::onEnable() { render::world().trails.add(this); }
// The points stay in place; after enabling again, the next update drops those that grew too old
// meanwhile.
void TrailRenderer::onDisable() { render::world().trails.remove(this); }

void TrailRenderer::describe(Schema<TrailRenderer>& s) {
    s.inherit<Renderer>();
    s.field("time", &TrailRenderer::time)
        .field("startWidth", &TrailRenderer::startWidth)
        .field("endWidth", &TrailRenderer::endWidth)
        .field("colors", &TrailRenderer::colors)
        .field("alphaKeys", &TrailRenderer::alphaKeys)
        .field("minVertexDistance", &TrailRenderer::minVertexDistance)
        .field("emitting", &TrailRenderer::emitting);
}

}  // namespace glb
