#include "engine/render/quality.h"

#include <string>

#include "engine/core/log.h"
#include "engine/service/settings.h"

namespace glb::render {

QualityLevel qualityLevel(std::string_view name) {
    if (name == "medium") return {Quality::Medium, 1024, 2, 0.004f};
    if (name == "high") return {Quality::High, 2048, 4, 0};
    if (name != "low")
        logWarning("render: quality \"" + std::string(name) + "\" is not low, medium or high; low is used");
    return {Quality::Low, 0, 1, 0.012f};
}

const char* qualityName(Quality q) {
    switch (q) {
        case Quality::Medium: return "medium";
        case Quality::High: return "high";
        case Quality::Low: break;
    }
    return "low";
}

QualityLevel qualityFromSettings() { return qualityLevel(settings::getString("render", "quality", "low")); }

}  // namespace glb::render
