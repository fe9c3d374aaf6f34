// A mission-like battle: enemies of every kind (trucks, patrol boats, destroyers, small
// vessels, soldiers, anti-aircraft guns, enemy helicopters in combat, drones) from their real
// templates, all in range of a helicopter hovering over them, so every gunner aims, fires and
// its rounds fly, and every enemy helicopter probes, steers and launches.
// Reported per frame (one physics step of 0.02 s and the frame hooks) at 100, 300 and 1,000
// enemies after four seconds of fire. The game's own work per enemy is constant; what grows
// faster than the count is the broadphase: every enemy must stand within range of the one
// helicopter, so the disc and the cloud of rounds converging on it grow denser with the count,
// and each sight ray and each swept round passes more of them.

#include "enemies/HelicopterBehaviour.h"
#include "enemies/HelicopterBehaviourF.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "player/GlobalGameState.h"

#include "BenchEngine.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <stdexcept>

namespace {

constexpr float kStep = 0.02f;
constexpr float kWarmUp = 4.0f; // seconds of fire before measuring: rounds fill the air

const char* const kKinds[] = {"truck",   "patrol_boat", "destroyer",        "small_vessel",
                              "soldier", "aa_gun",      "enemy_helicopter", "drone"};
constexpr int kKindCount = 8;
constexpr int kSoldier = 4;
constexpr int kHelicopter = 6;
constexpr int kDrone = 7;

// On a disc under the helicopter: within every gun's range, soldiers within their 80 units;
// the flying enemies above the ground, out of the 20-unit band round the helicopter's height.
ts::Vec3 PlaceOf(int i, int count) {
    const float golden = 2.39996323f; // radians: spreads the enemies evenly over the disc
    const int kind = i % kKindCount;
    const float radius = (kind == kSoldier ? 55.0f : 140.0f) * std::sqrt((i + 0.5f) / count);
    const float height = kind == kHelicopter ? 90.0f : kind == kDrone ? 70.0f : 0.0f;
    return {radius * std::cos(i * golden), height, radius * std::sin(i * golden)};
}

// An enemy helicopter whose cruise has handed over to its combat pilot, as within 300 units.
void StartCombat(ts::Object& helicopter) {
    if (auto* cruise = helicopter.getComponent<HelicopterBehaviour>())
        cruise->setEnabled(false);
    if (auto* combat = helicopter.getComponent<HelicopterBehaviourF>())
        combat->setEnabled(true);
}

// While alive, the helicopter never falls, so a battle stays the same size while it is
// measured; the health is the process's, so the benchmarks that follow get theirs back.
struct Unfallable {
    const float maxHealth = GlobalGameState::maxHealth;
    const float health = GlobalGameState::health;
    Unfallable() { GlobalGameState::maxHealth = GlobalGameState::health = 1e30f; }
    ~Unfallable() {
        GlobalGameState::maxHealth = maxHealth;
        GlobalGameState::health = health;
    }
};

std::unique_ptr<ts::Engine> MakeBattle(int enemies) {
    auto engine = bench::MakeEngine();
    ts::Scene& scene = *engine->scene();
    ts::Object* player = scene.spawn(ts::Template{"Player"}, {0, 45, 0}, ts::Quat(1, 0, 0, 0));
    if (!player)
        throw std::runtime_error("no Player template");
    player->setName("Player"); // as in a mission: the gunners look it up by this name
    for (int i = 0; i < enemies; ++i) {
        const ts::Vec3 at = PlaceOf(i, enemies);
        const float heading = std::fmod(i * 47.0f, 360.0f);
        const int kind = i % kKindCount;
        ts::Object* enemy =
            scene.spawn(ts::Template{kKinds[kind]}, at, ts::FromEuler({0, heading, 0}));
        if (!enemy)
            throw std::runtime_error(std::string("no template ") + kKinds[kind]);
        if (kind == kHelicopter)
            StartCombat(*enemy);
    }
    for (float t = 0; t < kWarmUp; t += kStep)
        engine->runFrame(kStep);
    return engine;
}

void BM_EnemyBattleFrame(benchmark::State& state) {
    const Unfallable unfallable;
    auto engine = MakeBattle(static_cast<int>(state.range(0)));
    for (auto _ : state)
        engine->runFrame(kStep);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["objects"] = static_cast<double>(engine->scene()->objectCount());
}

BENCHMARK(BM_EnemyBattleFrame)
    ->Arg(100)
    ->Arg(300)
    ->Arg(1000)
    ->Iterations(100)
    ->Unit(benchmark::kMillisecond);

} // namespace
