// Engine core costs: per-frame dispatch against a plain loop of virtual calls, spawning and
// destroying template copies, and lookups by tag among many untagged objects.

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/TypeRegistry.h"

#include "BenchEngine.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

// Minimal per-frame and per-step work, so the benchmarks measure the engine around it.
class BenchTick : public ts::Component {
public:
    int ticks = 0;
    void update() override { ++ticks; }
};

class BenchStep : public ts::Component {
public:
    int steps = 0;
    void fixedUpdate() override { ++steps; }
};

TS_COMPONENT(BenchTick) {
    t.field("ticks", &BenchTick::ticks);
}
TS_COMPONENT(BenchStep) {
    t.field("steps", &BenchStep::steps);
}

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from) {
    return std::chrono::duration<double>(Clock::now() - from).count();
}

// The scene's update pass over 10,000 components against the same virtual calls in a plain
// loop; the "ratio" counter is dispatch time over loop time.
void BM_FrameDispatch10k(benchmark::State& state) {
    constexpr int kCount = 10000;
    auto engine = bench::MakeEngine();
    ts::Scene& scene = *engine->scene();
    std::vector<ts::Component*> plain;
    for (int i = 0; i < kCount; ++i)
        plain.push_back(scene.createObject("o" + std::to_string(i))->addComponent<BenchTick>());
    scene.runUpdate(); // starts them
    double dispatch = 0.0;
    double loop = 0.0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        scene.runUpdate();
        dispatch += Seconds(t0);
        t0 = Clock::now();
        for (ts::Component* c : plain)
            c->update();
        benchmark::ClobberMemory();
        loop += Seconds(t0);
    }
    const double n = static_cast<double>(state.iterations()) * kCount;
    state.counters["dispatch_ns_per_component"] = dispatch / n * 1e9;
    state.counters["virtual_ns_per_component"] = loop / n * 1e9;
    state.counters["ratio"] = dispatch / loop;
}
BENCHMARK(BM_FrameDispatch10k)->Unit(benchmark::kMicrosecond);

// Spawns 1,000 copies of a three-component template, destroys them and ends the frame.
void BM_SpawnDestroy1000(benchmark::State& state) {
    constexpr int kCopies = 1000;
    auto engine = bench::MakeEngine();
    ts::Scene& scene = *engine->scene();
    const ts::Template bench{"bench_three"};
    std::vector<ts::Object*> copies(kCopies);
    double seconds = 0.0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (int i = 0; i < kCopies; ++i)
            copies[i] =
                scene.spawn(bench, ts::Vec3(static_cast<float>(i), 0, 0), ts::Quat(1, 0, 0, 0));
        for (ts::Object* o : copies)
            scene.destroy(o);
        engine->runFrame(1.0f / 60);
        seconds += Seconds(t0);
    }
    state.counters["us_per_copy"] =
        seconds / (static_cast<double>(state.iterations()) * kCopies) * 1e6;
}
BENCHMARK(BM_SpawnDestroy1000)->Unit(benchmark::kMillisecond);

// All 1,000 "Enemy" objects among 0 or 50,000 untagged ones: the time should not change.
void BM_FindAllWithTag(benchmark::State& state) {
    auto engine = bench::MakeEngine();
    ts::Scene& scene = *engine->scene();
    for (int i = 0; i < 1000; ++i)
        scene.createObject("enemy")->setTag("Enemy");
    for (int64_t i = 0; i < state.range(0); ++i)
        scene.createObject("scenery");
    size_t found = 0;
    for (auto _ : state) {
        found = scene.findAllWithTag("Enemy").size();
        benchmark::DoNotOptimize(found);
        benchmark::DoNotOptimize(scene.findWithTag("Enemy"));
    }
    state.counters["found"] = static_cast<double>(found);
}
BENCHMARK(BM_FindAllWithTag)->Arg(0)->Arg(50000)->Unit(benchmark::kMicrosecond);

} // namespace
