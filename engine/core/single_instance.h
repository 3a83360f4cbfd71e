// Single instances: behaviours that exist once for the whole run and outlive
// scene loads (the sound player, the ads manager, the lives counter).
//
//   void onCreate() override { if (!claimSingleInstance(*this)) return; ... }
//   Bgsoundscript::Instance() -> singleInstance<Bgsoundscript>()
//
// The first claimer marks its object to survive scene loads; a later copy
// destroys its own object at creation. The accessor returns the live instance,
// or a do-nothing stand-in (logged once) when none exists: never a dangling
// pointer.
#pragma once

#include <typeindex>

#include "engine/core/registry.h"

namespace glb {

namespace singletons {
Component* find(std::type_index type);
// Registers `c` as the instance of `type`, or destroys its object when another
// live instance exists. Returns whether `c` is the instance.
bool claim(Component& c, std::type_index type);
// A detached object to carry stand-ins.
SceneObject& standInObject(std::type_index type, const std::string& typeName);
void reportMissing(const std::string& typeName);
}  // namespace singletons

template <class T>
bool claimSingleInstance(T& self) {
    return singletons::claim(self, typeid(T));
}

template <class T>
T& singleInstance() {
    if (Component* c = singletons::find(typeid(T))) return static_cast<T&>(*c);
    const TypeInfo& info = Registry::global().of<T>();
    singletons::reportMissing(info.name);
    SceneObject& holder = singletons::standInObject(typeid(T), info.name);
    if (T* t = holder.getComponent<T>()) return *t;
    auto c = std::make_unique<T>();
    T* raw = c.get();
    raw->attachTo(holder, info);
    holder.attach(std::move(c));
    return *raw;
}

template <class T>
bool hasSingleInstance() {
    return singletons::find(typeid(T)) != nullptr;
}

}  // namespace glb
