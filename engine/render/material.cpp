/*
 * Builds materials from JSON text and gives access to their values by shader property name.
 * loadJson reads a whole file and hands it to fromJsonText, which starts from the default values
 * and overwrites those whose keys are present and well formed. A texture key goes through the
 * shared asset cache, so materials naming the same texture share one object. A bad key costs only
 * that key, while text that is not a JSON object gives null.
 */
#include "engine/render/material.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/render/content_path.h"
#include "engine/render/texture.h"

namespace glb {
namespace {
// Takes a hex string or an array of 3 or 4 numbers; [1, 0.5, 0] gets alpha 1. On failure out is
// untouched, so the material keeps its default. Array values are not clamped.
bool readColor(const nlohmann::json& j, Color& out) {
    if (j.is_string()) {
        if (auto c = Color::fromHex(j.get<std::string>())) {
            out = *c;
            return true;
        }
        return false;
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        for (auto& e : j)
            if (!e.is_number()) return false;
        out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() == 4 ? j[3].get<float>() : 1.f};
        return true;
    }
    return false;
}
bool readVec2(const nlohmann::json& j, Vec2& out) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
    out = {j[0].get<float>(), j[1].get<float>()};
    return true;
}
}  // namespace

std::shared_ptr<Material> Material::clone() const {
    auto m = std::make_shared<Material>(*this);
    // The suffix is added on each call, so a clone of a clone carries it twice.
    m->name = name + " (instance)";
    return m;
}

void Material::setColor(std::string_view p, Color c) {
    if (p == "_Color") color = c;
    else if (p == "_TintColor") tintColor = c;
    else logWarning("material " + name + ": no colour property \"" + std::string(p) + "\"");
}

Color Material::getColor(std::string_view p) const {
    if (p == "_Color") return color;
    if (p == "_TintColor") return tintColor;
    logWarning("material " + name + ": no colour property \"" + std::string(p) + "\"");
    return Color::white();
}

void Material::setTexture(std::string_view p, std::shared_ptr<Texture> tex) {
    if (p == "_MainTex") mainTexture = std::move(tex);
    else logWarning("material " + name + ": no texture property \"" + std::string(p) + "\"");
}

std::shared_ptr<Texture> Material::getTexture(std::string_view p) const {
    if (p == "_MainTex") return mainTexture;
    logWarning("material " + name + ": no texture property \"" + std::string(p) + "\"");
    return nullptr;
}

// Lets a caller test a name first, without the warning the getters and setters log. It must list
// the same names as they do.
bool Material::hasProperty(std::string_view p) const { return p == "_Color" || p == "_TintColor" || p == "_MainTex"; }

std::shared_ptr<Material> Material::fromJsonText(std::string_view text, const std::string& name) {
    // With exceptions turned off, a syntax error comes back as a discarded value, which the next
    // line tests.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        logError("material \"" + name + "\": not a JSON object");
        return nullptr;
    }
    auto m = std::make_shared<Material>();
    m->name = name;
    // A known key with a value of the wrong type, such as "unlit": 1, fails its own branch and
    // falls through to the last else, so it is reported like an unknown key.
    for (auto& [key, v] : j.items()) {
        bool ok = true;
        if (key == "color") ok = readColor(v, m->color);
        else if (key == "tintColor") ok = readColor(v, m->tintColor);
        else if (key == "tiling") ok = readVec2(v, m->tiling);
        else if (key == "offset") ok = readVec2(v, m->offset);
        else if (key == "scroll") ok = readVec2(v, m->scroll);
        else if (key == "unlit" && v.is_boolean()) m->unlit = v.get<bool>();
        else if (key == "transparent" && v.is_boolean()) m->transparent = v.get<bool>();
        else if (key == "specular" && v.is_number()) m->specular = v.get<float>();
        else if (key == "perPixel" && v.is_boolean()) m->perPixel = v.get<bool>();
        else if (key == "blend" && v.is_string()) {
            std::string b = v.get<std::string>();
            if (b == "alpha") m->blend = BlendMode::Alpha;
            else if (b == "additive") m->blend = BlendMode::Additive;
            else ok = false;
        } else if (key == "texture" && v.is_string()) {
            m->mainTexture = render::loadTextureAsset(v.get<std::string>());
            // A texture that fails to load leaves mainTexture null, and the material is still
            // returned.
            ok = m->mainTexture != nullptr;
        } else {
            ok = false;
        }
        if (!ok) logError("material \"" + name + "\": bad or unknown key \"" + key + "\" (skipped)");
    }
    return m;
}

std::shared_ptr<Material> Material::loadJson(const std::string& path) {
    // The path is opened as given, without resolveContentPath, so a relative one counts from the
    // working directory. It also becomes the material's name.
    std::ifstream in(path);
    if (!in) {
        logError("material: cannot open \"" + path + "\"");
        return nullptr;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return fromJsonText(ss.str(), path);
}

}  // namespace glb
