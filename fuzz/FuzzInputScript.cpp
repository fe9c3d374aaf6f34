// The runner's input scripts: read or refused with the line and the fault; every event read is
// applied to a headless engine, which then runs a frame.

#include "FuzzKit.h"

#include "app/Runner.h"
#include "engine/Input.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ts::Engine& engine = fuzz::SharedEngine();
    std::vector<ts::InputEvent> events;
    if (!ts::ReadInputScript(fuzz::WriteScratch("script.jsonl", data, size), events).empty())
        return 0;
    if (!engine.loadScene("empty").empty())
        return 0;
    engine.input().beginFrame();
    for (const ts::InputEvent& e : events)
        ts::ApplyInputEvent(engine, e);
    engine.runFrame(1.0f / 60.0f);
    return 0;
}
