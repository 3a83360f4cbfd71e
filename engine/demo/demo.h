// Behaviours of the demo scene (content/scenes/demo.json) that the scene
// cannot express as data. They use both the renderer (lights, particles) and
// the UI layer (the immediate-mode GUI draws in onGui), so they live in a
// library of their own above both (glb_demo).
#pragma once

namespace glb {

// Adds DemoPanel to the registry.
void registerDemoTypes();

}  // namespace glb
