// The virtual input registry: named axes (values -1..1) and buttons that
// on-screen controls and the tilt input write and the flight input reads
// ("Horizontal", "Vertical", "Mouse X", "Mouse Y", "Fire1"), and the virtual
// pointer position a tilt control may drive instead of an axis.
//
// Names are registered by the control that writes them and unregistered when
// it goes away. Reading a name that is not registered gives 0 / false and is
// never an error (the flight input reads axes no control may have made);
// writing one is a logged warning, once per name, and changes nothing.
// The registry is global and outlives scenes; Input::reset() clears it.
#pragma once

#include <string_view>

#include "engine/math/vec.h"

namespace glb {

class VirtualInput {
public:
    // Registers a name. Returns false, and changes nothing, when the name is
    // already registered (the caller logs what its content needs). `owner`
    // marks who made it: an unregister with another non-null owner is ignored,
    // so a control that lost the race for a name cannot remove the winner's.
    static bool registerAxis(std::string_view name, const void* owner = nullptr);
    static bool registerButton(std::string_view name, const void* owner = nullptr);
    static void unregisterAxis(std::string_view name, const void* owner = nullptr);
    static void unregisterButton(std::string_view name, const void* owner = nullptr);

    static bool axisExists(std::string_view name);
    static bool buttonExists(std::string_view name);
    // An axis or a button of that name.
    static bool exists(std::string_view name);

    // Sets an axis (clamped to -1..1; NaN reads as 0).
    static void setAxis(std::string_view name, float value);
    static void setAxisZero(std::string_view name) { setAxis(name, 0.f); }
    // The axis value; 0 for an unknown name.
    static float axis(std::string_view name);

    // Presses and releases a button. The edge belongs to the frame it
    // happened in (to the next frame when made between frames): buttonDown
    // reads true from then to the end of that frame, so a reader that runs
    // earlier in the same frame misses it. On-screen controls press in the UI
    // dispatch, before every behaviour hook, so behaviours all see it.
    // A press and a release in one frame give both edges and no hold.
    static void setButtonDown(std::string_view name);
    static void setButtonUp(std::string_view name);
    // Held; false for an unknown name.
    static bool button(std::string_view name);
    // Went down / up in the current frame (true for the rest of that frame).
    static bool buttonDown(std::string_view name);
    static bool buttonUp(std::string_view name);

    // The virtual pointer (a tilt control mapped to a pointer axis writes it).
    static void setVirtualMousePositionX(float x);
    static void setVirtualMousePositionY(float y);
    static void setVirtualMousePositionZ(float z);
    static Vec3 virtualMousePosition();

    // Removes every name and the pointer position.
    static void clear();
};

}  // namespace glb
