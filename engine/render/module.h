// The render layer as the app wires it: its component types and its subsystem.
#pragma once

#include <memory>
#include <string>

#include "engine/core/app_config.h"
#include "engine/core/subsystem.h"

namespace glb {

// Adds MeshRenderer, Light, Camera, RenderSettings, ParticleSystem,
// ParticleRenderer, TrailRenderer and Animator to the registry and sets the
// loaders of the "texture", "material" and "clip" assets.
void registerRenderTypes();

// The renderer with the backend named by config.render (window, offscreen or
// none). A window that cannot be made falls back to offscreen, and offscreen
// to none, with a logged error. Only one render system lives at a time.
std::unique_ptr<Subsystem> makeRenderSystem(const AppConfig& config);

// Whether the live render system has GL (false for none or with no render system).
bool renderHasGl();
// The window's native handles for the GUI layer (an SDL_Window* and an
// SDL_GLContext), null without a window.
void* renderWindowHandle();
void* renderGlContextHandle();
// Where "texture", "material" and "clip" assets are looked up (the content folder).
void setRenderContentDir(std::string dir);

}  // namespace glb
