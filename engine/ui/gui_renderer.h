// Private to the UI layer: draws the GUI pass's Dear ImGui draw lists through
// the renderer's 2D batch, over the finished frame.
#pragma once

#include <memory>

struct ImDrawData;

namespace glb {

class GuiRenderer {
public:
    virtual ~GuiRenderer() = default;
    virtual void render(ImDrawData* data) = 0;
};

// Draws nothing in a run without GL (there is no 2D batch then).
std::unique_ptr<GuiRenderer> makeGuiRenderer();

}  // namespace glb
