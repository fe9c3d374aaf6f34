#pragma once
// How field values are read from scene files and written to the state dump.
// FieldCodec<T>::read returns an error text ("expected a number"), empty on success;
// the scene loader adds the file and the JSON location.

#include "engine/Math.h"
#include "engine/Ref.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace ts {

using Json = nlohmann::ordered_json;

class Component;
class Engine;
class Object;
class Scene;

// State of one scene or template load; references are resolved once the whole tree exists.
struct LoadContext {
    Engine* engine = nullptr;
    Scene* scene = nullptr;
    std::string file;     // the file being read, for error messages
    std::string location; // JSON pointer of the value being read
    // The object whose subtree relative paths are tried first (a template's copy), or nullptr.
    Object* instanceRoot = nullptr;
    // The name the copy's root has in its template: the template's own paths start with it,
    // also when the scene places the copy under another name.
    std::string instanceName;
    // The next object built becomes `instanceRoot` (the root of a template's copy).
    bool nextObjectIsInstanceRoot = false;
    // The field being read (its address), so that a later value for it (a placed template's
    // override) drops the references the earlier value left to resolve.
    const void* field = nullptr;
    struct Deferred {
        std::string file;
        std::string location;
        Object* instanceRoot = nullptr;
        std::string instanceName;
        const void* field = nullptr;
        std::function<std::string()> resolve; // returns an error text, empty on success
    };
    std::vector<Deferred> deferred;

    // Defers `resolve` to the end of the load, remembering where the value was.
    void defer(std::function<std::string()> resolve) {
        deferred.push_back({file, location, instanceRoot, instanceName, field, std::move(resolve)});
    }
    // Starts reading a new value into `target`: what an earlier value deferred for it is void.
    void beginField(const void* target) {
        std::erase_if(deferred, [target](const Deferred& d) { return d.field == target; });
        field = target;
    }
    // The object at `path`: inside the copy being built first, then from the scene root.
    Object* findObject(const std::string& path) const;
};

template <class T, class Enable = void>
struct FieldCodec;

template <>
struct FieldCodec<bool> {
    static std::string read(const Json& j, bool& v, LoadContext&) {
        if (!j.is_boolean())
            return "expected true or false";
        v = j.get<bool>();
        return {};
    }
    static Json write(bool v) { return v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static std::string read(const Json& j, T& v, LoadContext&) {
        const bool fits = j.is_number_unsigned()  ? std::in_range<T>(j.get<uint64_t>())
                          : j.is_number_integer() ? std::in_range<T>(j.get<int64_t>())
                                                  : false;
        if (!fits)
            return "expected a whole number from " + std::to_string(std::numeric_limits<T>::min()) +
                   " to " + std::to_string(std::numeric_limits<T>::max());
        v = j.get<T>();
        return {};
    }
    static Json write(T v) { return v; }
};

// An enumeration read from files runs from 0 to its last value, which a function
// `EnumLast(T)` declared next to the enumeration returns (found by argument-dependent lookup):
//   enum class FillOrigin { Start = 0, End = 1 };
//   constexpr FillOrigin EnumLast(FillOrigin) { return FillOrigin::End; }
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    static std::string read(const Json& j, T& v, LoadContext&) {
        constexpr int64_t last = static_cast<int64_t>(EnumLast(T{}));
        const bool fits = j.is_number_unsigned() ? j.get<uint64_t>() <= uint64_t(last)
                          : j.is_number_integer()
                              ? j.get<int64_t>() >= 0 && j.get<int64_t>() <= last
                              : false;
        if (!fits)
            return "expected a whole number from 0 to " + std::to_string(last);
        v = static_cast<T>(j.get<int>());
        return {};
    }
    static Json write(T v) { return static_cast<int>(v); }
};

// A number a float holds without turning into infinity; `limit` bounds its size.
inline bool IsFiniteFloat(const Json& j, double limit = std::numeric_limits<float>::max()) {
    return j.is_number() && std::abs(j.get<double>()) <= limit;
}

template <>
struct FieldCodec<float> {
    static std::string read(const Json& j, float& v, LoadContext&) {
        if (!IsFiniteFloat(j))
            return "expected a number a float holds (finite, at most 3.4e38 in size)";
        v = j.get<float>();
        return {};
    }
    static Json write(float v) { return v; }
};

template <>
struct FieldCodec<std::string> {
    static std::string read(const Json& j, std::string& v, LoadContext&) {
        if (!j.is_string())
            return "expected a string";
        v = j.get<std::string>();
        return {};
    }
    static Json write(const std::string& v) { return v; }
};

// Reads N numbers, each at most `limit` in size (a float's range by default).
template <int N>
std::string ReadFloats(const Json& j, float* out,
                       double limit = std::numeric_limits<float>::max()) {
    // Appended piece by piece: GCC 12 warns falsely on chains of string temporaries.
    std::string expected = "expected an array of ";
    expected.append(std::to_string(N)).append(" numbers, each ");
    if (limit < std::numeric_limits<float>::max())
        expected.append("from -")
            .append(Json(limit).dump())
            .append(" to ")
            .append(Json(limit).dump());
    else
        expected.append("finite");
    if (!j.is_array() || j.size() != N)
        return expected;
    for (int i = 0; i < N; ++i) {
        if (!IsFiniteFloat(j[i], limit))
            return expected;
        out[i] = j[i].get<float>();
    }
    return {};
}

template <>
struct FieldCodec<Vec2> {
    static std::string read(const Json& j, Vec2& v, LoadContext&) { return ReadFloats<2>(j, &v.x); }
    static Json write(const Vec2& v) { return Json::array({v.x, v.y}); }
};

template <>
struct FieldCodec<Vec3> {
    static std::string read(const Json& j, Vec3& v, LoadContext&) { return ReadFloats<3>(j, &v.x); }
    static Json write(const Vec3& v) { return Json::array({v.x, v.y, v.z}); }
};

template <>
struct FieldCodec<Vec4> {
    static std::string read(const Json& j, Vec4& v, LoadContext&) { return ReadFloats<4>(j, &v.x); }
    static Json write(const Vec4& v) { return Json::array({v.x, v.y, v.z, v.w}); }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static std::string read(const Json& j, std::vector<T>& v, LoadContext& ctx) {
        if (!j.is_array())
            return "expected an array";
        v.clear();
        v.resize(j.size());
        const std::string base = ctx.location;
        for (size_t i = 0; i < j.size(); ++i) {
            ctx.location = base + "/" + std::to_string(i);
            std::string err = FieldCodec<T>::read(j[i], v[i], ctx);
            if (!err.empty())
                return err;
        }
        ctx.location = base;
        return {};
    }
    static Json write(const std::vector<T>& v) {
        Json a = Json::array();
        for (const T& e : v)
            a.push_back(FieldCodec<T>::write(e));
        return a;
    }
};

// Path of an object for the dump; defined with the scene.
std::string ObjectPathOf(const Object* object);
Object* ObjectOfComponent(const Component* component);
// The first component of `o` for which `matches` holds, or nullptr.
Component* FindComponentOn(Object* o, bool (*matches)(const Component&));
// The first component of type U on `o`.
template <class U>
U* GetComponentOf(Object* o) {
    return static_cast<U*>(FindComponentOn(
        o, [](const Component& c) { return dynamic_cast<const U*>(&c) != nullptr; }));
}

// A reference to an object, written as its path ("Player/weapon/Bullet") or null.
template <>
struct FieldCodec<Ref<Object>> {
    static std::string read(const Json& j, Ref<Object>& v, LoadContext& ctx);
    static Json write(const Ref<Object>& v);
};

// A reference to a component, written as the path of the object carrying it.
template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static std::string read(const Json& j, Ref<T>& v, LoadContext& ctx) {
        if (j.is_null()) {
            v.reset();
            return {};
        }
        if (!j.is_string())
            return "expected an object path or null";
        const std::string path = j.get<std::string>();
        ctx.defer([&v, path, &ctx]() -> std::string {
            Object* o = ctx.findObject(path);
            if (!o)
                return "no object at path '" + path + "'";
            T* c = GetComponentOf<T>(o);
            if (!c)
                return "object '" + path + "' has no component of the expected type";
            v = Ref<T>(c);
            return {};
        });
        return {};
    }
    static Json write(const Ref<T>& v) {
        if (!v)
            return nullptr;
        return ObjectPathOf(ObjectOfComponent(v.get()));
    }
};

} // namespace ts
