// The render quality level on start: the player's stored level
// ("renderquality", picked on the first run or chosen in the settings panel)
// wins over the settings' level. On a profile that holds none, a run with a
// screen (not --headless) and "render"/"pickQuality" in the settings times a
// few frames of 3D drawing at the low level once the first scene has settled,
// picks low, medium or high from them (render::pickQuality), stores the choice
// and draws at it from then on. A software rasteriser (llvmpipe and the like)
// always gets low.
#pragma once

#include <memory>

#include "engine/core/app_config.h"
#include "engine/core/subsystem.h"

namespace glb {

class QualityPick final : public Subsystem {
public:
    static constexpr int kSettleFrames = 30;  // the first scene's loading hitches pass
    static constexpr int kTimedFrames = 30;

    explicit QualityPick(const AppConfig& config);
    void endFrame() override;
    // Whether this run is timing frames to pick the level.
    bool picking() const { return state_ != State::Done; }

private:
    enum class State { Settling, Timing, Done };
    State state_ = State::Done;
    int frames_ = 0;
};

std::unique_ptr<Subsystem> makeQualityPick(const AppConfig& config);

}  // namespace glb
