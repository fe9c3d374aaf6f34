#pragma once
// The table of component types: how to create each one, its fields (read from scene files,
// written to the state dump), its operations (bound to buttons, called by input scripts)
// and the named messages it answers. Every component registers once, next to its class:
//
//   TS_COMPONENT(SoldierDestroyer) {                     // enemies/SoldierDestroyer.cpp
//       t.field("health", &SoldierDestroyer::health);
//       t.field("deathTemplates", &SoldierDestroyer::deathTemplates);
//       t.message("SetDamage", &SoldierDestroyer::SetDamage);
//   }
//
// Run-time state is registered apart, dumped but never read from a scene file, as in
// player/WeaponLauncher.cpp:
//
//       t.state("lastFireTime", &WeaponLauncher::lastFireTime);
//
// and operations, which buttons and input scripts call, as in player/PlayerControl.cpp and
// flow/AllGUI.cpp (a small callable where many names forward to one method):
//
//       t.operation("MissionFail", &PlayerControl::MissionFail);
//       t.operation("level3", [](AllGUI& g) { g.showMapPanel(3); });
//
// The registry is filled before main() and read-only afterwards.

#include "engine/Component.h"
#include "engine/FieldCodec.h"
#include "engine/Value.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

namespace ts {

class Sequence;

struct FieldInfo {
    std::string name;
    // Reads the field from JSON; returns an error text, empty on success. Empty for run-time
    // state, which scene files may not set.
    std::function<std::string(Component&, const Json&, LoadContext&)> read;
    std::function<Json(const Component&)> write;
};

struct OperationInfo {
    std::string name;
    ArgKind argument = ArgKind::None;
    bool answersMessage = false; // delivered by sendMessage
    std::function<void(Component&, const Value&)> invoke;
};

class ComponentType {
public:
    std::string name;
    uint32_t index = 0; // dense, in registration order: the slot of the scene's type index
    uint32_t hooks = 0;
    std::function<std::unique_ptr<Component>()> create;
    std::function<bool(const Component&)>
        isInstance; // the component is this type or derives from it
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;

    const FieldInfo* field(const std::string& fieldName) const;
    const OperationInfo* operation(const std::string& operationName) const;
    // Indices of every registered type that `instance` (a component of this type) is: its own
    // and those of its registered bases. Worked out on the first call.
    const std::vector<uint32_t>& kinds(const Component& instance) const;

private:
    mutable std::once_flag kindsOnce_;
    mutable std::vector<uint32_t> kinds_;
};

class ComponentRegistry {
public:
    static ComponentRegistry& Get();

    // The type registered under `name`, or nullptr.
    const ComponentType* find(const std::string& name) const;
    // The type registered for the C++ class T, or nullptr when T is not registered.
    template <class T>
    const ComponentType* findType() const {
        auto it = byType_.find(std::type_index(typeid(T)));
        return it == byType_.end() ? nullptr : it->second;
    }
    template <class T>
    const ComponentType& typeOf() const {
        auto it = byType_.find(std::type_index(typeid(T)));
        if (it == byType_.end())
            throw std::logic_error(std::string("component type not registered: ") +
                                   typeid(T).name());
        return *it->second;
    }
    ComponentType& add(std::type_index cppType, const std::string& name);
    std::vector<const ComponentType*> all() const;
    // Every type by its `index`.
    const std::vector<const ComponentType*>& byIndex() const { return byIndex_; }

private:
    std::vector<const ComponentType*> byIndex_;
    std::map<std::string, std::unique_ptr<ComponentType>> byName_;
    std::map<std::type_index, ComponentType*> byType_;
};

template <class A>
constexpr ArgKind ArgKindOf() {
    using D = std::decay_t<A>;
    if constexpr (std::is_same_v<D, bool>)
        return ArgKind::Bool;
    else if constexpr (std::is_same_v<D, int>)
        return ArgKind::Int;
    else if constexpr (std::is_same_v<D, float>)
        return ArgKind::Float;
    else if constexpr (std::is_same_v<D, std::string>)
        return ArgKind::String;
    else
        static_assert(sizeof(A) == 0,
                      "operations take no argument or one bool, int, float or string");
}

// Runs what an operation returned: a timed sequence is started on the component.
void StartReturnedSequence(Component& owner, Sequence&& sequence);

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(ComponentType& type) : type_(type) {}

    // A field read from scene files and written to the dump, under its code name.
    template <class C, class M>
    TypeBuilder& field(const char* name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        FieldInfo f;
        f.name = name;
        f.read = [member](Component& c, const Json& j, LoadContext& ctx) {
            M& target = static_cast<T&>(c).*member;
            ctx.beginField(&target);
            std::string error = FieldCodec<M>::read(j, target, ctx);
            ctx.field = nullptr;
            return error;
        };
        f.write = [member](const Component& c) {
            return FieldCodec<M>::write(static_cast<const T&>(c).*member);
        };
        type_.fields.push_back(std::move(f));
        return *this;
    }

    // Run-time state: written to the dump under its code name, refused in scene files.
    template <class C, class M>
    TypeBuilder& state(const char* name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        FieldInfo f;
        f.name = name;
        f.write = [member](const Component& c) {
            return FieldCodec<M>::write(static_cast<const T&>(c).*member);
        };
        type_.fields.push_back(std::move(f));
        return *this;
    }

    // An operation that buttons, scene events and input scripts may call.
    template <class C, class R>
    TypeBuilder& operation(const char* name, R (C::*fn)()) {
        return add(name, ArgKind::None, false, [fn](Component& c, const Value&) {
            run(c, [&] { return (static_cast<T&>(c).*fn)(); });
        });
    }
    template <class C, class R, class A>
    TypeBuilder& operation(const char* name, R (C::*fn)(A)) {
        return addWithArg<A>(name, false, fn);
    }
    // An operation written as a small callable on the component, for names that only forward
    // to a method with a fixed argument: t.operation("level3", [](AllGUI& g) { g.showMapPanel(3);
    // }).
    template <class F>
    requires(!std::is_member_function_pointer_v<F> &&
             std::is_invocable_v<F, T&>) TypeBuilder& operation(const char* name, F fn) {
        return add(name, ArgKind::None, false, [fn](Component& c, const Value&) {
            run(c, [&] { return fn(static_cast<T&>(c)); });
        });
    }

    // An operation that also answers the named message of the same name.
    template <class C, class R>
    TypeBuilder& message(const char* name, R (C::*fn)()) {
        return add(name, ArgKind::None, true, [fn](Component& c, const Value&) {
            run(c, [&] { return (static_cast<T&>(c).*fn)(); });
        });
    }
    template <class C, class R, class A>
    TypeBuilder& message(const char* name, R (C::*fn)(A)) {
        return addWithArg<A>(name, true, fn);
    }

private:
    using Invoke = std::function<void(Component&, const Value&)>;

    template <class F>
    static void run(Component& c, F&& call) {
        using R = decltype(call());
        if constexpr (std::is_same_v<R, Sequence>)
            StartReturnedSequence(c, call());
        else
            call(); // other results (an index, a new object) go to C++ callers only
    }

    template <class A, class C, class R>
    TypeBuilder& addWithArg(const char* name, bool message, R (C::*fn)(A)) {
        using D = std::decay_t<A>;
        return add(name, ArgKindOf<A>(), message, [fn](Component& c, const Value& v) {
            run(c, [&] { return (static_cast<T&>(c).*fn)(std::get<D>(v)); });
        });
    }

    TypeBuilder& add(const char* name, ArgKind arg, bool message, Invoke invoke) {
        OperationInfo op;
        op.name = name;
        op.argument = arg;
        op.answersMessage = message;
        op.invoke = std::move(invoke);
        type_.operations.push_back(std::move(op));
        return *this;
    }

    ComponentType& type_;
};

template <class T>
uint32_t HooksOf() {
    uint32_t h = 0;
    // A class that does not override a hook names the base's member, whose type says Component.
    if constexpr (!std::is_same_v<decltype(&T::update), void (Component::*)()>)
        h |= hook::kUpdate;
    if constexpr (!std::is_same_v<decltype(&T::fixedUpdate), void (Component::*)()>)
        h |= hook::kFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::onGUI), void (Component::*)()>)
        h |= hook::kGui;
    return h;
}

template <class T>
struct Registrar {
    Registrar(const char* name, void (*describe)(TypeBuilder<T>&)) {
        ComponentType& type = ComponentRegistry::Get().add(std::type_index(typeid(T)), name);
        type.hooks = HooksOf<T>();
        if constexpr (!std::is_abstract_v<T>)
            type.create = [] { return std::make_unique<T>(); };
        type.isInstance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
        TypeBuilder<T> builder(type);
        describe(builder);
    }
};

} // namespace ts

// Registers a component class; the braces that follow describe its fields and operations
// through `t`.
#define TS_COMPONENT(Class)                                                                        \
    static void TsDescribe_##Class(::ts::TypeBuilder<Class>& t);                                   \
    static const ::ts::Registrar<Class> tsRegistrar_##Class(#Class, &TsDescribe_##Class);          \
    static void TsDescribe_##Class([[maybe_unused]] ::ts::TypeBuilder<Class>& t)
