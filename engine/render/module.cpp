// Registration of the render layer's component types and asset loaders.
#include "engine/render/module.h"

#include "engine/core/registry.h"
#include "engine/render/animator.h"
#include "engine/render/blob_shadow.h"
#include "engine/render/camera.h"
#include "engine/render/content_path.h"
#include "engine/render/light.h"
#include "engine/render/model/model.h"
#include "engine/render/particles.h"
#include "engine/render/render_settings.h"
#include "engine/render/renderer.h"
#include "engine/render/trail.h"

namespace glb {

// Connects the render layer to the engine's asset and component systems. registerRenderTypes first
// points four asset kinds (textures, materials, clips and models) at their loader functions, then
// adds the component types to the global registry. The loaders are set again on each call, while
// the component types are added only once. The content folder is passed straight on to the render
// code and needs no registration first.
void setRenderContentDir(std::string dir) { render::setContentDir(std::move(dir)); }

void registerRenderTypes() {
    assets::setLoader<Texture>("texture", [](const std::string& p) { return render::loadTextureAsset(p); });
    assets::setLoader<Material>("material", [](const std::string& p) { return render::loadMaterialAsset(p); });
    assets::setLoader<AnimationClip>("clip", [](const std::string& p) { return render::loadClipAsset(p); });
    assets::setLoader<ModelAsset>("model", [](const std::string& p) { return render::loadModelAsset(p); });
    Registry& r = Registry::global();
    // MeshRenderer stands for the whole list below: if it is already present, none of the types
    // are added again.
    if (r.find("MeshRenderer")) return;  // already registered
    r.add<Renderer>("Renderer");
    r.add<MeshRenderer>("MeshRenderer");
    r.add<Light>("Light");
    r.add<Camera>("Camera");
    r.add<RenderSettings>("RenderSettings");
    r.add<ParticleSystem>("ParticleSystem");
    r.add<ParticleRenderer>("ParticleRenderer");
    r.add<TrailRenderer>("TrailRenderer");
    r.add<Animator>("Animator");
    r.add<Model>("Model");
    r.add<ModelAnimation>("ModelAnimation");
    r.add<BlobShadow>("BlobShadow");
}

}  // namespace glb
