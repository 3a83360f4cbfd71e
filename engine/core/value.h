// Values that pass through the registry: field values (scene files, copies,
// scripts, the trace) and operation arguments (button bindings, scripts).
#pragma once

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/math/vec.h"

namespace glb {

class SceneObject;

// The argument of a bindable operation: none, or one int, float, bool or string.
enum class ArgKind { None, Int, Float, Bool, String };

struct OpArg {
    std::variant<std::monostate, int, float, bool, std::string> value;

    ArgKind kind() const { return static_cast<ArgKind>(value.index()); }
    int asInt() const;
    float asFloat() const;
    bool asBool() const;
    std::string asString() const;
    std::string toString() const;
};

// A call of an operation ("Type.op") on a target object, with its argument:
// what a button, an event trigger or a wheel sector runs.
struct OpBinding {
    Ref<SceneObject> target;
    std::string op;  // "Type.operation"
    OpArg arg;

    // Runs it; a missing target, type or operation is a logged content error.
    // Returns false when nothing ran.
    bool invoke() const;
};

// An asset held by a field: the path it was named by and what the owning
// layer loaded from it (textures, clips, materials, meshes).
template <class T>
struct Asset {
    std::string path;
    std::shared_ptr<T> ptr;

    T* get() const { return ptr.get(); }
    T* operator->() const { return ptr.get(); }
    explicit operator bool() const { return ptr != nullptr; }
};

enum class FieldKind {
    Bool, Int, Float, String, Vec2, Vec3, Vec4, Color, Enum,
    ObjectRef,     // Ref<SceneObject>
    ComponentRef,  // Ref<T> of a component type
    Asset,         // Asset<T>, named by path
    Binding,       // OpBinding
    Array,         // std::vector of any of these
};

struct FieldValue;
using FieldArray = std::vector<FieldValue>;

// A resolved reference: the object named (for a component reference, the
// object carrying the component).
struct ObjectLink {
    SceneObject* object = nullptr;
    friend bool operator==(const ObjectLink&, const ObjectLink&) = default;
};

struct FieldValue {
    // Enum and Asset values travel as their name / path (std::string).
    std::variant<std::monostate, bool, int, float, std::string, Vec2, Vec3, Vec4, Color, ObjectLink,
                 OpBinding, FieldArray>
        value;

    FieldValue() = default;
    template <class V>
    FieldValue(V v) : value(std::move(v)) {}  // NOLINT: implicit on purpose

    template <class V> const V* get() const { return std::get_if<V>(&value); }
    bool empty() const { return value.index() == 0; }
};

}  // namespace glb
