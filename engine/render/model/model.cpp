// Model and ModelAnimation: a model file's nodes as scene objects, and its
// node animations played on them.
#include "engine/render/model/model.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/content_path.h"
#include "engine/render/renderer.h"

namespace glb {

namespace {
// The first object below `root` (breadth first) carrying that name.
SceneObject* findBelow(const SceneObject& root, std::string_view name) {
    // Works level by level, so of two objects with the same name the one nearer to `root` is
    // returned. `root` itself is not compared.
    std::vector<const SceneObject*> level{&root};
    while (!level.empty()) {
        std::vector<const SceneObject*> next;
        for (const SceneObject* o : level)
            for (auto& c : o->children()) {
                if (c->name() == name) return c.get();
                next.push_back(c.get());
            }
        level.swap(next);
    }
    return nullptr;
}
}  // namespace

const ModelAsset& Model::shown() const {
    if (built_) return *built_;
    return model.ptr ? *model.ptr : *modelStandIn();
}

SceneObject* Model::node(int index) const {
    // Before build() nodes_ is empty, so any index gives null here; so does the -1 that
    // nodeIndex() returns for an unknown name.
    if (index < 0 || index >= static_cast<int>(nodes_.size())) return nullptr;
    return nodes_[index].get();
}

SceneObject* Model::node(std::string_view name) const { return node(shown().nodeIndex(name)); }

// A Model added in code names its file afterwards (setModel).
void Model::onCreate() {
    if (!model.path.empty() || model.ptr) build();
}

void Model::setModel(const std::string& path) {
    if (built_) {
        logError(object().path() + ": the model is built already; \"" + path + "\" not shown");
        return;
    }
    model.path = path;
    model.ptr = render::loadModelAsset(path);
    build();
}

void Model::build() {
    // A second run would add another set of renderers to the same objects.
    if (built_) return;
    if (!model.ptr && !model.path.empty())
        logError("content error: " + object().path() + ": model \"" + model.path + "\" is not readable; showing a stand-in");
    built_ = model.ptr ? model.ptr : modelStandIn();
    const ModelAsset& a = *built_;
    // Sized up front so that entries can be filled by file node number. A node that no root leads
    // to keeps an empty entry, and node() gives null for it.
    nodes_.assign(a.nodes.size(), {});
    // Parents come before their children, as a child needs its parent's object. The recursion ends
    // because the reader refuses node trees with loops.
    std::function<void(int, SceneObject&)> make = [&](int i, SceneObject& parent) {
        const ModelNode& n = a.nodes[i];
        SceneObject* o = findBelow(object(), n.name);
        // Node names may repeat. When the object found already stands for an earlier node, this
        // node gets a new object instead of taking over the first one's pose and meshes.
        if (o && std::find(nodes_.begin(), nodes_.end(), Ref<SceneObject>(o)) != nodes_.end()) o = nullptr;
        if (o && o->parent() != &parent) o->setParent(&parent, false);
        if (!o) o = &scene().createObject(n.name, &parent);
        nodes_[i] = o;
        Transform& t = o->transform();
        t.setLocalPosition(n.translation);
        t.setLocalRotation(n.rotation);
        t.setLocalScale(n.scale);
        for (const ModelNode::Part& part : n.parts) {
            auto* r = o->addComponent<MeshRenderer>();
            r->setMesh(part.mesh);
            // The asset's material is shared by the models showing it; a part without a valid
            // material number gets the default one.
            r->setSharedMaterial(part.material >= 0 && part.material < static_cast<int>(a.materials.size())
                                     ? a.materials[part.material]
                                     : render::loadMaterialAsset("default"));
            // The file's material number is kept with the renderer, so setMaterialTexture() still
            // finds the part after its material has been replaced by a copy.
            parts_.push_back({r, part.material});
        }
        for (int c : n.children) make(c, *o);
    };
    for (int r : a.roots) make(r, object());
    // Comes last because it looks through parts_, which the loop above fills.
    if (paint.ptr) setMaterialTexture(paintMaterial, paint.ptr);
}

bool Model::setMaterialTexture(std::string_view material, std::shared_ptr<Texture> texture) {
    const int index = shown().materialIndex(material);
    bool any = false;
    for (DrawnPart& p : parts_) {
        MeshRenderer* r = p.renderer.get();
        // Parts without a material carry -1, the same value an unknown name gives, so a negative
        // index must match nothing.
        if (!r || p.material != index || index < 0) continue;
        r->material(0).mainTexture = texture;
        any = true;
    }
    return any;
}

void Model::setPaint(const std::string& texturePath) {
    auto tex = texturePath.empty() ? nullptr : render::loadTextureAsset(texturePath);
    if (!texturePath.empty() && !tex) {
        // On a failed load the paint in use stays as it was.
        logError(object().path() + ": paint texture \"" + texturePath + "\" cannot be loaded");
        return;
    }
    // Recorded before it is applied: build() reads paint.ptr, so a paint set before the nodes
    // exist is put on when they are made.
    paint.path = texturePath;
    paint.ptr = tex;
    if (!tex) {
        // Back to the file's own paint.
        const int index = shown().materialIndex(paintMaterial);
        // The asset's own material still has the file's texture, because painting changes only the
        // renderers' copies.
        if (index >= 0) setMaterialTexture(paintMaterial, shown().materials[index]->mainTexture);
        return;
    }
    if (!setMaterialTexture(paintMaterial, tex))
        logWarning(object().path() + ": the model has no material \"" + paintMaterial + "\" to paint");
}

void Model::paintWith(const std::shared_ptr<Texture>& texture) {
    // Null is ignored, so this cannot take a paint off; setPaint("") does that.
    if (!texture || texture == paint.ptr) return;
    paint.ptr = texture;
    paint.path.clear();  // set from code, not from a file name
    if (!setMaterialTexture(paintMaterial, texture))
        logWarning(object().path() + ": the model has no material \"" + paintMaterial + "\" to paint");
}

void Model::describe(Schema<Model>& s) {
    s.field("model", &Model::model)
        .field("paint", &Model::paint)
        .field("paintMaterial", &Model::paintMaterial)
        .op("setPaint", &Model::setPaint);
}

// ---- ModelAnimation ----

namespace {
// Value of one channel at time `t`, held at the first or last key outside the key range. With keys
// at 0, 1 and 3 and t = 2, hi is 2, lo is 1 and f is 0.5.
Vec4 sampleChannel(const ModelChannel& ch, float t, bool rotation) {
    if (ch.times.empty()) return {};
    if (t <= ch.times.front() || ch.times.size() == 1) return ch.values.front();
    if (t >= ch.times.back()) return ch.values.back();
    // The returns above leave only times strictly between the first and last key, so hi is at
    // least 1 and below the size. Where two keys share a time, the later one becomes lo.
    auto hi = static_cast<std::size_t>(std::upper_bound(ch.times.begin(), ch.times.end(), t) - ch.times.begin());
    const std::size_t lo = hi - 1;
    if (ch.step) return ch.values[lo];
    const float span = ch.times[hi] - ch.times[lo];
    const float f = span > 0 ? (t - ch.times[lo]) / span : 0;
    const Vec4 a = ch.values[lo], b = ch.values[hi];
    if (rotation) {
        Quat q = slerp(Quat{a.x, a.y, a.z, a.w}, Quat{b.x, b.y, b.z, b.w}, f);
        return {q.x, q.y, q.z, q.w};
    }
    // The fourth number is used by rotations only.
    return {a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f, a.z + (b.z - a.z) * f, 0};
}
}  // namespace

// Starts from the beginning even when the same clip is playing. The name is not checked here;
// onFrame() logs an unknown one and stops.
void ModelAnimation::play(const std::string& clipName) {
    clip = clipName;
    time_ = 0;
    playing = true;
}

void ModelAnimation::sampleAt(float t) {
    const Model* m = object().getComponent<Model>();
    if (!m) return;
    const ModelAsset& a = m->shown();
    const ModelClip* c = clip.empty() ? (a.clips.empty() ? nullptr : &a.clips.front()) : a.clip(clip);
    if (!c) return;
    for (const ModelChannel& ch : c->channels) {
        SceneObject* o = m->node(ch.node);
        // Null for a node that has no object, such as one outside the file's scene.
        if (!o) continue;
        const Vec4 v = sampleChannel(ch, t, ch.path == ModelChannelPath::Rotation);
        Transform& tr = o->transform();
        // Each channel sets one part of the pose. Parts the clip has no channel for keep what they
        // had, also from a clip played before.
        switch (ch.path) {
            case ModelChannelPath::Translation: tr.setLocalPosition({v.x, v.y, v.z}); break;
            // The reader takes key values as the file has them, so the length is brought back to 1
            // here.
            case ModelChannelPath::Rotation: tr.setLocalRotation(normalized(Quat{v.x, v.y, v.z, v.w})); break;
            case ModelChannelPath::Scale: tr.setLocalScale({v.x, v.y, v.z}); break;
        }
    }
}

void ModelAnimation::onFrame() {
    if (!playing) return;
    const Model* m = object().getComponent<Model>();
    if (!m) return;
    const ModelAsset& a = m->shown();
    const ModelClip* c = clip.empty() ? (a.clips.empty() ? nullptr : &a.clips.front()) : a.clip(clip);
    if (!c) {
        if (!a.standIn) logError(object().path() + ": the model has no animation \"" + clip + "\"");
        playing = false;
        return;
    }
    time_ += Time::delta() * speed;
    // A clip of length 0 takes the other branch even when looping, since fmod by 0 gives NaN; it
    // is posed once and stops.
    if (loop && c->length > 0) {
        time_ = std::fmod(time_, c->length);
        // fmod keeps the sign, so backward play needs the shift: at length 2, time -0.5 becomes
        // 1.5.
        if (time_ < 0) time_ += c->length;
    } else if (time_ >= c->length || time_ <= 0) {
        // The pose is still sampled below, so a clip that overshoots rests exactly on its end:
        // length 2 at time 2.1 poses at 2.
        time_ = std::clamp(time_, 0.f, c->length);
        playing = false;
    }
    sampleAt(time_);
}

void ModelAnimation::describe(Schema<ModelAnimation>& s) {
    s.field("clip", &ModelAnimation::clip)
        .field("speed", &ModelAnimation::speed)
        .field("loop", &ModelAnimation::loop)
        .field("playing", &ModelAnimation::playing)
        .op("play", &ModelAnimation::play)
        .op("stop", &ModelAnimation::stop);
}

}  // namespace glb
