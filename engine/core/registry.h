// The registry: every component type by its exact name, with its factory, its
// serialized fields and its bindable operations, declared once per type in a
// static `describe(Schema<T>&)` next to the class:
//
//   void gameScript::describe(Schema<gameScript>& s) {
//       s.field("settingPanel", &gameScript::settingPanel)
//        .field("timer", &gameScript::timer)
//        .op("pause", &gameScript::pause);
//   }
//
// The scene loader, object copies, the script runner, the trace and the content
// check all go through it. Types are added by each module's register function.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <typeindex>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/value.h"

namespace glb {

struct FieldInfo {
    std::string name;
    FieldKind kind = FieldKind::Int;
    FieldKind elementKind = FieldKind::Int;  // for arrays
    std::string refType;                     // component type of a ComponentRef, asset type of an Asset
    std::vector<std::string> enumNames;      // Enum: names by value index
    std::vector<int> enumValues;
    bool required = false;                   // an empty reference here is a content error
    std::function<FieldValue(const Component&)> get;
    // Returns false when the value does not fit (wrong kind, unknown enum name,
    // reference to an object that lacks the component).
    std::function<bool(Component&, const FieldValue&)> set;
    std::function<const void*(const Component&)> address;
};

struct OpInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(Component&, const OpArg&)> call;
    std::vector<unsigned char> methodKey;  // no-argument ops: the method pointer's bytes
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<OpInfo> ops;
    // What the type is to a layer that sorts components by kind (the UI's
    // roles: rectangle, group, graphic...), worked out by that layer the first
    // time it meets the type; kRolesUnknown until then.
    static constexpr uint32_t kRolesUnknown = ~0u;
    mutable uint32_t roles = kRolesUnknown;

    const FieldInfo* field(std::string_view n) const;
    const OpInfo* op(std::string_view n) const;
};

// Loaders for asset fields, set by the layer that owns the asset type.
namespace assets {
using AnyLoader = std::function<std::shared_ptr<void>(const std::string& path)>;
void setLoader(std::type_index type, std::string typeName, AnyLoader loader);
std::shared_ptr<void> load(std::type_index type, const std::string& path);
std::string typeName(std::type_index type);
template <class T>
void setLoader(std::string typeName, std::function<std::shared_ptr<T>(const std::string&)> loader) {
    setLoader(typeid(T), std::move(typeName),
              [loader](const std::string& p) -> std::shared_ptr<void> { return loader(p); });
}
}  // namespace assets

// How a field's C++ type maps to a FieldValue.
template <class M, class = void>
struct FieldCodec;

namespace detail {
template <class M> struct IsVector : std::false_type {};
template <class E, class A> struct IsVector<std::vector<E, A>> : std::true_type {};
template <class M> struct IsRef : std::false_type {};
template <class U> struct IsRef<Ref<U>> : std::true_type { using Target = U; };
template <class M> struct IsAsset : std::false_type {};
template <class U> struct IsAsset<Asset<U>> : std::true_type { using Target = U; };
std::string typeNameOf(std::type_index t);
Component* findComponent(SceneObject* object, const std::function<bool(Component*)>& match);
}  // namespace detail

template <> struct FieldCodec<bool> {
    static constexpr FieldKind kind = FieldKind::Bool;
    static FieldValue get(const bool& v) { return v; }
    static bool set(bool& m, const FieldValue& v) {
        if (auto b = v.get<bool>()) { m = *b; return true; }
        if (auto i = v.get<int>()) { m = *i != 0; return true; }
        return false;
    }
};
template <> struct FieldCodec<int> {
    static constexpr FieldKind kind = FieldKind::Int;
    static FieldValue get(const int& v) { return v; }
    static bool set(int& m, const FieldValue& v) {
        if (auto i = v.get<int>()) { m = *i; return true; }
        if (auto f = v.get<float>()) { m = static_cast<int>(*f); return *f == static_cast<float>(m); }
        if (auto b = v.get<bool>()) { m = *b ? 1 : 0; return true; }
        return false;
    }
};
template <> struct FieldCodec<float> {
    static constexpr FieldKind kind = FieldKind::Float;
    static FieldValue get(const float& v) { return v; }
    static bool set(float& m, const FieldValue& v) {
        if (auto f = v.get<float>()) { m = *f; return true; }
        if (auto i = v.get<int>()) { m = static_cast<float>(*i); return true; }
        return false;
    }
};
template <> struct FieldCodec<std::string> {
    static constexpr FieldKind kind = FieldKind::String;
    static FieldValue get(const std::string& v) { return v; }
    static bool set(std::string& m, const FieldValue& v) {
        if (auto s = v.get<std::string>()) { m = *s; return true; }
        return false;
    }
};
#define GLB_PLAIN_CODEC(Type, Kind)                                               \
    template <> struct FieldCodec<Type> {                                         \
        static constexpr FieldKind kind = FieldKind::Kind;                        \
        static FieldValue get(const Type& v) { return v; }                        \
        static bool set(Type& m, const FieldValue& v) {                           \
            if (auto p = v.get<Type>()) { m = *p; return true; }                  \
            return false;                                                         \
        }                                                                         \
    };
GLB_PLAIN_CODEC(Vec2, Vec2)
GLB_PLAIN_CODEC(Vec3, Vec3)
GLB_PLAIN_CODEC(Vec4, Vec4)
GLB_PLAIN_CODEC(Color, Color)
GLB_PLAIN_CODEC(OpBinding, Binding)
#undef GLB_PLAIN_CODEC

template <> struct FieldCodec<Ref<SceneObject>> {
    static constexpr FieldKind kind = FieldKind::ObjectRef;
    static FieldValue get(const Ref<SceneObject>& v) { return ObjectLink{v.get()}; }
    static bool set(Ref<SceneObject>& m, const FieldValue& v) {
        if (auto l = v.get<ObjectLink>()) { m.reset(l->object); return true; }
        if (v.empty()) { m.reset(); return true; }
        return false;
    }
};

template <class U>
struct FieldCodec<Ref<U>, std::enable_if_t<std::is_base_of_v<Component, U>>> {
    static constexpr FieldKind kind = FieldKind::ComponentRef;
    static FieldValue get(const Ref<U>& v) {
        U* c = v.get();
        return ObjectLink{c ? &c->object() : nullptr};
    }
    static bool set(Ref<U>& m, const FieldValue& v) {
        if (v.empty()) { m.reset(); return true; }
        auto l = v.get<ObjectLink>();
        if (!l) return false;
        if (!l->object) { m.reset(); return true; }
        Component* c = detail::findComponent(l->object, [](Component* x) { return dynamic_cast<U*>(x) != nullptr; });
        m.reset(c ? dynamic_cast<U*>(c) : nullptr);
        return c != nullptr;
    }
};

template <class U>
struct FieldCodec<Asset<U>> {
    static constexpr FieldKind kind = FieldKind::Asset;
    static FieldValue get(const Asset<U>& v) { return v.path; }
    static bool set(Asset<U>& m, const FieldValue& v) {
        auto p = v.get<std::string>();
        if (!p) return false;
        m.path = *p;
        m.ptr = p->empty() ? nullptr : std::static_pointer_cast<U>(assets::load(typeid(U), *p));
        return p->empty() || m.ptr != nullptr;
    }
};

template <class E>
struct FieldCodec<std::vector<E>> {
    static constexpr FieldKind kind = FieldKind::Array;
    static FieldValue get(const std::vector<E>& v) {
        FieldArray a;
        a.reserve(v.size());
        for (const E& e : v) a.push_back(FieldCodec<E>::get(e));
        return a;
    }
    static bool set(std::vector<E>& m, const FieldValue& v) {
        auto a = v.get<FieldArray>();
        if (!a) return false;
        bool ok = true;
        m.clear();
        m.resize(a->size());
        for (std::size_t i = 0; i < a->size(); ++i) ok = FieldCodec<E>::set(m[i], (*a)[i]) && ok;
        return ok;
    }
};

namespace detail {
// The parameter list of a callable: a lambda, a function object or a function pointer.
template <class F>
struct CallableArgs : CallableArgs<decltype(&F::operator())> {};
template <class C, class R, class... A>
struct CallableArgs<R (C::*)(A...) const> {
    using Args = std::tuple<A...>;
};
template <class C, class R, class... A>
struct CallableArgs<R (C::*)(A...)> {
    using Args = std::tuple<A...>;
};
template <class R, class... A>
struct CallableArgs<R (*)(A...)> {
    using Args = std::tuple<A...>;
};
}  // namespace detail

template <class T>
class Schema {
public:
    explicit Schema(TypeInfo& info) : info_(info) {}

    template <class M, class Owner>
    Schema& field(std::string name, M Owner::*member) {
        static_assert(std::is_base_of_v<Owner, T>);
        FieldInfo f;
        f.name = std::move(name);
        f.kind = FieldCodec<M>::kind;
        describeKind<M>(f);
        f.get = [member](const Component& c) {
            return FieldCodec<M>::get(static_cast<const T&>(c).*member);
        };
        f.set = [member](Component& c, const FieldValue& v) {
            return FieldCodec<M>::set(static_cast<T&>(c).*member, v);
        };
        f.address = [member](const Component& c) -> const void* { return &(static_cast<const T&>(c).*member); };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // An enum field stored by name.
    template <class E, class Owner>
    Schema& field(std::string name, E Owner::*member, std::initializer_list<std::pair<const char*, E>> names) {
        static_assert(std::is_enum_v<E>);
        FieldInfo f;
        f.name = std::move(name);
        f.kind = FieldKind::Enum;
        for (auto& [n, e] : names) {
            f.enumNames.emplace_back(n);
            f.enumValues.push_back(static_cast<int>(e));
        }
        auto ns = f.enumNames;
        auto vs = f.enumValues;
        f.get = [member, ns, vs](const Component& c) -> FieldValue {
            int e = static_cast<int>(static_cast<const T&>(c).*member);
            for (std::size_t i = 0; i < vs.size(); ++i)
                if (vs[i] == e) return ns[i];
            return e;
        };
        f.set = [member, ns, vs](Component& c, const FieldValue& v) {
            if (auto s = v.get<std::string>()) {
                for (std::size_t i = 0; i < ns.size(); ++i)
                    if (ns[i] == *s) { static_cast<T&>(c).*member = static_cast<E>(vs[i]); return true; }
                return false;
            }
            if (auto i = v.get<int>()) { static_cast<T&>(c).*member = static_cast<E>(*i); return true; }
            return false;
        };
        f.address = [member](const Component& c) -> const void* { return &(static_cast<const T&>(c).*member); };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // A field read and written through accessors (for values kept elsewhere).
    template <class M>
    Schema& property(std::string name, std::function<M(const T&)> getter, std::function<void(T&, const M&)> setter) {
        FieldInfo f;
        f.name = std::move(name);
        f.kind = FieldCodec<M>::kind;
        describeKind<M>(f);
        f.get = [getter](const Component& c) { return FieldCodec<M>::get(getter(static_cast<const T&>(c))); };
        f.set = [setter](Component& c, const FieldValue& v) {
            M m{};
            if (!FieldCodec<M>::set(m, v)) return false;
            setter(static_cast<T&>(c), m);
            return true;
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // Marks the last field as required: an empty reference there is reported.
    Schema& required() {
        if (!info_.fields.empty()) info_.fields.back().required = true;
        return *this;
    }

    template <class Owner>
    Schema& op(std::string name, void (Owner::*method)()) {
        OpInfo o;
        o.name = std::move(name);
        o.arg = ArgKind::None;
        o.call = [method](Component& c, const OpArg&) { (static_cast<T&>(c).*method)(); };
        // A T-typed copy, so that schedule(&T::m, s) finds it byte for byte.
        void (T::*asT)() = method;
        o.methodKey.resize(sizeof(asT));
        std::memcpy(o.methodKey.data(), &asT, sizeof(asT));
        info_.ops.push_back(std::move(o));
        return *this;
    }
    template <class Owner>
    Schema& op(std::string name, void (Owner::*method)(int)) {
        return addOp(std::move(name), ArgKind::Int, [method](Component& c, const OpArg& a) {
            (static_cast<T&>(c).*method)(a.asInt());
        });
    }
    template <class Owner>
    Schema& op(std::string name, void (Owner::*method)(float)) {
        return addOp(std::move(name), ArgKind::Float, [method](Component& c, const OpArg& a) {
            (static_cast<T&>(c).*method)(a.asFloat());
        });
    }
    template <class Owner>
    Schema& op(std::string name, void (Owner::*method)(bool)) {
        return addOp(std::move(name), ArgKind::Bool, [method](Component& c, const OpArg& a) {
            (static_cast<T&>(c).*method)(a.asBool());
        });
    }
    template <class Owner>
    Schema& op(std::string name, void (Owner::*method)(std::string)) {
        return addOp(std::move(name), ArgKind::String, [method](Component& c, const OpArg& a) {
            (static_cast<T&>(c).*method)(a.asString());
        });
    }
    template <class Owner>
    Schema& op(std::string name, void (Owner::*method)(const std::string&)) {
        return addOp(std::move(name), ArgKind::String, [method](Component& c, const OpArg& a) {
            (static_cast<T&>(c).*method)(a.asString());
        });
    }

    // An operation run by a callable instead of a member function: one taking
    // the component (`[](T& c) {...}`), or the component and one argument of
    // int, float, bool or string. Its argument kind comes from the callable's
    // parameter. Such an operation runs by name (bindings, scripts, schedule
    // by name); schedule(&T::m, s) only finds member-function operations.
    //   s.op("showBannerTop", [](AdController& a) { a.showBanner(Slot::Top); });
    template <class F, std::enable_if_t<!std::is_member_function_pointer_v<std::decay_t<F>>, int> = 0>
    Schema& op(std::string name, F fn) {
        using Args = typename detail::CallableArgs<std::decay_t<F>>::Args;
        constexpr std::size_t arity = std::tuple_size_v<Args>;
        static_assert(arity == 1 || arity == 2, "an operation takes the component and at most one argument");
        static_assert(std::is_convertible_v<T&, std::tuple_element_t<0, Args>>,
                      "an operation's first parameter is the component");
        if constexpr (arity == 1) {
            return addOp(std::move(name), ArgKind::None,
                         [fn = std::move(fn)](Component& c, const OpArg&) { fn(static_cast<T&>(c)); });
        } else {
            using A = std::remove_cvref_t<std::tuple_element_t<1, Args>>;
            if constexpr (std::is_same_v<A, int>) {
                return addOp(std::move(name), ArgKind::Int,
                             [fn = std::move(fn)](Component& c, const OpArg& a) { fn(static_cast<T&>(c), a.asInt()); });
            } else if constexpr (std::is_same_v<A, float>) {
                return addOp(std::move(name), ArgKind::Float, [fn = std::move(fn)](Component& c, const OpArg& a) {
                    fn(static_cast<T&>(c), a.asFloat());
                });
            } else if constexpr (std::is_same_v<A, bool>) {
                return addOp(std::move(name), ArgKind::Bool, [fn = std::move(fn)](Component& c, const OpArg& a) {
                    fn(static_cast<T&>(c), a.asBool());
                });
            } else {
                static_assert(std::is_same_v<A, std::string>, "an operation argument is an int, float, bool or string");
                return addOp(std::move(name), ArgKind::String, [fn = std::move(fn)](Component& c, const OpArg& a) {
                    fn(static_cast<T&>(c), a.asString());
                });
            }
        }
    }

    // Takes over the fields and operations of a registered base type.
    template <class Base>
    Schema& inherit();

private:
    template <class M>
    static void describeKind(FieldInfo& f) {
        if constexpr (detail::IsVector<M>::value) {
            using E = typename M::value_type;
            f.elementKind = FieldCodec<E>::kind;
            describeTarget<E>(f);
        } else {
            describeTarget<M>(f);
        }
    }
    template <class M>
    static void describeTarget(FieldInfo& f) {
        if constexpr (detail::IsRef<M>::value) {
            f.refType = detail::typeNameOf(typeid(typename detail::IsRef<M>::Target));
        } else if constexpr (detail::IsAsset<M>::value) {
            f.refType = assets::typeName(typeid(typename detail::IsAsset<M>::Target));
        }
    }
    Schema& addOp(std::string name, ArgKind kind, std::function<void(Component&, const OpArg&)> call) {
        OpInfo o;
        o.name = std::move(name);
        o.arg = kind;
        o.call = std::move(call);
        info_.ops.push_back(std::move(o));
        return *this;
    }

    TypeInfo& info_;
};

class Registry {
public:
    static Registry& global();

    // Registers T under `name` and runs T::describe when it has one. Adding a
    // name twice keeps the first (and logs).
    template <class T>
    const TypeInfo& add(std::string name) {
        static_assert(std::is_base_of_v<Component, T>);
        auto info = std::make_unique<TypeInfo>();
        info->name = std::move(name);
        info->type = typeid(T);
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
            info->create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
        }
        if constexpr (requires(Schema<T>& s) { T::describe(s); }) {
            Schema<T> schema(*info);
            T::describe(schema);
        }
        return insert(std::move(info));
    }

    const TypeInfo* find(std::string_view name) const;
    const TypeInfo* find(std::type_index type) const;
    // The registered info of T, or a bare one made on first use (for types
    // that are only ever added from code, such as test behaviours).
    template <class T>
    const TypeInfo& of() {
        if (const TypeInfo* t = find(typeid(T))) return *t;
        return add<T>(detail::typeNameOf(typeid(T)));
    }

    // "Type.op" -> the type and the operation.
    std::pair<const TypeInfo*, const OpInfo*> findOp(std::string_view qualified) const;

    std::vector<const TypeInfo*> types() const;

private:
    const TypeInfo& insert(std::unique_ptr<TypeInfo> info);

    std::vector<std::unique_ptr<TypeInfo>> types_;
    std::unordered_map<std::string, const TypeInfo*> byName_;
    std::unordered_map<std::type_index, const TypeInfo*> byType_;
};

template <class T>
template <class Base>
Schema<T>& Schema<T>::inherit() {
    static_assert(std::is_base_of_v<Base, T>);
    const TypeInfo& base = Registry::global().of<Base>();
    for (const FieldInfo& f : base.fields) info_.fields.push_back(f);
    for (const OpInfo& o : base.ops) info_.ops.push_back(o);
    return *this;
}

// -- templates of SceneObject that need the registry ------------------------------
template <class T>
T* SceneObject::addComponent() {
    const TypeInfo& type = Registry::global().of<T>();
    auto c = std::make_unique<T>();
    T* raw = c.get();
    raw->attachTo(*this, type);
    attach(std::move(c));
    return raw;
}

}  // namespace glb
