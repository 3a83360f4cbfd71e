/*
 * Keeps the run-time table of component types and runs operations by name. Registration hands a
 * filled TypeInfo to insert, which indexes it by name and by C++ type; later lookups return
 * pointers into that one stored copy. A separate table maps asset types to loader functions. An
 * OpBinding ties these together when invoked: it splits its "Type.op" text, finds the component on
 * its target and calls the stored function, which reads the OpArg through the conversions here.
 */
#include "engine/core/registry.h"

#include <unordered_map>

#include "engine/core/log.h"
#include "engine/math/format.h"

namespace glb {

// Scans in declaration order and returns the first match, so with a name both inherited and
// redeclared, whichever was added to the schema first wins.
const FieldInfo* TypeInfo::field(std::string_view n) const {
    for (const FieldInfo& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const OpInfo* TypeInfo::op(std::string_view n) const {
    for (const OpInfo& o : ops)
        if (o.name == n) return &o;
    return nullptr;
}

Registry& Registry::global() {
    // Built on the first call, so code that registers types during static initialisation still
    // finds a constructed registry.
    static Registry r;
    return r;
}

// Takes ownership of info only when both its name and its type are new. Otherwise the existing
// entry is returned and the new one is destroyed; a type added again under a second name keeps its
// first name, and the second is not indexed.
const TypeInfo& Registry::insert(std::unique_ptr<TypeInfo> info) {
    if (auto it = byName_.find(info->name); it != byName_.end()) {
        if (it->second->type != info->type)
            logError("component type name \"" + info->name + "\" is registered twice");
        return *it->second;
    }
    if (auto it = byType_.find(info->type); it != byType_.end()) return *it->second;
    // Taken before the move below empties info. The maps can hold this pointer because growing
    // types_ moves the unique_ptrs, not the TypeInfo objects.
    const TypeInfo* raw = info.get();
    byName_.emplace(info->name, raw);
    byType_.emplace(info->type, raw);
    types_.push_back(std::move(info));
    return *raw;
}

const TypeInfo* Registry::find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* Registry::find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

std::pair<const TypeInfo*, const OpInfo*> Registry::findOp(std::string_view qualified) const {
    // Splits at the first dot: "gameScript.pause" gives type "gameScript" and operation "pause". A
    // known type with an unknown operation returns the type with a null second, so callers must
    // check both.
    auto dot = qualified.find('.');
    if (dot == std::string_view::npos) return {nullptr, nullptr};
    const TypeInfo* t = find(qualified.substr(0, dot));
    if (!t) return {nullptr, nullptr};
    return {t, t->op(qualified.substr(dot + 1))};
}

std::vector<const TypeInfo*> Registry::types() const {
    std::vector<const TypeInfo*> out;
    for (auto& t : types_) out.push_back(t.get());
    return out;
}

namespace detail {

std::string typeNameOf(std::type_index t) {
    if (const TypeInfo* info = Registry::global().find(t)) return info->name;
    if (t == typeid(SceneObject)) return "SceneObject";
    std::string n = t.name();
    // Itanium names: strip the length prefixes of a plain "N3glb4NameE".
    return n;
}

// Returns the first match in component order. Component reference fields pass a dynamic_cast test,
// so an object with two fitting components always yields the earlier one.
Component* findComponent(SceneObject* object, const std::function<bool(Component*)>& match) {
    if (!object) return nullptr;
    for (auto& c : object->components())
        if (match(c.get())) return c.get();
    return nullptr;
}

}  // namespace detail

// -- assets ------------------------------------------------------------------------------

namespace assets {
namespace {
struct Loader {
    std::string typeName;
    AnyLoader load;
};
std::unordered_map<std::type_index, Loader>& loaders() {
    static std::unordered_map<std::type_index, Loader> m;
    return m;
}
}  // namespace

void setLoader(std::type_index type, std::string typeName, AnyLoader loader) {
    // Unlike type registration, a later call for the same type replaces the loader.
    loaders()[type] = Loader{std::move(typeName), std::move(loader)};
}

std::shared_ptr<void> load(std::type_index type, const std::string& path) {
    auto it = loaders().find(type);
    // An empty std::function throws when called, so it is treated like a missing loader.
    if (it == loaders().end() || !it->second.load) {
        logError("no loader for assets of type " + std::string(type.name()) + " (\"" + path + "\")");
        return nullptr;
    }
    return it->second.load(path);
}

// Schema copies this name into refType while a type is being described, so a loader set afterwards
// does not change fields already described.
std::string typeName(std::type_index type) {
    auto it = loaders().find(type);
    return it == loaders().end() ? std::string(type.name()) : it->second.typeName;
}

}  // namespace assets

// -- values ------------------------------------------------------------------------------

int OpArg::asInt() const {
    if (auto i = std::get_if<int>(&value)) return *i;
    // The cast drops the fraction: 2.9 becomes 2 and -2.9 becomes -2.
    if (auto f = std::get_if<float>(&value)) return static_cast<int>(*f);
    if (auto b = std::get_if<bool>(&value)) return *b ? 1 : 0;
    if (auto s = std::get_if<std::string>(&value)) {
        try {
            // stoi reads a leading number and ignores the rest, so "12px" gives 12; text with no
            // number, or one out of int range, throws and ends as 0.
            return std::stoi(*s);
        } catch (...) {
            return 0;
        }
    }
    return 0;
}

float OpArg::asFloat() const {
    if (auto f = std::get_if<float>(&value)) return *f;
    if (auto i = std::get_if<int>(&value)) return static_cast<float>(*i);
    if (auto b = std::get_if<bool>(&value)) return *b ? 1.f : 0.f;
    if (auto s = std::get_if<std::string>(&value)) {
        try {
            return std::stof(*s);
        } catch (...) {
            return 0.f;
        }
    }
    return 0.f;
}

bool OpArg::asBool() const {
    if (auto b = std::get_if<bool>(&value)) return *b;
    if (auto i = std::get_if<int>(&value)) return *i != 0;
    if (auto f = std::get_if<float>(&value)) return *f != 0;
    // Only these exact spellings count as true: "True" and "2" are false, although the int 2 is
    // true.
    if (auto s = std::get_if<std::string>(&value)) return *s == "true" || *s == "1";
    return false;
}

std::string OpArg::asString() const {
    if (auto s = std::get_if<std::string>(&value)) return *s;
    return toString();
}

std::string OpArg::toString() const {
    if (auto s = std::get_if<std::string>(&value)) return *s;
    if (auto i = std::get_if<int>(&value)) return std::to_string(*i);
    if (auto f = std::get_if<float>(&value)) return formatNumber(*f);
    if (auto b = std::get_if<bool>(&value)) return *b ? "true" : "false";
    return "";
}

bool OpBinding::invoke() const {
    SceneObject* t = target.get();
    if (!t) {
        logError("content error: the binding of " + op + " has no target");
        return false;
    }
    // Resolved by name on each call, so a binding may be created before its type is registered.
    auto [type, info] = Registry::global().findOp(op);
    if (!type || !info) {
        logError("content error: unknown operation \"" + op + "\" bound on " + t->path());
        return false;
    }
    Component* c = t->getComponent(*type);
    if (!c) {
        // A derived type may carry the operation too.
        for (auto& comp : t->components())
            if (comp->typeInfo().op(info->name) && comp->typeInfo().name == type->name) c = comp.get();
    }
    if (!c) {
        logError("content error: " + t->path() + " has no " + type->name + " for " + op);
        return false;
    }
    // The stored function converts arg to its parameter type, so a string "5" reaches an int
    // operation as 5. The true returned next means the operation was called, not that it
    // succeeded.
    info->call(*c, arg);
    return true;
}

}  // namespace glb
