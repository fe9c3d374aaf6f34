// Projectiles in flight: bullets, rockets and seeking missiles among damage receivers, every
// seeker scanning the 200 "Enemy" receivers each frame (none is ahead, so none ever locks).
// Reported per frame (one physics step of 0.02 s plus the frame hooks) and per physics step,
// at 200, 2,000 and 10,000 projectiles; the cost should grow linearly with the count.

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/SceneFile.h"

#include "BenchEngine.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>

namespace {

constexpr int kReceivers = 200;
constexpr float kStep = 0.02f;

ts::Json Shot(int i) {
    // A grid 3 units apart, all flying +z at one speed, so shots never touch one another.
    const ts::Json at{(i % 100) * 3.0f, (i / 100) * 3.0f, 0.0f};
    ts::Json mover;
    switch (i % 5) {
    case 0:
    case 1:
        mover = {{"type", "MoverBullet"}, {"propelled", true}, {"speed", 1000}, {"lifetime", 100}};
        break;
    case 2:
        mover = {
            {"type", "MoverMissile"}, {"speed", 1000}, {"noise", {0, 0, 0}}, {"lifetime", 100}};
        break;
    default:
        mover = {{"type", "MoverMYMissile"}, {"speed", 1000},        {"maxSpeed", 1000},
                 {"seeker", true},           {"lockDelayFrames", 0}, {"noise", {0, 0, 0}},
                 {"lifetime", 100}};
    }
    return {{"name", "shot"},
            {"tag", "Bullet"},
            {"position", at},
            {"components",
             {{{"type", "Body"}, {"mass", 0.1}, {"useGravity", false}},
              {{"type", "SphereShape"}, {"radius", 0.3}},
              mover,
              {{"type", "Damage"}, {"damage", 10}}}}};
}

ts::Json Receiver(int i) {
    // Behind every seeker and far below the shots: scanned each frame, never hit.
    const ts::Json at{(i % 20) * 10.0f, -500.0f, -200.0f - (i / 20) * 10.0f};
    ts::Json components = {{{"type", "Body"}, {"isKinematic", true}, {"useGravity", false}},
                           {{"type", "SphereShape"}, {"radius", 2.0}}};
    if (i % 2 == 0)
        components.push_back({{"type", "DamageManager"},
                              {"damageEffects", {nullptr, nullptr, nullptr, nullptr, nullptr}}});
    else
        components.push_back({{"type", "DamageControl"}});
    return {{"name", i % 2 == 0 ? "f16a" : "Truck"},
            {"tag", "Enemy"},
            {"position", at},
            {"components", components}};
}

std::unique_ptr<ts::Engine> MakeBattle(int shots) {
    auto engine = bench::MakeEngine();
    ts::Json objects = ts::Json::array();
    for (int i = 0; i < kReceivers; ++i)
        objects.push_back(Receiver(i));
    for (int i = 0; i < shots; ++i)
        objects.push_back(Shot(i));
    bench::BuildAndStart(*engine, objects, kStep);
    return engine;
}

// A whole frame: one physics step (movers and the world) and the frame hooks (seekers).
void BM_CombatFrame(benchmark::State& state) {
    auto engine = MakeBattle(static_cast<int>(state.range(0)));
    for (auto _ : state)
        engine->runFrame(kStep);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["objects"] = static_cast<double>(engine->scene()->objectCount());
}

// One physics step alone: every mover's fixedUpdate and the world step.
void BM_CombatPhysicsStep(benchmark::State& state) {
    auto engine = MakeBattle(static_cast<int>(state.range(0)));
    for (auto _ : state)
        engine->scene()->runFixedUpdate();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Iterations stay below 5 s of game time, so the shots' cap never thins the field.
BENCHMARK(BM_CombatFrame)
    ->Arg(200)
    ->Arg(2000)
    ->Arg(10000)
    ->Iterations(60)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CombatPhysicsStep)
    ->Arg(200)
    ->Arg(2000)
    ->Arg(10000)
    ->Iterations(60)
    ->Unit(benchmark::kMillisecond);

} // namespace
