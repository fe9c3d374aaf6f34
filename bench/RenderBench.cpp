// Frame time of a mission-sized scene drawn in a real window at 1280 x 720: 500 renderers
// (built-in meshes and data models), 8 point lights and a full HUD of GUI quads; the counter
// "draw_calls" is the renderer's count for one frame.
//
// It needs a display. `make bench` runs the benchmarks under xvfb-run when none is set; by hand:
//   LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1280x720x24" build/tiltstrike_bench
//       --benchmark_filter=Render
// Without a display the benchmark reports an error and is skipped.

#include "BenchEngine.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/SceneFile.h"
#include "render/Gui.h"
#include "render/Renderer.h"
#include "render/WindowSystem.h"

#include <benchmark/benchmark.h>

#include <string>

namespace ts {
namespace {

// The HUD of a busy mission: radar with blips, aiming cross, lock markers, health bars over
// enemies, five touch zones, pause and sound buttons and the hit flash.
class BenchHud : public Component {
public:
    void onGUI() override {
        Gui& gui = Gui::Of(engine());
        gui.drawTexture({20, 20, 220, 220}, {"textures/radar_frame.png"});
        for (int i = 0; i < 20; ++i)
            gui.drawTexture({40.0f + (i * 37) % 180, 40.0f + (i * 53) % 180, 12, 12},
                            {"textures/radar_enemy.png"});
        gui.drawTexture({124, 124, 12, 12}, {"textures/radar_player.png"});
        gui.drawTexture({576, 296, 128, 128}, {"textures/cross.png"});
        for (int i = 0; i < 4; ++i)
            gui.drawTexture({300.0f + i * 180, 200, 96, 96},
                            {i ? "textures/lock_candidate.png" : "textures/lock_locked.png"});
        for (int i = 0; i < 12; ++i) {
            const Rect bar{150.0f + i * 85, 160.0f + (i % 3) * 40, 64, 8};
            gui.drawTexture(bar, {"textures/healthbar_back.png"});
            gui.setColor({1.0f - i / 12.0f, i / 12.0f, 0.1f, 1.0f});
            gui.drawTexture(
                {bar.x + 2, bar.y + 1, (bar.width - 4) * (i + 1) / 12.0f, bar.height - 2},
                {"textures/healthbar_fill.png"});
            gui.setColor(Vec4(1.0f));
        }
        const char* zones[] = {"zone_forward", "zone_reverse", "zone_gun", "zone_missile",
                               "zone_guided"};
        for (int i = 0; i < 5; ++i)
            gui.drawTexture({40.0f + i * 150 + (i > 1 ? 420 : 0), 560, 130, 130},
                            {std::string("textures/") + zones[i] + ".png"});
        gui.drawTexture({1200, 20, 60, 60}, {"textures/pause.png"});
        gui.drawTexture({1120, 20, 60, 60}, {"textures/sound_on.png"});
        gui.drawTexture({1040, 20, 60, 60}, {"textures/music_on.png"});
        gui.setColor({1, 1, 1, 0.3f});
        gui.drawTexture({0, 0, 1280, 720}, {"textures/hit_flash.png"});
    }
};

TS_COMPONENT(BenchHud) {}

std::string BenchObjects() {
    const char* meshes[] = {"box",
                            "sphere",
                            "cylinder",
                            "cone",
                            "capsule",
                            "models/truck.json",
                            "models/soldier.json",
                            "models/boat.json",
                            "models/helicopter.json",
                            "models/jet.json"};
    std::string objects =
        R"({"name": "Main Camera", "position": [0, 40, -60], "rotation": [20, 0, 0],
        "components": [{"type": "Camera"}]},
        {"name": "HUD", "components": [{"type": "BenchHud"}]},
        {"name": "Sun", "rotation": [50, 30, 0], "components": [{"type": "Light", "kind": 0}]},
        {"name": "Ground", "scale": [2000, 1, 2000], "components": [{"type": "Renderer", "mesh": "plane",
         "texture": "textures/ground.png", "tiling": [100, 100]}]})";
    for (int i = 0; i < 8; ++i)
        objects +=
            R"(, {"name": "Lamp", "position": [)" + std::to_string(-70 + i * 20) +
            R"(, 6, 40], "components": [{"type": "Light", "color": [1, 0.7, 0.4], "range": 40}]})";
    for (int i = 1; i < 500; ++i) {
        const int x = (i % 25) * 8 - 100, z = (i / 25) * 8;
        objects += R"(, {"name": "Thing", "position": [)" + std::to_string(x) + ", 2, " +
                   std::to_string(z) +
                   R"(], "scale": [2, 2, 2], "components": [{"type": "Renderer", "mesh": ")" +
                   meshes[i % 10] + R"(", "texture": )" +
                   (i % 3 ? "null" : R"("textures/sand.png")") + "}]}";
    }
    return R"({"environment": {"fog": {"start": 100, "end": 600}}, "objects": [)" + objects + "]}";
}

void BM_RenderMissionFrame(benchmark::State& state) {
    Log::SetEcho(false);
    EngineConfig config;
    config.headless = false;
    config.prefsPath = "";
    config.assets = bench::BenchAssets();
    Engine engine(config);
    if (!WindowSystem::Of(engine).hasWindow()) {
        state.SkipWithError("no display: run under xvfb-run (see bench/RenderBench.cpp)");
        return;
    }
    engine.setTargetFrameRate(0); // unpaced: the frame time is the work
    if (std::string e = engine.loadScene("test_render"); !e.empty()) {
        state.SkipWithError(e.c_str());
        return;
    }
    std::vector<Object*> roots;
    if (std::string e = SceneBuilder(engine, *engine.scene())
                            .buildSceneJson(Json::parse(BenchObjects()), "bench", roots);
        !e.empty()) {
        state.SkipWithError(e.c_str());
        return;
    }
    for (Object* r : roots)
        engine.scene()->activateNewObject(r);
    WindowSystem::Of(engine).sceneLoaded(*engine.scene()); // the bench's own environment
    engine.runFrame(1.0f / 60);                            // uploads meshes and textures
    for (auto _ : state)
        engine.runFrame(1.0f / 60);
    state.counters["renderers"] =
        static_cast<double>(engine.scene()->findComponents<Renderer>().size());
    state.counters["draw_calls"] = WindowSystem::Of(engine).drawCalls();
    state.counters["width"] = engine.screenWidth();
    state.counters["height"] = engine.screenHeight();
}
BENCHMARK(BM_RenderMissionFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// A frame of each map's scene as loaded (1280 x 720 under Xvfb): the main thread's time and
// the draw calls. Arg: the map, 0 to 9.
void BM_RenderMap(benchmark::State& state) {
    static const char* const kMapScenes[] = {"Sea",   "Desert",     "Snow",   "DarkOcean",
                                             "Sea 1", "Desert 1",   "Snow 1", "DarkOcean 1",
                                             "Sea 2", "ArabianCity"};
    const char* scene = kMapScenes[state.range(0)];
    Log::SetEcho(false);
    EngineConfig config;
    config.headless = false;
    config.prefsPath = "";
    Engine engine(config);
    if (!WindowSystem::Of(engine).hasWindow()) {
        state.SkipWithError("no display: run under xvfb-run (see bench/RenderBench.cpp)");
        return;
    }
    engine.setTargetFrameRate(0);
    if (std::string e = engine.loadScene(scene); !e.empty()) {
        state.SkipWithError(e.c_str());
        return;
    }
    engine.runFrame(1.0f / 60); // uploads meshes and textures
    for (auto _ : state)
        engine.runFrame(1.0f / 60);
    state.SetLabel(scene);
    state.counters["draw_calls"] = WindowSystem::Of(engine).drawCalls();
}
BENCHMARK(BM_RenderMap)->DenseRange(0, 9)->Iterations(120)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace ts
