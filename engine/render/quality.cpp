#include "engine/render/quality.h"

#include <string>

#include "engine/core/log.h"
#include "engine/service/settings.h"

namespace glb::render {

QualityLevel qualityLevel(std::string_view name) {
    if (name == "medium") return {Quality::Medium, 1024, 2};
    if (name == "high") return {Quality::High, 2048, 4};
    if (name != "low")
        logWarning("render: quality \"" + std::string(name) + "\" is not low, medium or high; low is used");
    return {Quality::Low, 0, 1};
}

QualityLevel qualityFromSettings() { return qualityLevel(settings::getString("render", "quality", "low")); }

}  // namespace glb::render
