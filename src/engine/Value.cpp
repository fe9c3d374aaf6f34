/*
 * Names, converts and prints the single optional argument of an operation. ConvertArg() is strict:
 * apart from int to float, a value has to hold the wanted kind already, and a refusal leaves `out`
 * untouched.
 */
#include "engine/Value.h"

#include <sstream>

namespace ts {

const char* ArgKindName(ArgKind kind) {
    switch (kind) {
    case ArgKind::None:
        return "no argument";
    case ArgKind::Bool:
        return "a boolean";
    case ArgKind::Int:
        return "an integer";
    case ArgKind::Float:
        return "a number";
    case ArgKind::String:
        return "a string";
    }
    // Reached only by a value outside the enumeration.
    return "?";
}

bool ConvertArg(const Value& value, ArgKind kind, Value& out) {
    switch (kind) {
    case ArgKind::None:
        // An operation without an argument accepts any value and drops it.
        out = std::monostate{};
        return true;
    case ArgKind::Bool:
        if (auto b = std::get_if<bool>(&value)) {
            out = *b;
            return true;
        }
        return false;
    case ArgKind::Int:
        if (auto i = std::get_if<int>(&value)) {
            out = *i;
            return true;
        }
        return false;
    case ArgKind::Float:
        if (auto f = std::get_if<float>(&value)) {
            out = *f;
            return true;
        }
        // An int 3 becomes 3.0f. The reverse is refused: a float 3.0f does not pass as an Int, and
        // a bool passes for neither.
        if (auto i = std::get_if<int>(&value)) {
            out = static_cast<float>(*i);
            return true;
        }
        return false;
    case ArgKind::String:
        if (auto s = std::get_if<std::string>(&value)) {
            out = *s;
            return true;
        }
        return false;
    }
    return false;
}

std::string ValueToString(const Value& value) {
    std::ostringstream os;
    std::visit(
        [&](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            // The empty alternative cannot be streamed, and a bool would print as 1 or 0, so both
            // get words of their own.
            if constexpr (std::is_same_v<V, std::monostate>)
                os << "none";
            else if constexpr (std::is_same_v<V, bool>)
                os << (v ? "true" : "false");
            else
                os << v;
        },
        value);
    return os.str();
}

} // namespace ts
