#pragma once
// The state dump of a run: the scene, the clock, every object with every component's
// registered fields, the process-wide records, the preference store and the log.

#include "engine/FieldCodec.h"

#include <functional>
#include <string>

namespace ts {

class Engine;

// Process-wide records add themselves to the dump under a name ("GlobalEngine").
class RecordDumpers {
public:
    using Dumper = std::function<Json()>;
    static RecordDumpers& Get();
    void add(const std::string& name, Dumper dumper);
    Json dumpAll() const;

private:
    std::vector<std::pair<std::string, Dumper>> dumpers_;
};

struct RecordDumperRegistrar {
    RecordDumperRegistrar(const char* name, RecordDumpers::Dumper dumper) {
        RecordDumpers::Get().add(name, std::move(dumper));
    }
};

// The whole dump as JSON.
Json DumpState(Engine& engine);
// Writes a dump (DumpState's, perhaps with sections of the caller's own) to a file; returns an
// error text, empty on success.
std::string WriteStateDump(const Json& dump, const std::string& path);

} // namespace ts
