// The game on its own missions and on a crowded stress scene: logic and physics time per frame
// of each map's hardest mission flown by the autopilot (median and 99th percentile, and their
// share of the 16.7 ms frame), each map's load time, the start-up to the first menu frame, the
// resident memory, and how a frame's cost grows from 100 to 1,000 to 10,000 mixed entities.

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Memory.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/SceneFile.h"
#include "physics/Body.h"
#include "physics/SphereShape.h"

#include "BenchEngine.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <time.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kFrame = 1.0f / 60.0f;
constexpr double kFrameMs = 1000.0 / 60.0;
constexpr int kMaps = 10;

double MsSince(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// Processor time of the calling thread, ms: the stress scene's ratios should not depend on how
// busy the rest of the machine is.
double ThreadMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return 1e3 * static_cast<double>(now.tv_sec) + 1e-6 * static_cast<double>(now.tv_nsec);
}

// A /proc/self/status field in KiB ("VmRSS", "VmHWM").
long StatusKiB(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field + ":", 0) == 0)
            return std::stol(line.substr(field.size() + 1));
    return 0;
}

double Percentile(std::vector<double> samples, double p) {
    if (samples.empty())
        return 0.0;
    std::sort(samples.begin(), samples.end());
    return samples[std::min(samples.size() - 1, static_cast<size_t>(p * samples.size()))];
}

std::unique_ptr<ts::Engine> MakeAutopilotEngine(int mission, double seconds) {
    ts::Log::SetEcho(false);
    ts::EngineConfig config;
    config.headless = true;
    config.prefsPath = "";
    config.offline = true;
    config.assets = bench::BenchAssets();
    config.autopilot.enabled = true;
    config.autopilot.firstMission = config.autopilot.lastMission = mission;
    config.autopilot.seconds = seconds;
    return std::make_unique<ts::Engine>(config);
}

// Map N's hardest mission (its third, 3N) flown by the autopilot for up to 20 s of game time,
// from the main menu; frames are timed once the mission's scene is up. Arg: the map, 1 to 10.
void BM_MapHardestMission(benchmark::State& state) {
    const int mission = 3 * static_cast<int>(state.range(0));
    std::vector<double> frameMs;
    std::string sceneName;
    long residentKiB = 0;
    for (auto _ : state) {
        auto engine = MakeAutopilotEngine(mission, 20.0);
        if (const std::string error = engine->loadScene("main menu"); !error.empty())
            throw std::runtime_error(error);
        frameMs.clear();
        for (int f = 0; f < 60 * 60 && !engine->quitRequested(); ++f) {
            const bool inMission =
                engine->sceneName() != "main menu" && engine->sceneName() != "Loading";
            const auto t0 = Clock::now();
            engine->runFrame(kFrame);
            if (inMission) {
                frameMs.push_back(MsSince(t0));
                sceneName = engine->sceneName();
            }
        }
        ts::ReleaseFreeMemory(); // what the game holds, not what the allocator keeps for reuse
        residentKiB = StatusKiB("VmRSS");
    }
    state.SetLabel("mission " + std::to_string(mission) + " on " + sceneName);
    state.counters["frames"] = static_cast<double>(frameMs.size());
    state.counters["median_ms"] = Percentile(frameMs, 0.5);
    state.counters["p99_ms"] = Percentile(frameMs, 0.99);
    state.counters["median_pct_of_frame"] = 100.0 * Percentile(frameMs, 0.5) / kFrameMs;
    state.counters["p99_pct_of_frame"] = 100.0 * Percentile(frameMs, 0.99) / kFrameMs;
    state.counters["rss_kib"] = static_cast<double>(residentKiB);
}
BENCHMARK(BM_MapHardestMission)->DenseRange(1, kMaps)->Iterations(1)->Unit(benchmark::kMillisecond);

// Start-up to the first main-menu frame, then the load of each map's scene (headless).
void BM_StartupAndMapLoads(benchmark::State& state) {
    double startupMs = 0.0;
    std::vector<std::pair<std::string, double>> loads;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        auto engine = MakeAutopilotEngine(1, 1.0);
        if (const std::string error = engine->loadScene("main menu"); !error.empty())
            throw std::runtime_error(error);
        engine->runFrame(kFrame);
        startupMs = MsSince(t0);
        loads.clear();
        for (const char* scene : {"Sea", "Sea 1", "Sea 2", "Desert", "Desert 1", "Snow", "Snow 1",
                                  "DarkOcean", "DarkOcean 1", "ArabianCity"}) {
            const auto l0 = Clock::now();
            if (const std::string error = engine->loadScene(scene); !error.empty())
                throw std::runtime_error(error);
            engine->runFrame(kFrame);
            loads.emplace_back(scene, MsSince(l0));
        }
    }
    state.counters["startup_ms"] = startupMs;
    for (const auto& [scene, ms] : loads)
        state.counters["load_ms " + scene] = ms;
    state.counters["peak_rss_kib"] = static_cast<double>(StatusKiB("VmHWM"));
}
BENCHMARK(BM_StartupAndMapLoads)->Iterations(1)->Unit(benchmark::kMillisecond);

// The stress scene's field: enemies stand in rows of kColumns, kSpacing units apart, from
// kFieldStart units along z; the rows grow with the count, and shots and effects are spread over
// the same rows, so every entity has as many neighbours at 10,000 as at 100. (Shots and effects
// in one fixed patch would crowd ten times as densely at each step up, and the ratios would
// measure that crowding rather than the engine.)
constexpr int kColumns = 40;
constexpr float kSpacing = 30.0f;
constexpr float kFieldStart = 400.0f;
constexpr float kShotRange = 150.0f; // units a shot flies in its second

// A scene of `count` mixed entities: a third enemies (copies of the test range's targets), a
// third projectiles in flight (one-second shots) and a third effects (smoke and sparks from
// their templates, renewed as they expire). Returns the median frame in ms of the
// thread's processor time.
double StressFrameMs(int count) {
    auto engine = bench::MakeEngine();
    if (const std::string error = engine->loadScene("test_range"); !error.empty())
        throw std::runtime_error(error);
    engine->runFrame(kFrame);
    ts::Scene& scene = *engine->scene();
    const std::vector<ts::Json> targets = bench::RangeTargets(*engine);
    ts::SceneBuilder builder(*engine, scene);
    const int third = count / 3;
    for (int i = 0; i < third; ++i) {
        ts::Json j = targets[i % targets.size()];
        j["position"][0] = j["position"][0].get<float>() + (i % kColumns) * kSpacing - 600.0f;
        j["position"][2] = j["position"][2].get<float>() + (i / kColumns) * kSpacing + kFieldStart;
        std::string error;
        if (!builder.addObject(j, "scenes/test_range.json", error))
            throw std::runtime_error(error);
    }
    std::mt19937 rng(18);
    std::uniform_real_distribution<float> spread(-1.0f, 1.0f), across(0.0f, 1.0f);
    const float depth = kSpacing * static_cast<float>((third + kColumns - 1) / kColumns);
    // Shots fly and effects last a second (kLife frames). A third of the count of each is
    // renewed over every second, evenly (5.55 a frame, say, as fives and sixes), so that a third
    // of each is alive at any frame.
    constexpr int kLife = 60;
    const ts::Template effects[] = {{"smoke"}, {"hit_spark"}};
    int effectsMade = 0;
    std::vector<double> samples;
    for (int f = 0; f < 240; ++f) {
        const double t0 = ThreadMs();
        const int due = (f + 1) * third / kLife - f * third / kLife;
        for (int k = 0; k < due; ++k) {
            ts::Object* shot = scene.createObject("bullet_normal(Clone)");
            shot->setActive(false);
            shot->setPosition({spread(rng) * 600.0f, 20.0f + spread(rng) * 10.0f,
                               kFieldStart + across(rng) * depth - kShotRange});
            auto* body = shot->addComponent<ts::Body>();
            body->mass = 0.1f;
            body->continuous = true;
            shot->addComponent<ts::SphereShape>()->radius = 0.1f;
            shot->setActive(true);
            body->setVelocity({spread(rng) * 5.0f, spread(rng), kShotRange});
            scene.destroy(shot, 1.0f);
        }
        for (int k = 0; k < due; ++k)
            if (ts::Object* e = scene.spawn(
                    effects[effectsMade++ % 2],
                    {spread(rng) * 600.0f, 5.0f, kFieldStart + across(rng) * depth}, ts::Quat{}))
                scene.destroy(e, 1.0f);
        engine->runFrame(kFrame);
        if (f >= 60) // past the first second, once shots and effects have filled in
            samples.push_back(ThreadMs() - t0);
    }
    return Percentile(samples, 0.5);
}

// A plain loop with the stress scene's memory, as a yardstick for its ratios: per entity three
// records of 768 bytes (the scene holds about 2.7 objects per entity, and a frame at 10,000
// entities reads some 23 MiB, 2.3 KiB per entity), visited in a shuffled order as records on
// the heap are, with one read and write per cache line. Nothing in it grows faster than its
// records, so its 10,000/1,000 ratio is what this machine's caches, and whatever else shares
// them, make of strictly linear work of that size. Returns the median pass in ms of the
// thread's processor time.
double MemoryWalkMs(int entities) {
    constexpr size_t kRecordBytes = 768;
    constexpr size_t kLine = 64;
    const size_t count = 3 * static_cast<size_t>(entities);
    std::vector<std::unique_ptr<float[]>> records(count);
    std::vector<float*> order;
    for (auto& r : records) {
        r = std::make_unique<float[]>(kRecordBytes / sizeof(float));
        order.push_back(r.get());
    }
    std::shuffle(order.begin(), order.end(), std::mt19937(18));
    std::vector<double> samples;
    float sum = 0.0f;
    for (int pass = 0; pass < 60; ++pass) {
        const double t0 = ThreadMs();
        for (float* r : order)
            for (size_t i = 0; i < kRecordBytes / sizeof(float); i += kLine / sizeof(float)) {
                r[i] = r[i] * 0.5f + 1.0f;
                sum += r[i];
            }
        if (pass >= 10) // past the first touches of fresh memory
            samples.push_back(ThreadMs() - t0);
    }
    benchmark::DoNotOptimize(sum);
    return Percentile(samples, 0.5);
}

// The three sizes run in turn, three rounds, and the best median of each counts: the machine's
// load changes over seconds (other work on the same cores), and a ratio should compare sizes
// measured under the same. The yardstick runs in the same rounds.
constexpr int kStressRounds = 3;

void BM_StressScaling(benchmark::State& state) {
    double ms[3] = {};
    double walk[2] = {};
    for (auto _ : state) {
        const int counts[3] = {100, 1000, 10000};
        for (int round = 0; round < kStressRounds; ++round) {
            for (int i = 0; i < 3; ++i) {
                const double m = StressFrameMs(counts[i]);
                ms[i] = round == 0 ? m : std::min(ms[i], m);
            }
            for (int i = 0; i < 2; ++i) {
                const double m = MemoryWalkMs(counts[i + 1]);
                walk[i] = round == 0 ? m : std::min(walk[i], m);
            }
        }
    }
    state.counters["ms_100"] = ms[0];
    state.counters["ms_1000"] = ms[1];
    state.counters["ms_10000"] = ms[2];
    state.counters["ratio_1000_over_100"] = ms[1] / ms[0];
    state.counters["ratio_10000_over_1000"] = ms[2] / ms[1];
    state.counters["plain_loop_ms_1000"] = walk[0];
    state.counters["plain_loop_ms_10000"] = walk[1];
    state.counters["plain_loop_ratio_10000_over_1000"] = walk[1] / walk[0];
}
BENCHMARK(BM_StressScaling)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
