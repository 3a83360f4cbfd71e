// The input layer as the app wires it in: its component types (none yet) and
// its subsystem, whose beginFrame (phase 1 of the frame) pumps the window's
// events (when there is a window) and turns this frame's events into state.
#pragma once

#include <memory>

#include "engine/core/app_config.h"
#include "engine/core/subsystem.h"

namespace glb {

void registerInputTypes();

// Sets SDL's hints so that one finger is one input (no synthetic mouse events
// from touches nor touches from the mouse; the accelerometer is not a
// joystick). makeInputSystem calls it for a window; call it before SDL_Init
// when the window is made earlier.
void configureInputHints();

// Window backend (config.render == Window and not headless): pumps SDL events
// (pointer, touch, keys, text, resize -> Screen::setSize, quit ->
// Engine::requestQuit, background/foreground -> Engine::appPause, focus ->
// Engine::appFocus). The app must have initialised SDL's video before the
// first frame. Otherwise only injected events arrive.
std::unique_ptr<Subsystem> makeInputSystem(const AppConfig& config);

}  // namespace glb
