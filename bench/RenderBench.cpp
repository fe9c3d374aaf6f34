// Frame time of a mission-sized scene drawn in a real window at 1280 x 720: 500 renderers
// (built-in meshes and data models), 8 point lights and a full HUD of GUI quads; the counter
// "draw_calls" is the renderer's count for one frame. BM_RenderLooksFrame draws the shore of the
// screenshot tests (terrain with its layers, the moving sea, a sky dome with fog), 60 enemy
// models and buildings casting shadows, and burning wrecks, smoke columns and tracer fire as
// particles, once per quality level (0 low, 1 medium, 2 high). CPU is the main thread's time,
// Time the wall time of a frame.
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
#include "render/ParticleEmitter.h"
#include "render/Renderer.h"
#include "render/WindowSystem.h"

#include <benchmark/benchmark.h>

#include <memory>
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

// A windowed engine with `scene` loaded and frames unpaced (the frame time is the work), or
// null with the benchmark skipped and why.
std::unique_ptr<Engine> WindowedEngine(benchmark::State& state, const std::string& scene) {
    Log::SetEcho(false);
    EngineConfig config;
    config.headless = false;
    config.prefsPath = "";
    config.assets = bench::BenchAssets();
    auto engine = std::make_unique<Engine>(config);
    if (!WindowSystem::Of(*engine).hasWindow()) {
        const std::string why = "no window (" + WindowSystem::Of(*engine).openError() +
                                "): run under xvfb-run (see bench/RenderBench.cpp)";
        state.SkipWithError(why.c_str());
        return nullptr;
    }
    engine->setTargetFrameRate(0);
    if (std::string e = engine->loadScene(scene); !e.empty()) {
        state.SkipWithError(e.c_str());
        return nullptr;
    }
    return engine;
}

// Adds the objects of the scene text `objects` to the engine's scene; false (the benchmark
// skipped) when they do not build.
bool AddObjects(benchmark::State& state, Engine& engine, const std::string& objects) {
    std::vector<Object*> roots;
    if (std::string e = SceneBuilder(engine, *engine.scene())
                            .buildSceneJson(Json::parse(objects), "bench", roots);
        !e.empty()) {
        state.SkipWithError(e.c_str());
        return false;
    }
    for (Object* r : roots)
        engine.scene()->activateNewObject(r);
    return true;
}

void BM_RenderMissionFrame(benchmark::State& state) {
    const std::unique_ptr<Engine> window = WindowedEngine(state, "test_render");
    if (!window || !AddObjects(state, *window, BenchObjects()))
        return;
    Engine& engine = *window;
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

// What a busy mission adds to the shore: enemies and buildings on the grass, ships on the sea,
// and effects burning among them.
std::string LooksObjects() {
    const char* land[] = {"models/truck.json",          "models/aa_gun.json",
                          "models/soldier.json",        "models/building_house.json",
                          "models/building_block.json", "models/prop_pine.json"};
    const char* sea[] = {"models/patrol_boat.json", "models/destroyer.json",
                         "models/small_vessel.json"};
    std::string objects;
    auto add = [&](const std::string& o) { objects += (objects.empty() ? "" : ", ") + o; };
    for (int i = 0; i < 48; ++i)
        add(R"({"name": "Land", "position": [)" + std::to_string(-150 + (i % 8) * 18) + ", 3, " +
            std::to_string(-20 + (i / 8) * 22) + R"(], "rotation": [0, )" + std::to_string(i * 37) +
            R"(, 0], "components": [{"type": "Renderer", "mesh": ")" + land[i % 6] + R"("}]})");
    for (int i = 0; i < 12; ++i)
        add(R"({"name": "Ship", "position": [)" + std::to_string(60 + (i % 4) * 45) + ", 0, " +
            std::to_string(20 + (i / 4) * 60) +
            R"(], "components": [{"type": "Renderer", "mesh": ")" + sea[i % 3] + R"("}]})");
    for (int i = 0; i < 6; ++i) {
        const std::string at =
            std::to_string(-120 + i * 30) + ", 4, " + std::to_string(30 + (i % 2) * 25);
        add(R"({"name": "Smoke", "position": [)" + at +
            R"(], "components": [{"type": "ParticleEmitter",
            "rate": 25, "lifetime": [2, 3], "speed": [1, 2], "spread": 20, "size": [2, 8],
            "startColor": [0.3, 0.3, 0.3, 0.6], "endColor": [0.5, 0.5, 0.5, 0], "gravity": -1}]})");
        add(R"({"name": "Fire", "position": [)" + at +
            R"(], "components": [{"type": "ParticleEmitter",
            "sprite": "textures/particle_fire.png", "additive": true, "rate": 40,
            "lifetime": [0.3, 0.6], "speed": [1, 3], "spread": 30, "size": [2, 0.5],
            "startColor": [1, 0.7, 0.3, 1], "endColor": [1, 0.3, 0.1, 0]}]})");
    }
    add(R"({"name": "Tracers", "position": [-40, 20, 60], "components": [{"type": "ParticleEmitter",
        "sprite": "textures/particle_spark.png", "additive": true, "rate": 30, "lifetime": [1, 1],
        "speed": [120, 120], "direction": [1, -0.2, 0], "spread": 3, "size": [0.4, 0.4],
        "stretch": 0.03, "startColor": [1, 0.6, 0.3, 1], "endColor": [1, 0.6, 0.3, 1]}]})");
    return R"({"objects": [)" + objects + "]}";
}

void BM_RenderLooksFrame(benchmark::State& state) {
    const std::unique_ptr<Engine> window = WindowedEngine(state, "test_looks");
    if (!window || !AddObjects(state, *window, LooksObjects()))
        return;
    Engine& engine = *window;
    WindowSystem::Of(engine).setQuality(static_cast<RenderQuality>(state.range(0)));
    // Uploads, and long enough for the smoke and fire to fill out.
    for (int i = 0; i < 120; ++i)
        engine.runFrame(1.0f / 60);
    for (auto _ : state)
        engine.runFrame(1.0f / 60);
    size_t particles = 0;
    for (const ParticleEmitter* e : engine.scene()->findComponents<ParticleEmitter>())
        particles += e->particles().size();
    state.counters["renderers"] =
        static_cast<double>(engine.scene()->findComponents<Renderer>().size());
    state.counters["particles"] = static_cast<double>(particles);
    state.counters["draw_calls"] = WindowSystem::Of(engine).drawCalls();
    state.counters["width"] = engine.screenWidth();
    state.counters["height"] = engine.screenHeight();
    state.SetLabel(RenderQualityName(static_cast<RenderQuality>(state.range(0))));
}
BENCHMARK(BM_RenderLooksFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// A frame of each map's scene as loaded (1280 x 720 under Xvfb): the main thread's time and
// the draw calls. Arg: the map, 0 to 9.
void BM_RenderMap(benchmark::State& state) {
    static const char* const kMapScenes[] = {"Sea",   "Desert",     "Snow",   "DarkOcean",
                                             "Sea 1", "Desert 1",   "Snow 1", "DarkOcean 1",
                                             "Sea 2", "ArabianCity"};
    const char* scene = kMapScenes[state.range(0)];
    const std::unique_ptr<Engine> window = WindowedEngine(state, scene);
    if (!window)
        return;
    Engine& engine = *window;
    engine.runFrame(1.0f / 60); // uploads meshes and textures
    for (auto _ : state)
        engine.runFrame(1.0f / 60);
    state.SetLabel(scene);
    state.counters["draw_calls"] = WindowSystem::Of(engine).drawCalls();
}
BENCHMARK(BM_RenderMap)->DenseRange(0, 9)->Iterations(120)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace ts
