// Costs that grow with a full battlefield: a frame of the test range with a hundred times its
// targets, finding the components of one type among many objects, reading a preference, and
// the GUI pass of a HUD's worth of text (with the heap allocations it makes per quad).

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/SceneFile.h"
#include "engine/TypeRegistry.h"
#include "render/Camera.h"
#include "render/Gui.h"
#include "ui/UiRect.h"

#include "BenchEngine.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <stdexcept>
#include <string>
#include <unistd.h>

// Heap allocations of the whole benchmark process, so a benchmark can report its own.
namespace {
std::atomic<long> gAllocations{0};
}
// GCC pairs the replaced operator new with the library's delete and warns of a mismatch that
// the replacements below do not have.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The test range "test_range" with every target (trucks, boat, drone) copied 99 more times on a
// grid beside the original: 500 targets with their health bars.
std::unique_ptr<ts::Engine> RangeCopy100x() {
    auto engine = bench::MakeEngine();
    if (const std::string error = engine->loadScene("test_range"); !error.empty())
        throw std::runtime_error(error);
    engine->runFrame(kFrame);
    ts::SceneBuilder builder(*engine, *engine->scene());
    for (const ts::Json& target : bench::RangeTargets(*engine)) {
        for (int copy = 1; copy < 100; ++copy) {
            ts::Json j = target;
            j["position"][0] = j["position"][0].get<float>() + (copy % 10) * 40.0f;
            j["position"][2] = j["position"][2].get<float>() + (copy / 10) * 40.0f + 400.0f;
            std::string error;
            if (!builder.addObject(j, "scenes/test_range.json", error))
                throw std::runtime_error(error);
        }
    }
    engine->runFrame(kFrame); // starts the copies
    return engine;
}

// A headless frame of the crowded range; "times_real_time" is 1/60 s over the frame's cost.
void BM_RangeCopy100xFrame(benchmark::State& state) {
    auto engine = RangeCopy100x();
    for (auto _ : state)
        engine->runFrame(kFrame);
    size_t components = 0;
    for (ts::Object* o : engine->scene()->allObjects())
        components += o->components().size();
    state.counters["components"] = static_cast<double>(components);
    state.counters["times_real_time"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kFrame, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RangeCopy100xFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The scene's cameras among 10,000 objects carrying other components (arg 1: a tenth of them
// inactive under an inactive parent).
void BM_FindCamerasAmong10k(benchmark::State& state) {
    auto engine = bench::MakeEngine();
    ts::Scene& scene = *engine->scene();
    ts::Object* hidden = scene.createObject("Hidden");
    hidden->setActive(false);
    for (int i = 0; i < 10000; ++i) {
        ts::Object* parent = state.range(0) && i % 10 == 0 ? hidden : nullptr;
        ts::Object* o = scene.createObject("o" + std::to_string(i), parent);
        o->addComponent<ts::UiRect>();
    }
    scene.createObject("Main Camera")->addComponent<ts::Camera>();
    size_t found = 0;
    for (auto _ : state)
        found += scene.findComponents<ts::Camera>().size();
    benchmark::DoNotOptimize(found);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FindCamerasAmong10k)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A read of a key already read or written in this process, from a store on disk.
void BM_PrefsReadKnownKey(benchmark::State& state) {
    ts::Log::SetEcho(false);
    const std::string dir =
        (std::filesystem::temp_directory_path() / ("tiltstrike-bench-" + std::to_string(getpid())))
            .string();
    {
        ts::Prefs prefs(dir + "/prefs.db");
        prefs.writeInt("Sound", 1);
        long sum = 0;
        for (auto _ : state)
            sum += prefs.readInt("Sound", 0);
        benchmark::DoNotOptimize(sum);
        state.counters["ns_per_read"] = benchmark::Counter(
            static_cast<double>(state.iterations()),
            benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PrefsReadKnownKey)->Unit(benchmark::kNanosecond);

// A HUD's worth of text in one GUI pass: 24 labels of 21 characters that stay the same from
// frame to frame.
void BM_GuiTextPass(benchmark::State& state) {
    auto engine = bench::MakeEngine();
    ts::Gui& gui = ts::Gui::Of(*engine);
    const std::string label = "Targets left: 12 / 30";
    auto pass = [&] {
        gui.beginGui();
        for (int i = 0; i < 24; ++i)
            gui.drawText({10.0f, 30.0f * i, 400.0f, 28.0f}, label, 24.0f, ts::TextAlign::Left);
        gui.endGui();
    };
    pass(); // bakes the font
    long quads = 0;
    const long before = gAllocations.load();
    for (auto _ : state) {
        pass();
        quads += static_cast<long>(gui.drawList().size());
    }
    const long allocations = gAllocations.load() - before;
    state.counters["quads_per_pass"] =
        static_cast<double>(quads) / static_cast<double>(state.iterations());
    state.counters["allocations_per_quad"] =
        quads ? static_cast<double>(allocations) / static_cast<double>(quads) : 0.0;
}
BENCHMARK(BM_GuiTextPass)->Unit(benchmark::kMicrosecond);

} // namespace
