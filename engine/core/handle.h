// Generational handles for scene objects and components.
//
// Every SceneObject and Component takes a slot in one table when it is made and
// gives it back when it is freed; the slot's generation moves on, so a handle
// kept by a scheduled call, a routine or a Ref<T> reads as empty once its target
// is gone, instead of dangling. Main thread only.
#pragma once

#include <cstdint>

namespace glb {

class SceneObject;
class Component;

struct Handle {
    uint32_t index = 0;  // 0 is never a live slot
    uint32_t generation = 0;

    bool isNull() const { return index == 0; }
    friend bool operator==(Handle a, Handle b) = default;
};

namespace handles {

Handle acquire(SceneObject* object);
Handle acquire(Component* component);
void release(Handle h);

// The live target of a handle, or nullptr.
SceneObject* object(Handle h);
Component* component(Handle h);

// Live slots (for tests of leaks).
int liveCount();

}  // namespace handles
}  // namespace glb
