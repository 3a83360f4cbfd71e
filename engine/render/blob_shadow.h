// BlobShadow: a soft dark patch on the ground under a vehicle or a person,
// shown while the renderer draws no shadow map (the low quality level), so
// that what stands on the ground does not seem to float above it.
//
// Scene fields:
//   "size"     the patch's width (x) and length (z) in metres [2, 3]
//   "opacity"  how dark its middle is, 0..1 [0.45]
//   "ground"   the world height it lies at [0.06]
//   "offset"   where its middle is along the object's forward axis [0]
// It follows the object's place and heading every frame, flat on the ground.
// Without GL it makes nothing and costs nothing.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/registry.h"
#include "engine/math/vec.h"

namespace glb {

class MeshRenderer;
class SceneObject;

class BlobShadow : public Behaviour {
public:
    Vec2 size{2, 3};
    float opacity = 0.45f;
    float ground = 0.06f;
    float offset = 0;

    // The patch's object (null before the start, or without GL).
    SceneObject* patch() const { return patch_.get(); }

    void onStart() override;
    void onLateFrame() override;
    void onDisable() override;
    static void describe(Schema<BlobShadow>& s);

private:
    void place();
    Ref<SceneObject> patch_;
    Ref<MeshRenderer> renderer_;
};

}  // namespace glb
