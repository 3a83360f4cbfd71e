// The virtual input registry (see virtual_input.h).
#include "engine/input/virtual_input.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace glb {
namespace {

// Keeps named axes and buttons, set by on-screen controls or other code and read by name, plus one
// pointer position, all in a single static Registry. A name must be registered before it is set;
// until then a set is dropped with a warning and a read gives 0 or false. Button edges are stored
// as frame numbers and compared with Time::frameCount(), so nothing has to clear them each frame.
struct AxisEntry {
    float value = 0;
    const void* owner = nullptr;
};
struct ButtonEntry {
    bool held = false;
    // The frames of the latest press and release, -1 before the first. A press and release within
    // one frame stamp both, so buttonDown and buttonUp are both true in it while button is false.
    int64_t downFrame = -1, upFrame = -1;
    const void* owner = nullptr;
};

struct Registry {
    std::map<std::string, AxisEntry, std::less<>> axes;
    std::map<std::string, ButtonEntry, std::less<>> buttons;
    std::set<std::string, std::less<>> warned;
    Vec3 pointer;
};

Registry& reg() {
    static Registry r;
    return r;
}

// The frame an edge made now belongs to: this one inside a frame, the next
// one between frames (tests, tools) so that it is not lost.
int64_t edgeFrame() {
    // With the engine between frames and its last frame 41, the edge is stamped 42 and buttonDown
    // reads true during frame 42. The held flag still changes at once.
    if (Engine* e = Engine::current(); e && !e->inFrame()) return e->frame() + 1;
    return Time::frameCount();
}

void warnUnknown(std::string_view kind, std::string_view name) {
    std::string key = std::string(kind) + ":" + std::string(name);
    // The insert succeeds only the first time, so each kind and name pair warns once, however
    // often it is set.
    if (reg().warned.insert(key).second)
        logWarning("input: no virtual " + std::string(kind) + " named '" + std::string(name) +
                   "' is registered (the value is dropped)");
}

template <class Map>
void unregister(Map& m, std::string_view name, const void* owner) {
    auto it = m.find(name);
    if (it == m.end()) return;
    // Only two different non-null owners block the removal; a null on either side lets it through.
    if (owner && it->second.owner && it->second.owner != owner) return;
    m.erase(it);
}

}  // namespace

bool VirtualInput::registerAxis(std::string_view name, const void* owner) {
    auto [it, added] = reg().axes.try_emplace(std::string(name));
    // A name already taken keeps its owner and value, and the caller gets false.
    if (added) it->second.owner = owner;
    return added;
}

bool VirtualInput::registerButton(std::string_view name, const void* owner) {
    auto [it, added] = reg().buttons.try_emplace(std::string(name));
    if (added) it->second.owner = owner;
    return added;
}

void VirtualInput::unregisterAxis(std::string_view name, const void* owner) { unregister(reg().axes, name, owner); }
void VirtualInput::unregisterButton(std::string_view name, const void* owner) {
    unregister(reg().buttons, name, owner);
}

bool VirtualInput::axisExists(std::string_view name) { return reg().axes.find(name) != reg().axes.end(); }
bool VirtualInput::buttonExists(std::string_view name) { return reg().buttons.find(name) != reg().buttons.end(); }
bool VirtualInput::exists(std::string_view name) { return axisExists(name) || buttonExists(name); }

void VirtualInput::setAxis(std::string_view name, float value) {
    auto it = reg().axes.find(name);
    if (it == reg().axes.end()) {
        warnUnknown("axis", name);
        return;
    }
    // NaN is caught first because std::clamp would pass it through. Other values are limited, so
    // 2.5 is stored as 1.
    it->second.value = std::isnan(value) ? 0.f : std::clamp(value, -1.f, 1.f);
}

float VirtualInput::axis(std::string_view name) {
    auto it = reg().axes.find(name);
    return it == reg().axes.end() ? 0.f : it->second.value;
}

void VirtualInput::setButtonDown(std::string_view name) {
    auto it = reg().buttons.find(name);
    if (it == reg().buttons.end()) {
        warnUnknown("button", name);
        return;
    }
    if (it->second.held) return;
    it->second.held = true;
    it->second.downFrame = edgeFrame();
}

void VirtualInput::setButtonUp(std::string_view name) {
    auto it = reg().buttons.find(name);
    if (it == reg().buttons.end()) {
        warnUnknown("button", name);
        return;
    }
    if (!it->second.held) return;
    it->second.held = false;
    it->second.upFrame = edgeFrame();
}

bool VirtualInput::button(std::string_view name) {
    auto it = reg().buttons.find(name);
    return it != reg().buttons.end() && it->second.held;
}

bool VirtualInput::buttonDown(std::string_view name) {
    auto it = reg().buttons.find(name);
    return it != reg().buttons.end() && it->second.downFrame == Time::frameCount();
}

bool VirtualInput::buttonUp(std::string_view name) {
    auto it = reg().buttons.find(name);
    return it != reg().buttons.end() && it->second.upFrame == Time::frameCount();
}

void VirtualInput::setVirtualMousePositionX(float x) { reg().pointer.x = x; }
void VirtualInput::setVirtualMousePositionY(float y) { reg().pointer.y = y; }
void VirtualInput::setVirtualMousePositionZ(float z) { reg().pointer.z = z; }
Vec3 VirtualInput::virtualMousePosition() { return reg().pointer; }

// This also forgets the warnings given, so an unknown name is logged again.
void VirtualInput::clear() { reg() = Registry{}; }

}  // namespace glb
