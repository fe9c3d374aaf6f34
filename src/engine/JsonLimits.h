#pragma once
// Limits on JSON read from files and scripts, checked before anything copies or walks the
// value recursively, so that hostile data ends in an error message instead of a crash.

#include "engine/FieldCodec.h"

#include <cstddef>
#include <string>

namespace ts {

// Arrays and objects nested inside one another, the outermost counting as 1.
constexpr size_t kMaxJsonDepth = 100;

// The JSON pointer ("/objects/0/children/0") of the first array or object nested deeper than
// `maxDepth` levels, or empty when there is none (a too-deep value is never the whole
// document, so its pointer is never empty).
std::string FindTooDeep(const Json& j, size_t maxDepth = kMaxJsonDepth);

} // namespace ts
