// Component types the content tests (and the scene-load benchmark) build
// scenes from: one field of every kind the loader converts, plus operations.
#pragma once

#include <string>
#include <vector>

#include "engine/core/core.h"

namespace glb::test {

// Declares two component types and the names content uses for them. Gadget::describe() ties field
// names to members and operation names to methods, while Marker covers the case of a component
// with nothing to set. registerGadgetTypes() enters both in the global registry and has to run
// before a scene that uses them is loaded, because a type name missing there is reported as
// unknown.
enum class GadgetMode { Slow, Fast };

class Gadget : public Behaviour {
public:
    static void describe(Schema<Gadget>& s) {
        // required() applies to the field named just before it, needed. A Gadget whose content
        // leaves that reference out or empty is reported as a problem.
        s.field("count", &Gadget::count)
            .field("speed", &Gadget::speed)
            .field("on", &Gadget::on)
            .field("label", &Gadget::label)
            .field("offset", &Gadget::offset)
            .field("tint", &Gadget::tint)
            .field("mode", &Gadget::mode, {{"Slow", GadgetMode::Slow}, {"Fast", GadgetMode::Fast}})
            .field("target", &Gadget::target)
            .field("peer", &Gadget::peer)
            .field("needed", &Gadget::needed)
            .required()
            .field("items", &Gadget::items)
            .field("onClick", &Gadget::onClick)
            .field("spawn", &Gadget::spawn)
            .op("ping", &Gadget::ping)
            .op("add", &Gadget::add)
            .op("rename", &Gadget::rename);
    }

    int count = 0;
    float speed = 1;
    bool on = false;
    std::string label;
    Vec3 offset;
    Color tint = Color::white();
    GadgetMode mode = GadgetMode::Slow;
    Ref<SceneObject> target;
    Ref<Gadget> peer;
    Ref<SceneObject> needed;
    std::vector<Ref<SceneObject>> items;
    OpBinding onClick;
    Ref<SceneObject> spawn;
    // Left out of describe(), so content cannot set it; it just counts calls of ping().
    int pings = 0;

    void ping() { ++pings; }
    void add(int n) { count += n; }
    void rename(std::string s) { label = std::move(s); }
};

// A component with no fields.
class Marker : public Component {};

inline void registerGadgetTypes() {
    Registry::global().add<Gadget>("Gadget");
    Registry::global().add<Marker>("Marker");
}

}  // namespace glb::test
