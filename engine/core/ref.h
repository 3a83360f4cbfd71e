// Ref<T>: a weak reference to a scene object or a component.
//
// It reads as empty once its target is destroyed, so a behaviour may keep a Ref
// to anything in its scene without caring about lifetimes.
#pragma once

#include <type_traits>

#include "engine/core/handle.h"

namespace glb {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { reset(target); }  // NOLINT: implicit on purpose, like a pointer
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U> && !std::is_same_v<T, U>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const {
        if constexpr (std::is_same_v<T, SceneObject>) {
            return handles::object(handle_);
        } else {
            return static_cast<T*>(handles::component(handle_));
        }
    }
    void reset(T* target = nullptr) { handle_ = target ? target->handle() : Handle{}; }

    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }

    Handle handle() const { return handle_; }
    // True when the reference was never set (as opposed to set and since destroyed).
    bool unset() const { return handle_.isNull(); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    Handle handle_;
};

}  // namespace glb
