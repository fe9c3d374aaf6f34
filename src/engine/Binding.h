#pragma once
// A button binding: an operation of a component on an object, with an optional argument.
// In scene files: {"object": "Canvas", "component": "AllGUI", "operation": "PressedPause",
// "argument": 3}. The loader checks the object, the component type, the operation and the
// argument's kind.

#include "engine/FieldCodec.h"
#include "engine/Ref.h"
#include "engine/Value.h"

#include <string>

namespace ts {

class Object;

struct Binding {
    Ref<Object> object;
    std::string component;
    std::string operation;
    Value argument;

    // Calls the operation as a button would. A target that is gone, or lacks the component,
    // is skipped with a log line.
    void invoke() const;
};

// Calls `operation` of the first component of type `component` on `object`, converting
// `argument` to the operation's kind. Returns an error text, empty on success.
std::string InvokeOperation(Object& object, const std::string& component,
                            const std::string& operation, const Value& argument);

// Reads a message argument from JSON (null, bool, whole number, number or string); false for
// other values, a whole number an int cannot hold and a number a float cannot hold.
bool ValueFromJson(const Json& j, Value& out);
Json ValueToJson(const Value& v);

template <>
struct FieldCodec<Binding> {
    static std::string read(const Json& j, Binding& v, LoadContext& ctx);
    static Json write(const Binding& v);
};

} // namespace ts
