// The game's projectile, effect and wreck templates: each builds into a real object with something
// drawn (a renderer or particles), carries the components that give it its behaviour, and its
// tag. Projectiles, debris and wrecks fly by physics, with a body and a shape; effect objects have
// neither, since nothing touches them (a burst of blasts would otherwise pair its volumes by the
// thousand in every step).
#include "CaseName.h"
#include "TestKit.h"
#include "combat/Damage.h"
#include "combat/DeadTime.h"
#include "combat/Explosion.h"
#include "combat/ExplosionObject.h"
#include "combat/FlashLight.h"
#include "combat/MoverBullet.h"
#include "combat/MoverGuideMissile.h"
#include "combat/MoverMYMissile.h"
#include "combat/MoverMissile.h"
#include "engine/Engine.h"
#include "engine/Layers.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneFile.h"
#include "physics/Body.h"
#include "physics/Shape.h"
#include "render/ParticleEmitter.h"
#include "render/Renderer.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Check = std::function<bool(const ts::Object&)>;

template <class T>
Check Has() {
    return [](const ts::Object& o) { return o.getComponent<T>() != nullptr; };
}

struct TemplateCase {
    const char* name;
    const char* tag;
    Check behaviour;
    bool physical = true; // has a body and a shape
};
void PrintTo(const TemplateCase& c, std::ostream* os) {
    *os << c.name;
}

const TemplateCase kTemplates[] = {
    {"bullet_normal", "Bullet", Has<MoverBullet>()},
    {"bullet_minirocket", "Bullet",
     [](const ts::Object& o) {
         return o.getComponent<MoverMissile>() && o.getComponent<Damage>()->explosive;
     }},
    {"guided_missile", "missile", Has<MoverMYMissile>()},
    {"bullet_enemy", "bullet", Has<MoverBullet>()},
    {"bullet_enemy air", "bullet", Has<MoverBullet>()},
    {"bullet_rocket enemy", "missile", Has<MoverMissile>()},
    {"guided_missile enemy", "missile", Has<MoverGuideMissile>()},
    {"impact", "Particle", Has<DeadTime>(), false},
    {"splash", "Particle", Has<DeadTime>(), false},
    {"hit_spark", "Particle", Has<FlashLight>(), false},
    {"smoke", "Particle", Has<DeadTime>(), false},
    {"debris", "Particle",
     [](const ts::Object& o) {
         // On its own layer, so the pieces of one blast do not all collide with each other.
         return o.getComponent<ts::Body>() && o.layer() == ts::layer::kDebris;
     }},
    {"explosion", "Particle",
     [](const ts::Object& o) {
         return o.getComponent<Explosion>() && o.getComponent<ExplosionObject>() &&
                o.getComponent<FlashLight>();
     },
     false},
    {"explosion_crash", "Particle", Has<ExplosionObject>(), false},
    {"splash_crash", "Particle", Has<DeadTime>(), false},
    {"f16a_Dead", "Particle", Has<DeadTime>()},
    {"f16a_Dead_off", "Particle", Has<DeadTime>()},
    {"helicopter_Dead", "Particle", Has<DeadTime>()},
    {"drone_Dead", "Particle", Has<DeadTime>()},
};

class CombatTemplates : public ::testing::TestWithParam<TemplateCase> {};

TEST_P(CombatTemplates, SpawnAsRealObjects) {
    const TemplateCase& c = GetParam();
    ts::Log::SetEcho(false);
    ts::Engine engine(ts::test::TestConfig(ts::test::GameAssets()));
    ts::Scene scene(engine, "templates");
    std::string error;
    ts::Object* copy = ts::SceneBuilder(engine, scene)
                           .instantiate(c.name, ts::Vec3(0, 100, 0), ts::Quat(1, 0, 0, 0), error);
    ASSERT_NE(copy, nullptr) << error;
    EXPECT_EQ(copy->name(), std::string(c.name) + "(Clone)");
    EXPECT_EQ(copy->tag(), c.tag);
    if (c.physical) {
        EXPECT_NE(copy->getComponent<ts::Body>(), nullptr);
        EXPECT_NE(copy->getComponent<ts::Shape>(), nullptr);
    } else {
        EXPECT_EQ(copy->getComponentInChildren<ts::Body>(), nullptr);
        EXPECT_EQ(copy->getComponentInChildren<ts::Shape>(), nullptr);
    }
    EXPECT_TRUE(copy->getComponentInChildren<ts::Renderer>() ||
                copy->getComponentInChildren<ts::ParticleEmitter>());
    EXPECT_TRUE(c.behaviour(*copy));
}

INSTANTIATE_TEST_SUITE_P(Game, CombatTemplates, ::testing::ValuesIn(kTemplates),
                         ts::test::CaseName());

} // namespace

namespace {

// The guided missiles of the game in flight: an engine on the game's own assets.
struct GameRange {
    GameRange() : engine(Config()) { EXPECT_EQ(engine.loadScene("empty"), ""); }
    static ts::EngineConfig Config() {
        ts::Log::SetEcho(false);
        return ts::test::TestConfig(ts::test::FixturesOverGame("core"));
    }
    ts::Object* spawn(const std::string& name, const ts::Vec3& at) {
        return engine.scene()->spawn({name}, at, ts::Quat(1, 0, 0, 0));
    }
    void seconds(float s) {
        for (int i = 0; i < static_cast<int>(s / 0.02f + 0.5f); ++i)
            engine.runFrame(0.02f);
    }
    int count(const std::string& name) const {
        int n = 0;
        for (const ts::Object* o : engine.scene()->allObjects())
            n += o->name() == name;
        return n;
    }
    ts::Engine engine;
};

// A guided missile that misses goes off half a second before its lifetime ends, before the
// 5-second cap of every shot removes it without an effect.
TEST(GuidedMissileTemplates, AMissGoesOffBeforeTheCap) {
    for (const char* name : {"guided_missile", "guided_missile enemy"}) {
        SCOPED_TRACE(name);
        GameRange range;
        ASSERT_NE(range.spawn(name, {0, 500, 0}), nullptr);
        range.seconds(4.9f);
        EXPECT_EQ(range.count(std::string(name) + "(Clone)"), 0);
        EXPECT_EQ(range.count("explosion(Clone)"), 1);
    }
}

// The player's guided missile seeks air targets as its launcher locks them: with no target
// it takes a drone ("AirEnemy") ahead of it.
TEST(GuidedMissileTemplates, PlayersMissileReacquiresAnAirTarget) {
    GameRange range;
    std::string error;
    ts::Object* drone = ts::SceneBuilder(range.engine, *range.engine.scene())
                            .addObject(ts::Json::parse(R"({"name": "Drone", "tag": "AirEnemy",
                                 "position": [0, 500, 80]})"),
                                       "test", error);
    ASSERT_NE(drone, nullptr) << error;
    ts::Object* missile = range.spawn("guided_missile", {0, 500, 0});
    ASSERT_NE(missile, nullptr);
    range.seconds(0.6f); // past the seeker's delay of 20 frames
    EXPECT_EQ(missile->getComponent<MoverMYMissile>()->target.get(), drone);
}

} // namespace
