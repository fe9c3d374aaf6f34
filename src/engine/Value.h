#pragma once
// The one optional argument of a named message or a button binding.

#include <string>
#include <variant>

namespace ts {

using Value = std::variant<std::monostate, bool, int, float, std::string>;

// What an operation takes: nothing, or one value of a kind.
enum class ArgKind { None, Bool, Int, Float, String };

const char* ArgKindName(ArgKind kind);

// Converts `value` to the kind an operation takes (an int is accepted where a float is
// expected). Returns false when it cannot.
bool ConvertArg(const Value& value, ArgKind kind, Value& out);

std::string ValueToString(const Value& value);

} // namespace ts
