#include "engine/render/quality.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/service/settings.h"

namespace glb::render {

QualityLevel qualityLevel(std::string_view name) {
    // The light models (a crop stand's few stalks, a tree's few cones) stand
    // in for the full ones far off, where a pixel or two holds a whole stalk.
    if (name == "medium") return {Quality::Medium, 1024, 2, 0.004f, 60.f};
    if (name == "high") return {Quality::High, 2048, 4, 0, 100.f};
    if (name != "low")
        logWarning("render: quality \"" + std::string(name) + "\" is not low, medium or high; low is used");
    // Two software cores shade about 0.9 million pixels a frame at 1280x720
    // and that is most of the frame: the 3D picture is drawn at 0.7 of each
    // side (half the pixels) and the pass that scales it up smooths its edges
    // on the way, at the price of a plain copy and a few reads more. Much of
    // their work goes with the triangles, so every model with a light version
    // draws it.
    return {Quality::Low, 0, 1, 0.012f, 0.f, true, kLowRenderScale};
}

void scaledSize(int screenWidth, int screenHeight, float scale, int& width, int& height) {
    if (!(scale < 1)) {
        width = screenWidth, height = screenHeight;
        return;
    }
    width = std::max(1, static_cast<int>(std::lround(static_cast<float>(screenWidth) * scale)));
    height = std::max(1, static_cast<int>(std::lround(static_cast<float>(screenHeight) * scale)));
}

Quality pickQuality(float lowFrameMs) {
    // Medium costs a software renderer about six times low (the shadow map's
    // lookups and the multisampled target are per-pixel work); a graphics chip
    // far less. Under 4 ms at low leaves room for high, under 8 ms for medium.
    if (lowFrameMs > 0 && lowFrameMs < 4.f) return Quality::High;
    if (lowFrameMs > 0 && lowFrameMs < 8.f) return Quality::Medium;
    return Quality::Low;
}

bool isSoftwareRenderer(std::string_view name) {
    for (std::string_view soft : {"llvmpipe", "softpipe", "SwiftShader", "Software Rasterizer", "GDI Generic"})
        if (name.find(soft) != std::string_view::npos) return true;
    return false;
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
    q.lightFrom = std::max(0.f, settings::getFloat("render", "lightModelsFrom", q.lightFrom));
    q.renderScale = std::clamp(settings::getFloat("render", "renderScale", q.renderScale), 0.25f, 1.f);
    return q;
}

}  // namespace glb::render
