#include "engine/render/quality.h"

#include <string>

#include "engine/core/log.h"
#include "engine/service/settings.h"

namespace glb::render {

QualityLevel qualityLevel(std::string_view name) {
    if (name == "low") return {Quality::Low, 0, 1};
    if (name == "high") return {Quality::High, 2048, 4};
    if (name != "medium")
        logWarning("render: quality \"" + std::string(name) + "\" is not low, medium or high; medium is used");
    return {Quality::Medium, 1024, 2};
}

QualityLevel qualityFromSettings() { return qualityLevel(settings::getString("render", "quality", "medium")); }

}  // namespace glb::render
