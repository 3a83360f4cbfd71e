// Content paths and the asset caches of textures, materials and clips.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unordered_map>

#include "engine/core/content_folder.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/render/animator.h"
#include "engine/render/content_path.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"

namespace glb::render {
namespace {
std::string& dirRef() {
    static std::string d = glb::contentFolder();
    return d;
}
template <class T>
std::unordered_map<std::string, std::shared_ptr<T>>& cache() {
    static std::unordered_map<std::string, std::shared_ptr<T>> c;
    return c;
}

std::shared_ptr<Texture> particleDot() {
    const int n = 32;
    auto t = Texture::create(n, n, {255, 255, 255, 0});
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
            float d = std::max(0.f, 1 - (dx * dx + dy * dy));
            t->setPixel(x, y, {255, 255, 255, static_cast<std::uint8_t>(d * d * 255)});
        }
    t->setWrap(TextureWrap::Clamp);
    t->setName("(particle)");
    return t;
}
}  // namespace

void setContentDir(std::string dir) { dirRef() = std::move(dir); }
const std::string& contentDir() { return dirRef(); }

std::string resolveContentPath(const std::string& path) {
    namespace fs = std::filesystem;
    if (path.empty() || fs::path(path).is_absolute()) return path;
    fs::path inContent = fs::path(contentDir()) / path;
    std::error_code ec;
    if (fs::exists(inContent, ec)) return inContent.string();
    if (fs::exists(path, ec)) return path;
    return inContent.string();
}

// The version each cached texture had when it was read. A texture painted at
// run time (a field the plough darkened) has moved on from it: the next load
// reads the file again, so a level started anew shows a clean field while the
// scene that painted it keeps its own copy.
static std::unordered_map<const Texture*, uint64_t>& loadedVersions() {
    static std::unordered_map<const Texture*, uint64_t> v;
    return v;
}

static bool paintedSinceLoad(const Texture& t) {
    auto it = loadedVersions().find(&t);
    return it != loadedVersions().end() && it->second != t.version();
}

std::shared_ptr<Texture> loadTextureAsset(const std::string& name) {
    auto& c = cache<Texture>();
    if (auto it = c.find(name); it != c.end()) {
        if (!paintedSinceLoad(*it->second)) return it->second;
        loadedVersions().erase(it->second.get());
        c.erase(it);
    }
    std::shared_ptr<Texture> t;
    if (name == "white") t = Texture::solid({255, 255, 255, 255});
    else if (name == "black") t = Texture::solid({0, 0, 0, 255});
    else if (name == "(particle)") t = particleDot();
    else t = Texture::loadPng(resolveContentPath(name));
    if (!t) return nullptr;  // logged by the loader; not cached so a fixed file loads later
    t->setName(name);
    c[name] = t;
    loadedVersions()[t.get()] = t->version();
    return t;
}

std::shared_ptr<Material> loadMaterialAsset(const std::string& name) {
    // Written inline in a scene: every renderer naming the same text shares it.
    auto& c = cache<Material>();
    // A material whose texture was painted is made again, with a fresh texture.
    if (auto it = c.find(name); it != c.end() && it->second->mainTexture && paintedSinceLoad(*it->second->mainTexture))
        c.erase(it);
    if (!name.empty() && name.front() == '{') {
        if (auto it = c.find(name); it != c.end()) return it->second;
        auto m = Material::fromJsonText(name, "(inline material)");
        if (m) c[name] = m;
        return m;
    }
    if (auto it = c.find(name); it != c.end()) return it->second;
    std::shared_ptr<Material> m;
    if (name == "default") {
        m = std::make_shared<Material>();
    } else if (name == "unlit") {
        m = std::make_shared<Material>();
        m->unlit = true;
    } else if (name == "particle") {
        m = std::make_shared<Material>();
        m->unlit = true;
        m->transparent = true;
        m->blend = BlendMode::Additive;
        m->mainTexture = loadTextureAsset("(particle)");
    } else if (name.rfind("color:", 0) == 0) {
        auto col = Color::fromHex(name.substr(6));
        if (!col) {
            logError("material \"" + name + "\": not a colour; using white");
            col = Color::white();
        }
        m = std::make_shared<Material>();
        m->color = *col;
    } else {
        m = Material::loadJson(resolveContentPath(name));
    }
    if (!m) return nullptr;
    m->name = name;
    c[name] = m;
    return m;
}

std::shared_ptr<AnimationClip> loadClipAsset(const std::string& name) {
    if (!name.empty() && name.front() == '{') return AnimationClip::fromJsonText(name, "(inline clip)");
    auto& c = cache<AnimationClip>();
    if (auto it = c.find(name); it != c.end()) return it->second;
    std::ifstream in(resolveContentPath(name));
    if (!in) {
        logError("animation clip: cannot open \"" + name + "\"");
        return nullptr;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    auto clip = AnimationClip::fromJsonText(ss.str(), name);
    if (clip) c[name] = clip;
    return clip;
}

void clearAssetCaches() {
    cache<Texture>().clear();
    loadedVersions().clear();
    cache<Material>().clear();
    cache<AnimationClip>().clear();
}

}  // namespace glb::render
