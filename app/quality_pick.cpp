#include "app/quality_pick.h"

#include <cstdio>
#include <string>

#include "engine/core/log.h"
#include "engine/profile/profile.h"
#include "engine/render/module.h"
#include "engine/render/quality.h"
#include "engine/service/settings.h"

namespace glb {

namespace {
bool isLevelName(const std::string& name) { return name == "low" || name == "medium" || name == "high"; }
}  // namespace

QualityPick::QualityPick(const AppConfig& config) {
    Profile& profile = Profile::current();
    const std::string stored = profile.getString(render::kStoredQualityKey);
    if (isLevelName(stored)) {
        render::setQuality(render::qualityLevel(stored));
        logInfo("render: drawing at the stored " + stored + " level");
        return;
    }
    if (!stored.empty())
        logWarning("render: the stored level \"" + stored + "\" is not low, medium or high; picking again");
    if (config.headless || !renderHasGl() || !settings::getBool("render", "pickQuality", false)) return;
    // Timed at low whatever the settings say, since the pick reads a low frame.
    render::setQuality(render::qualityLevel("low"));
    state_ = State::Settling;
}

void QualityPick::endFrame() {
    switch (state_) {
        case State::Done: return;
        case State::Settling:
            if (++frames_ >= kSettleFrames) {
                render::startQualityProbe(kTimedFrames);
                state_ = State::Timing;
            }
            return;
        case State::Timing: break;
    }
    const float ms = render::qualityProbeResult();
    if (ms < 0) return;
    // A software rasteriser stays low: a short measurement flatters it (a
    // splash frame is mostly sky), and every level above low costs it several
    // times as much.
    const bool software = render::softwareRenderer();
    const render::Quality q = software ? render::Quality::Low : render::pickQuality(ms);
    const char* name = render::qualityName(q);
    Profile::current().setString(render::kStoredQualityKey, name);
    render::setQuality(render::qualityLevel(name));
    char figure[32];
    std::snprintf(figure, sizeof figure, "%.1f", static_cast<double>(ms));
    logInfo(std::string("render: a low frame took ") + figure + " ms here; drawing at the " + name + " level" +
            (software ? " (a software rasteriser)" : ""));
    state_ = State::Done;
}

std::unique_ptr<Subsystem> makeQualityPick(const AppConfig& config) { return std::make_unique<QualityPick>(config); }

}  // namespace glb
