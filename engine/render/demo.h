// Behaviours of the demo scene (content/scenes/demo.json) that the scene
// cannot express as data. Built as glb_render_demo, which needs the UI layer
// (the immediate-mode GUI draws in onGui), so the renderer itself stays free
// of it.
#pragma once

namespace glb {

// Adds DemoPanel to the registry.
void registerRenderDemoTypes();

}  // namespace glb
