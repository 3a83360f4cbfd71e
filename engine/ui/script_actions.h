// The UI layer's script actions (registered by the app with the other layers' actions):
//
//   {"tap": selector}                  down in this frame, up in the next, at the
//                                      centre of the element
//   {"tap": {"gui": "Caption"}}        presses the immediate-mode button with that
//                                      caption in this frame's GUI pass
//   {"down": selector}                 a finger goes down on the element and stays
//   {"up": selector}                   the finger that went down on it comes up
//   {"drag": selector, "from": [x, y], "to": [x, y], "frames": n}
//                                      a finger goes down at `from`, moves to `to`
//                                      in n frames (default 10) and comes up in the
//                                      frame after; points are offsets from the
//                                      element's centre in canvas units (the
//                                      1280x720 reference), y up; `from` defaults
//                                      to the centre
//
// A selector is anything the script runner resolves (a path, {"name": ...},
// ...) or {"op": "Type.op", "arg": value}: the element on screen, laid out
// under an enabled canvas, interactable and not covered at its centre, whose
// bindings (a button's clicks, an event trigger's entries, a control's value
// bindings) call that operation with that argument (no "arg": any argument).
// The topmost such element wins; for "up" the one a scripted finger is on.
// An element that is not on screen, or that something else covers at its
// centre, fails the script with a message that says so.
//
// Scripted fingers are touch fingers 1, 2, ...: the lowest id that no
// scripted down, tap or drag holds.
#pragma once

namespace glb {

// Adds tap, down, up and drag and sets the runner's {"op": ...} selector.
void registerUiScriptActions();

}  // namespace glb
