/*
 * Connects buttons to component operations that are named in data. Reading a binding checks its
 * names and argument at once against the type registry, but leaves finding the target object to a
 * deferred step. Invoking it looks up the component and operation by name again and converts the
 * argument before the call.
 */
#include "engine/Binding.h"

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/TypeRegistry.h"

#include <cmath>
#include <limits>
#include <utility>

namespace ts {

// Leaves out unchanged when it returns false. The whole-number test must come before the general
// number test, which accepts whole numbers too and would turn 3 into a float.
bool ValueFromJson(const Json& j, Value& out) {
    if (j.is_null()) {
        out = std::monostate{};
    } else if (j.is_boolean()) {
        out = j.get<bool>();
    } else if (j.is_number_integer()) {
        // A whole number an int cannot hold is refused, never wrapped.
        const bool fits = j.is_number_unsigned() ? std::in_range<int>(j.get<uint64_t>())
                                                 : std::in_range<int>(j.get<int64_t>());
        // Unsigned values are range-checked as uint64_t: 18446744073709551615 read as int64_t
        // would become -1 and pass.
        if (!fits)
            return false;
        out = j.get<int>();
    } else if (j.is_number()) {
        // Written as a negated <= so that NaN, which fails every comparison, is refused along with
        // values such as 1e39.
        if (!(std::abs(j.get<double>()) <= std::numeric_limits<float>::max()))
            return false;
        out = j.get<float>();
    } else if (j.is_string()) {
        out = j.get<std::string>();
    } else {
        return false;
    }
    return true;
}

Json ValueToJson(const Value& v) {
    return std::visit(
        [](const auto& x) -> Json {
            using V = std::decay_t<decltype(x)>;
            // The empty value has no JSON conversion of its own, so it is mapped to null by hand.
            if constexpr (std::is_same_v<V, std::monostate>)
                return nullptr;
            else
                return x;
        },
        v);
}

// Every check comes before the call, so a returned error means the operation did not run.
std::string InvokeOperation(Object& object, const std::string& component,
                            const std::string& operation, const Value& argument) {
    Component* c = object.getComponent(component);
    if (!c)
        return "object '" + object.path() + "' has no component " + component;
    const OperationInfo* op = c->type().operation(operation);
    if (!op)
        return component + " has no operation '" + operation + "'";
    Value converted;
    if (!ConvertArg(argument, op->argument, converted))
        return component + "." + operation + " needs " + ArgKindName(op->argument) + ", got " +
               ValueToString(argument);
    op->invoke(*c, converted);
    return {};
}

void Binding::invoke() const {
    Object* target = object.get();
    if (!target) {
        Log::Warning("button binding " + component + "." + operation +
                     " skipped: its object is gone");
        return;
    }
    const std::string error = InvokeOperation(*target, component, operation, argument);
    if (!error.empty())
        Log::Error("button binding skipped: " + error);
}

std::string FieldCodec<Binding>::read(const Json& j, Binding& v, LoadContext& ctx) {
    if (!j.is_object())
        return "expected a binding {\"object\", \"component\", \"operation\", \"argument\"}";
    // Unknown keys are refused first, so a misspelt "argument" is reported rather than dropped.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "object" && it.key() != "component" && it.key() != "operation" &&
            it.key() != "argument")
            return "unknown key '" + it.key() + "' of a binding";
    if (!j.contains("object") || !j["object"].is_string())
        return "a binding needs \"object\": the path of the target object";
    if (!j.contains("component") || !j["component"].is_string())
        return "a binding needs \"component\": a component type";
    if (!j.contains("operation") || !j["operation"].is_string())
        return "a binding needs \"operation\": an operation name";
    // Stored before the names are checked, so v may be partly filled when an error is returned.
    v.component = j["component"].get<std::string>();
    v.operation = j["operation"].get<std::string>();
    const ComponentType* type = ComponentRegistry::Get().find(v.component);
    if (!type)
        return "unknown component type '" + Log::Cut(v.component) + "'";
    const OperationInfo* op = type->operation(v.operation);
    if (!op)
        return v.component + " has no operation '" + Log::Cut(v.operation) + "'";
    v.argument = std::monostate{};
    if (j.contains("argument") && !ValueFromJson(j["argument"], v.argument))
        return "a binding's argument must be null, a boolean, a finite number (whole numbers from "
               "-2147483648 to 2147483647) or a string";
    Value converted;
    if (!ConvertArg(v.argument, op->argument, converted))
        return v.component + "." + v.operation + " needs " + ArgKindName(op->argument);
    // Keeps the converted value, so the binding already holds the kind its operation takes.
    v.argument = converted;
    const std::string path = j["object"].get<std::string>();
    const std::string component = v.component;
    // The step holds v and ctx by reference, so both must stay alive and in place until it runs; a
    // Binding in a vector must not be moved by growth. The path and component name are locals and
    // are therefore copied.
    ctx.defer([&v, path, component, &ctx]() -> std::string {
        Object* o = ctx.findObject(path);
        if (!o)
            return "no object at path '" + path + "'";
        // The earlier check only proved that the type exists; this one proves that the target
        // object carries it.
        if (!o->getComponent(component))
            return "object '" + path + "' has no component " + component;
        v.object = Ref<Object>(o);
        return {};
    });
    return {};
}

Json FieldCodec<Binding>::write(const Binding& v) {
    Json j = Json::object();
    // An unset or vanished target is written as null, since there is no object to ask for a path.
    j["object"] = v.object ? Json(v.object->path()) : Json(nullptr);
    j["component"] = v.component;
    j["operation"] = v.operation;
    j["argument"] = ValueToJson(v.argument);
    return j;
}

} // namespace ts
