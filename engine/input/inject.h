// Injected input: the same events a window delivers, made by scripts and tests
// (headless) or by tools, through Input::inject* (declared in input.h).
//
// Timing. Each call queues an event; queued events take effect at the next
// beginFrame of the input subsystem, in the order they were made. So an event
// injected before frame N starts (between runFrame calls, or from a subsystem
// whose beginFrame runs before the input subsystem's, which is where the script
// runner applies its lines) is seen by behaviours in frame N; one injected
// later in frame N is seen in frame N + 1.
//
// Edges are never lost: a key, button or finger injected down and up before
// one beginFrame is down in that frame and up in the next, so injectKeyPress
// and injectTap are a press that goes down in one frame and up in the next.
// When an event cannot be applied in this frame without hiding an earlier
// one (a second change of the same key, button or finger; a move of a finger
// that went down in this frame), it and the later events about the same
// key, button or finger wait for the next frame, in their order; events about
// other things are not held back. A focus loss (everything let go) waits
// behind every waiting event. injectDrag lays its events out one frame apart
// to begin with.
//
// What the UI layer and the script runner use: injectPointerDown / Move / Up
// and injectDrag (pointer actions), injectKeyPress (`key`),
// injectAcceleration (`tilt`), injectText (typing into input fields).
//
// Positions are screen pixels, top-left origin, y down.
#pragma once

#include "engine/input/input.h"
