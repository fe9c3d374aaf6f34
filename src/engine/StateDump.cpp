/*
 * Builds one JSON snapshot of a running engine and writes it to a file. DumpState() walks the
 * engine's clock, settings, scene objects, preferences and log, and asks RecordDumpers for the
 * state that lives outside the scene. Component fields need no code here: each registered field
 * brings its own writer.
 */
#include "engine/StateDump.h"

#include "engine/Engine.h"
#include "engine/Layers.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/TypeRegistry.h"

#include <fstream>

namespace ts {

RecordDumpers& RecordDumpers::Get() {
    // Built on first use, so a static RecordDumperRegistrar in another source file can add to it
    // before main() in whatever order the files are initialised.
    static RecordDumpers dumpers;
    return dumpers;
}

void RecordDumpers::add(const std::string& name, Dumper dumper) {
    dumpers_.emplace_back(name, std::move(dumper));
}

Json RecordDumpers::dumpAll() const {
    Json out = Json::object();
    // The callbacks run now, not at registration, so they report the state at the time of the
    // dump. Two entries with the same name leave only the later one.
    for (const auto& [name, dumper] : dumpers_)
        out[name] = dumper();
    return out;
}

namespace {

Json DumpComponent(const Component& c) {
    Json j = Json::object();
    j["type"] = c.type().name;
    j["enabled"] = c.enabled();
    // Fields share one JSON object with "type" and "enabled"; a field registered under either name
    // would replace that entry.
    for (const FieldInfo& f : c.type().fields)
        j[f.name] = f.write(c);
    return j;
}

Json DumpObject(const Object& o) {
    Json j = Json::object();
    j["path"] = o.path();
    j["name"] = o.name();
    j["tag"] = o.tag();
    j["layer"] = LayerName(o.layer());
    j["active"] = o.activeSelf();
    j["activeInHierarchy"] = o.activeInHierarchy();
    j["position"] = FieldCodec<Vec3>::write(o.position());
    j["euler"] = FieldCodec<Vec3>::write(o.eulerAngles());
    Json comps = Json::array();
    for (const auto& c : o.components())
        comps.push_back(DumpComponent(*c));
    j["components"] = comps;
    return j;
}

} // namespace

Json DumpState(Engine& engine) {
    Json j = Json::object();
    j["scene"] = engine.sceneName();
    j["time"] = engine.time().time;
    j["unscaledTime"] = engine.time().unscaledTime;
    j["frames"] = engine.time().frameCount;
    j["timeScale"] = engine.time().timeScale;
    j["seed"] = engine.config().seed;
    const ScreenInsets& safe = engine.safeInsets();
    j["safeArea"] = {safe.left, safe.top, safe.right, safe.bottom};
    Json settings = Json::object();
    for (const auto& [key, value] : engine.settings().values())
        settings[key] = value;
    j["settings"] = settings;
    Json objects = Json::array();
    // Without a scene, "objects" is still written, as an empty array.
    if (Scene* s = engine.scene())
        for (Object* o : s->allObjects())
            objects.push_back(DumpObject(*o));
    j["objects"] = objects;
    j["records"] = RecordDumpers::Get().dumpAll();
    Json prefs = Json::object();
    for (const Prefs::Entry& e : engine.prefs().entries())
        prefs[e.key] = e.isInt ? Json(e.intValue) : Json(e.stringValue);
    j["prefs"] = prefs;
    Json log = Json::array();
    for (const LogLine& l : Log::Lines())
        log.push_back(Json{{"level", Log::LevelName(l.level)}, {"text", l.text}});
    j["log"] = log;
    return j;
}

std::string WriteStateDump(const Json& dump, const std::string& path) {
    std::ofstream out(path);
    if (!out)
        return path + ": cannot write the state dump";
    out << dump.dump(2) << "\n";
    // The stream is tested again because a write can fail after the file has opened.
    return out ? std::string() : path + ": cannot write the state dump";
}

} // namespace ts
