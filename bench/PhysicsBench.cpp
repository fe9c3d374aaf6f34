// Physics layer costs: a pile of falling boxes through the engine against the same world in
// plain Bullet, ray casts and sphere overlaps among many static shapes, and a steady stream of
// short-lived projectiles (time per step and memory).

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "physics/Body.h"
#include "physics/BoxShape.h"
#include "physics/Physics.h"
#include "physics/SphereShape.h"
#include "physics/TerrainShape.h"

#include "BenchEngine.h"
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <memory>
#include <random>
#include <time.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from) {
    return std::chrono::duration<double>(Clock::now() - from).count();
}

// Processor time of the calling thread, seconds: the pile's figures should not depend on how
// busy the rest of the machine is.
double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

// --- the falling pile ---

constexpr int kGrid = 65;         // height samples per side
constexpr float kExtent = 200.0f; // units per side
constexpr float kRelief = 6.0f;   // height scale
constexpr int kBoxes = 1000;      // 10 x 10 columns, 10 high
constexpr int kPileSteps = 500;
// Raw and engine runs alternate, and the best of each counts: the machine's load changes over
// seconds (other work on the same cores), and the ratio should compare the two under the same.
constexpr int kPileRounds = 5;

float Relief(int r, int c) {
    return 0.5f + 0.5f * std::sin(r * 0.3f) * std::cos(c * 0.25f);
}

ts::Vec3 BoxStart(int i) {
    return {(i % 10) * 1.5f - 7.0f, 12.0f + (i / 100) * 1.5f, ((i / 10) % 10) * 1.5f - 7.0f};
}

// The world set up by hand in Bullet: the same height field, boxes, damping and step. Returns
// the processor time of the steps, seconds.
double RawPileSeconds() {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
    world.setGravity(btVector3(0, -9.81f, 0));
    world.setForceUpdateAllAabbs(false);
    std::vector<float> heights;
    for (int r = 0; r < kGrid; ++r)
        for (int c = 0; c < kGrid; ++c)
            heights.push_back(Relief(r, c) * kRelief);
    const auto [lo, hi] = std::minmax_element(heights.begin(), heights.end());
    btHeightfieldTerrainShape field(kGrid, kGrid, heights.data(), *lo, *hi, 1, false);
    field.setLocalScaling(btVector3(kExtent / (kGrid - 1), 1, kExtent / (kGrid - 1)));
    btCollisionObject ground;
    ground.setCollisionShape(&field);
    ground.setWorldTransform(
        btTransform(btQuaternion::getIdentity(), btVector3(0, 0.5f * (*lo + *hi), 0)));
    world.addCollisionObject(&ground, btBroadphaseProxy::StaticFilter,
                             btBroadphaseProxy::AllFilter);
    btBoxShape box(btVector3(0.5f, 0.5f, 0.5f));
    btVector3 inertia;
    box.calculateLocalInertia(1.0f, inertia);
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    for (int i = 0; i < kBoxes; ++i) {
        btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &box, inertia);
        auto body = std::make_unique<btRigidBody>(info);
        const ts::Vec3 p = BoxStart(i);
        body->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
        body->setDamping(0.0f, 1.0f - std::exp(-0.05f));
        world.addRigidBody(body.get());
        bodies.push_back(std::move(body));
    }
    const double t0 = ThreadSeconds();
    for (int s = 0; s < kPileSteps; ++s)
        world.stepSimulation(0.02f, 0);
    const double seconds = ThreadSeconds() - t0;
    for (auto& b : bodies)
        world.removeRigidBody(b.get());
    world.removeCollisionObject(&ground);
    return seconds;
}

// The same pile as scene objects with Body and BoxShape components, stepped by engine frames.
// Returns the processor time of the frames, seconds.
double EnginePileSeconds() {
    auto engine = bench::MakeEngine();
    ts::Scene& scene = *engine->scene();
    ts::Object* ground = scene.createObject("Ground");
    ground->setActive(false);
    auto* terrain = ground->addComponent<ts::TerrainShape>();
    terrain->resolution = kGrid;
    terrain->size = {kExtent, kRelief, kExtent};
    for (int r = 0; r < kGrid; ++r)
        for (int c = 0; c < kGrid; ++c)
            terrain->heights.push_back(Relief(r, c));
    ground->setActive(true);
    for (int i = 0; i < kBoxes; ++i) {
        ts::Object* o = scene.createObject("Box");
        o->setPosition(BoxStart(i));
        o->addComponent<ts::Body>();
        o->addComponent<ts::BoxShape>();
    }
    engine->runFrame(0.0f); // starts everything
    const double t0 = ThreadSeconds();
    for (int s = 0; s < kPileSteps; ++s)
        engine->runFrame(0.02f);
    return ThreadSeconds() - t0;
}

// Both piles in alternation; "engine_over_raw" is the ratio of their best stepping times.
void BM_PileEngineOverRaw(benchmark::State& state) {
    double raw = 0.0, engine = 0.0;
    for (auto _ : state) {
        const double r = RawPileSeconds();
        const double e = EnginePileSeconds();
        raw = raw > 0.0 ? std::min(raw, r) : r;
        engine = engine > 0.0 ? std::min(engine, e) : e;
        state.SetIterationTime(r + e);
    }
    state.counters["raw_ms_per_step"] = raw * 1000.0 / kPileSteps;
    state.counters["engine_ms_per_step"] = engine * 1000.0 / kPileSteps;
    state.counters["engine_over_raw"] = engine / raw;
}
BENCHMARK(BM_PileEngineOverRaw)
    ->Iterations(kPileRounds)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// --- queries among static shapes ---

constexpr int kStatics = 2000;

std::unique_ptr<ts::Engine> StaticField() {
    auto engine = bench::MakeEngine();
    ts::Scene& scene = *engine->scene();
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> across(-100.0f, 100.0f), up(0.0f, 50.0f),
        size(0.5f, 4.0f);
    for (int i = 0; i < kStatics; ++i) {
        ts::Object* o = scene.createObject("Static");
        o->setPosition({across(rng), up(rng), across(rng)});
        if (i % 2)
            o->addComponent<ts::BoxShape>()->size = ts::Vec3(size(rng));
        else
            o->addComponent<ts::SphereShape>();
    }
    return engine;
}

void BM_Raycasts10k(benchmark::State& state) {
    auto engine = StaticField();
    ts::PhysicsWorld& physics = engine->scene()->physics();
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> across(-100.0f, 100.0f), unit(-1.0f, 1.0f);
    int hits = 0;
    for (auto _ : state)
        for (int i = 0; i < 10000; ++i)
            hits += physics
                        .raycast({across(rng), 25.0f, across(rng)},
                                 {unit(rng), unit(rng), unit(rng)}, 100.0f)
                        .has_value();
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations() * 10000);
    state.counters["us_per_ray"] = benchmark::Counter(
        static_cast<double>(state.iterations() * 10000),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}
BENCHMARK(BM_Raycasts10k)->Unit(benchmark::kMillisecond);

void BM_SphereOverlaps1k(benchmark::State& state) {
    auto engine = StaticField();
    ts::PhysicsWorld& physics = engine->scene()->physics();
    std::mt19937 rng(13);
    std::uniform_real_distribution<float> across(-100.0f, 100.0f), up(0.0f, 50.0f);
    size_t found = 0;
    for (auto _ : state)
        for (int i = 0; i < 1000; ++i)
            found += physics.overlapSphere({across(rng), up(rng), across(rng)}, 10.0f).size();
    benchmark::DoNotOptimize(found);
    state.SetItemsProcessed(state.iterations() * 1000);
    state.counters["shapes_per_query"] =
        static_cast<double>(found) / static_cast<double>(state.iterations() * 1000);
}
BENCHMARK(BM_SphereOverlaps1k)->Unit(benchmark::kMillisecond);

// --- a stream of projectiles ---

long ResidentKiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// 10 shots per step (500 a second), each living one second, for 60 s of game time over a
// terrain with a few targets; RSS is read after 10 s and at the end.
void BM_ProjectileStream60s(benchmark::State& state) {
    long afterWarmUp = 0, atEnd = 0;
    double stepSeconds = 0.0;
    constexpr int kSteps = 3000;
    for (auto _ : state) {
        auto engine = bench::MakeEngine();
        ts::Scene& scene = *engine->scene();
        ts::Object* ground = scene.createObject("Ground");
        ground->addComponent<ts::TerrainShape>()->size = {400.0f, 1.0f, 400.0f};
        for (int i = 0; i < 20; ++i) {
            ts::Object* target = scene.createObject("Target");
            target->setPosition({i * 10.0f - 100.0f, 5.0f, 60.0f});
            target->addComponent<ts::BoxShape>()->size = {4.0f, 10.0f, 0.2f};
        }
        std::mt19937 rng(17);
        std::uniform_real_distribution<float> spread(-1.0f, 1.0f);
        const auto t0 = Clock::now();
        for (int s = 0; s < kSteps; ++s) {
            for (int k = 0; k < 10; ++k) {
                ts::Object* shot = scene.createObject("bullet_normal(Clone)");
                shot->setActive(false); // fields first, as a template's copy has them
                shot->setPosition({spread(rng) * 100.0f, 5.0f, 0.0f});
                auto* body = shot->addComponent<ts::Body>();
                body->mass = 0.1f;
                body->continuous = true;
                shot->addComponent<ts::SphereShape>()->radius = 0.1f;
                shot->setActive(true);
                body->setVelocity({spread(rng) * 5.0f, spread(rng), 150.0f});
                scene.destroy(shot, 1.0f);
            }
            engine->runFrame(0.02f);
            if (s == 500)
                afterWarmUp = ResidentKiB();
        }
        stepSeconds = Seconds(t0) / kSteps;
        atEnd = ResidentKiB();
        state.SetIterationTime(Seconds(t0));
    }
    state.counters["us_per_step"] = stepSeconds * 1e6;
    state.counters["rss_kib_at_10s"] = static_cast<double>(afterWarmUp);
    state.counters["rss_kib_at_60s"] = static_cast<double>(atEnd);
}
BENCHMARK(BM_ProjectileStream60s)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
