// Private to the UI layer: draws the GUI pass's Dear ImGui draw lists with GL
// over the finished frame.
#pragma once

#include <memory>

struct ImDrawData;

namespace glb {

class GuiRenderer {
public:
    virtual ~GuiRenderer() = default;
    virtual void render(ImDrawData* data) = 0;
};

// Null when the build or the run has no GL.
std::unique_ptr<GuiRenderer> makeGuiRenderer();

}  // namespace glb
