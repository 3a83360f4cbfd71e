// Pointer events of the canvas UI and the interface of what receives them.
//
// Routing (done by the UI subsystem in the UI dispatch phase of the frame):
// - A finger going down hits the topmost raycast target under it: root
//   canvases by sort order, and inside a canvas later siblings and children
//   above earlier ones; inactive objects, disabled graphics, graphics with
//   raycastTarget off and subtrees of a CanvasGroup with blocksRaycasts off
//   are not hit.
// - From the hit object the event goes up the parents to the nearest
//   component that handles that kind of event (a Button, Slider, Toggle,
//   Scrollbar, InputField, EventTrigger with an entry of that kind, or a
//   behaviour implementing PointerHandler). Whatever was hit stops the press
//   from reaching anything below it, even when nothing up its chain handles
//   it; a Button that is not interactable still takes its press and release
//   and does nothing with them (its bindings do not run).
// - The element pressed keeps the finger: its drags and its release go to it
//   even once the finger has left it (it gets an Exit when the finger leaves
//   and an Enter when it comes back). A click is a press and a release over
//   the same click handler.
// - A drag starts on the first move when the drag handler is the element
//   pressed; when the drag handler is an ancestor (a swipe panel under a
//   button) it starts once the finger has travelled kDragThreshold pixels,
//   and then the press is cancelled: the pressed element gets its Up and no
//   click happens.
// - Each finger is routed on its own (multi-touch).
#pragma once

#include "engine/core/ref.h"
#include "engine/math/vec.h"

namespace glb {

class SceneObject;

enum class PointerEventType { Enter, Exit, Down, Up, Click, BeginDrag, Drag, EndDrag };

// Screen pixels a finger must travel before a swipe panel behind the element
// pressed takes the drag over.
inline constexpr float kDragThreshold = 10.0f;

struct PointerEvent {
    int fingerId = 0;
    // UI space: screen pixels, origin bottom-left, y up.
    Vec2 position;
    // Movement since the previous event of this finger.
    Vec2 delta;
    // Where the finger went down.
    Vec2 pressPosition;
    bool dragging = false;
    // The raycast target under the finger now (null when none).
    SceneObject* hit = nullptr;
};

// Implemented by widgets and by behaviours that take pointer events
// themselves (swipe panels, steering wheels).
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual bool handlesPointer(PointerEventType type) const = 0;
    virtual void onPointer(PointerEventType type, const PointerEvent& event) = 0;
};

}  // namespace glb
