/*
 * Keeps one table of slots that turns a handle, an index plus a generation, back into a pointer.
 * take fills a freed slot or appends one, release empties it and raises its generation, and find
 * checks generation and kind, so an old handle gives nullptr rather than the slot's next tenant.
 * There is no lock.
 */
#include "engine/core/handle.h"

#include <cassert>
#include <vector>

namespace glb::handles {
namespace {

enum class SlotKind : uint8_t { Free, Object, Component };

struct Slot {
    void* ptr = nullptr;
    uint32_t generation = 1;
    SlotKind kind = SlotKind::Free;
};

struct Table {
    std::vector<Slot> slots = std::vector<Slot>(1);  // slot 0 stays unused
    std::vector<uint32_t> freeList;
    int live = 0;
};

Table& table() {
    // Never freed: objects held by other statics give their slots back at exit.
    static Table* t = new Table;
    return *t;
}

Handle take(void* ptr, SlotKind kind) {
    auto& t = table();
    uint32_t index;
    if (!t.freeList.empty()) {
        index = t.freeList.back();
        t.freeList.pop_back();
    } else {
        index = static_cast<uint32_t>(t.slots.size());
        t.slots.emplace_back();
    }
    // Bound only after emplace_back, which may move the slots.
    Slot& s = t.slots[index];
    s.ptr = ptr;
    s.kind = kind;
    ++t.live;
    return Handle{index, s.generation};
}

void* find(Handle h, SlotKind kind) {
    auto& t = table();
    if (h.index == 0 || h.index >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[h.index];
    if (s.generation != h.generation || s.kind != kind) return nullptr;
    return s.ptr;
}

}  // namespace

Handle acquire(SceneObject* object) { return take(object, SlotKind::Object); }
Handle acquire(Component* component) { return take(component, SlotKind::Component); }

void release(Handle h) {
    auto& t = table();
    if (h.index == 0 || h.index >= t.slots.size()) return;
    Slot& s = t.slots[h.index];
    // A second release of one handle stops here. Otherwise its index would enter freeList twice
    // and two targets would share a slot.
    if (s.generation != h.generation || s.kind == SlotKind::Free) return;
    s.ptr = nullptr;
    s.kind = SlotKind::Free;
    ++s.generation;
    // After wrapping from 4294967295 the generation skips 0, the value a default Handle carries.
    if (s.generation == 0) s.generation = 1;
    t.freeList.push_back(h.index);
    --t.live;
}

SceneObject* object(Handle h) { return static_cast<SceneObject*>(find(h, SlotKind::Object)); }
Component* component(Handle h) { return static_cast<Component*>(find(h, SlotKind::Component)); }

int liveCount() { return table().live; }

}  // namespace glb::handles
