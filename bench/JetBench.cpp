// Enemy jets in pursuit: 50 of the game's "f16a" jets on a ring around a still helicopter, each
// attacking it from the first frame, so every frame each pilot casts its two obstacle rays,
// steers, fires and breaks away while every physics step flies them. Reported per frame (one
// physics step of 0.02 s plus the pilots) and per physics step alone.

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/SceneFile.h"

#include "BenchEngine.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <stdexcept>

namespace {

constexpr int kJets = 50;
constexpr float kStep = 0.02f;

ts::Json Jet(int i) {
    // A ring 800 units out, at heights 300 to 700, every jet turned towards the helicopter.
    const float angle = 6.2831853f * static_cast<float>(i) / kJets;
    const ts::Json at{800.0f * std::sin(angle), 300.0f + 100.0f * (i % 5),
                      800.0f * std::cos(angle)};
    const float heading = angle * 57.29578f + 180.0f;
    return {{"template", "f16a"},
            {"position", at},
            {"rotation", {0.0f, heading, 0.0f}},
            {"components",
             {{{"type", "FlightSystem"}, {"flying", true}},
              {{"type", "AIController"}, {"state", 2}, {"target", "Player"}}}}};
}

std::unique_ptr<ts::Engine> MakePursuit() {
    auto engine = bench::MakeEngine();
    ts::Json objects = ts::Json::array();
    objects.push_back({{"name", "Player"},
                       {"tag", "Player"},
                       {"position", {0, 500, 0}},
                       {"components", {{{"type", "BoxShape"}, {"size", {3.2, 3.4, 9}}}}}});
    for (int i = 0; i < kJets; ++i)
        objects.push_back(Jet(i));
    bench::BuildAndStart(*engine, objects, kStep);
    return engine;
}

// A whole frame: one physics step (flight models and the world) and the pilots with their rays.
void BM_JetPursuitFrame(benchmark::State& state) {
    auto engine = MakePursuit();
    for (auto _ : state)
        engine->runFrame(kStep);
    state.SetItemsProcessed(state.iterations() * kJets);
    state.counters["objects"] = static_cast<double>(engine->scene()->objectCount());
}

// One physics step alone: every flight model's fixedUpdate and the world step.
void BM_JetPursuitPhysicsStep(benchmark::State& state) {
    auto engine = MakePursuit();
    for (auto _ : state)
        engine->scene()->runFixedUpdate();
    state.SetItemsProcessed(state.iterations() * kJets);
}

// 300 frames: 6 s of game time, long enough for passes, shots and break-aways.
BENCHMARK(BM_JetPursuitFrame)->Iterations(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JetPursuitPhysicsStep)->Iterations(300)->Unit(benchmark::kMillisecond);

} // namespace
