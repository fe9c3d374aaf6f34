/*
 * Walks a JSON value depth first with its own stack and stops at the first array or object nested
 * too deep. The stack's size is the current depth, and its entries are the trail from which the
 * JSON pointer is built.
 */
#include "engine/JsonLimits.h"

#include "engine/Log.h"

#include <vector>

namespace ts {

namespace {

// Escapes a key for a JSON pointer, so "a/b~c" becomes "a~1b~0c". Long keys are cut first to keep
// messages short.
std::string Escaped(const std::string& key) {
    std::string out;
    for (char c : Log::Cut(key, 60)) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

} // namespace

std::string FindTooDeep(const Json& j, size_t maxDepth) {
    // An explicit stack of the open arrays and objects along the current path: the value may
    // be deeper than the thread's stack could follow.
    struct Open {
        const Json* value;
        Json::const_iterator next;
    };
    if (!j.is_structured())
        return {};
    std::vector<Open> path{{&j, j.begin()}};
    while (!path.empty()) {
        Open& top = path.back();
        if (top.next == top.value->end()) {
            path.pop_back();
            continue;
        }
        // Advances before descending, so the walk resumes at the next sibling. The push below may
        // move the stack's storage, so `top` must not be used after it.
        const Json::const_iterator child = top.next++;
        if (!child->is_structured())
            continue;
        path.push_back({&*child, child->begin()});
        if (path.size() <= maxDepth)
            continue;
        std::string pointer;
        for (size_t i = 0; i + 1 < path.size(); ++i) {
            const Open& o = path[i];
            // `next` is already past the child entered, so one step back finds it. With a limit of
            // 1, {"a": [1]} gives "/a".
            const Json::const_iterator at = std::prev(o.next);
            pointer +=
                "/" + (o.value->is_array() ? std::to_string(std::distance(o.value->begin(), at))
                                           : Escaped(at.key()));
        }
        return pointer;
    }
    return {};
}

} // namespace ts
