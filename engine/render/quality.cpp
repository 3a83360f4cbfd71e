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
    // The edge-smoothing pass is not on by default: on two software cores it
    // costs 10 ms for the picture's copy alone and about 50 ms in all, three
    // times the frame's budget. A machine the start-up measurement finds fast
    // draws at medium or high, which multisample.
    return {Quality::Low, 0, 1, 0.012f, false};
}

Quality pickQuality(float lowFrameMs) {
    // Medium costs a software renderer about six times low (the shadow map's
    // lookups and the multisampled target are per-pixel work); a graphics chip
    // far less. Under 4 ms at low leaves room for high, under 8 ms for medium.
    if (lowFrameMs > 0 && lowFrameMs < 4.f) return Quality::High;
    if (lowFrameMs > 0 && lowFrameMs < 8.f) return Quality::Medium;
    return Quality::Low;
}

const char* qualityName(Quality q) {
    switch (q) {
        case Quality::Medium: return "medium";
        case Quality::High: return "high";
        case Quality::Low: break;
    }
    return "low";
}

QualityLevel qualityFromSettings() {
    QualityLevel q = qualityLevel(settings::getString("render", "quality", "low"));
    q.smoothEdges = settings::getBool("render", "smoothEdges", q.smoothEdges);
    q.detailCull = settings::getFloat("render", "detailCull", q.detailCull);
    return q;
}

}  // namespace glb::render
