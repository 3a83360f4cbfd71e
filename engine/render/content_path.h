// Private to the renderer: where content files are, and the asset caches.
#pragma once

#include <memory>
#include <string>

namespace glb {
class Texture;
class Material;
class AnimationClip;
}

namespace glb::render {

void setContentDir(std::string dir);
const std::string& contentDir();
// A path as named in content: absolute, or relative to the content folder
// (or, failing that, to the working directory).
std::string resolveContentPath(const std::string& path);

// Cached loads by name (the same name gives the same shared object).
std::shared_ptr<Texture> loadTextureAsset(const std::string& name);
std::shared_ptr<Material> loadMaterialAsset(const std::string& name);
std::shared_ptr<AnimationClip> loadClipAsset(const std::string& name);
void clearAssetCaches();

}  // namespace glb::render
