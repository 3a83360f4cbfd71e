// Model: puts a model file's node tree under its object as child scene
// objects, each drawing its meshes with MeshRenderers, so game code finds a
// model's wheels, steering wheel or door by name. ModelAnimation plays one of
// the file's node animations (spin clips, walk cycles) on those objects.
//
// Scene fields of Model:
//   "model"   the file, "models/tractor.glb"; one that cannot be read is a
//             content error naming it and shows a magenta box instead
//   "paint"   a texture put on the paint material ("textures/paint_tractor_05.png", "" = the file's own)
//   "paintMaterial"  the material that takes it (default "Livery")
// Operations: "setPaint" (texture path).
//
// A child object the scene or prefab already gives the model's object, named
// like a node of the file, becomes that node: it is moved to its place in
// the tree and takes the node's pose and meshes, and keeps the components
// written for it (a wheel's spinner on "WheelFL").
//
// Scene fields of ModelAnimation (on the Model's object):
//   "clip"     the animation's name in the file ("walk"; "" = the first)
//   "speed"    playback speed [1]
//   "loop"     starts again at the end [true]; else it holds the last pose
//   "playing"  [true]
// Operations: "play" (clip name), "stop".
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/registry.h"
#include "engine/core/value.h"
#include "engine/render/model/model_asset.h"

namespace glb {

class MeshRenderer;
class SceneObject;
class Texture;

class Model : public Component {
public:
    Asset<ModelAsset> model;
    Asset<Texture> paint;
    std::string paintMaterial = "Livery";

    // What is shown: the file, or the stand-in when it could not be read.
    const ModelAsset& shown() const;
    // The object of the node of that name (null when the model has none or
    // the nodes are not built yet).
    SceneObject* node(std::string_view name) const;
    SceneObject* node(int index) const;
    // Gives every part drawn with the named material this instance's own copy
    // of it with `texture` as its main texture; false when no part uses it.
    bool setMaterialTexture(std::string_view material, std::shared_ptr<Texture> texture);
    void setPaint(const std::string& texturePath);
    // Paints the paint material with an already loaded texture; nothing is
    // done when it is the one shown (cheap enough to call every frame).
    void paintWith(const std::shared_ptr<Texture>& texture);
    // For code: names the model and builds its nodes (once; a model already
    // built is kept, and the call is logged).
    void setModel(const std::string& path);

    void onCreate() override;
    static void describe(Schema<Model>& s);

private:
    void build();
    struct DrawnPart {
        Ref<MeshRenderer> renderer;
        int material = -1;
    };
    std::shared_ptr<ModelAsset> built_;
    std::vector<Ref<SceneObject>> nodes_;
    std::vector<DrawnPart> parts_;
};

class ModelAnimation : public Behaviour {
public:
    std::string clip;
    float speed = 1;
    bool loop = true;
    bool playing = true;

    void play(const std::string& clipName);
    void stop() { playing = false; }
    float time() const { return time_; }
    // Poses the nodes at `t` seconds into the clip (what each frame does).
    void sampleAt(float t);

    void onFrame() override;
    static void describe(Schema<ModelAnimation>& s);

private:
    float time_ = 0;
};

}  // namespace glb
