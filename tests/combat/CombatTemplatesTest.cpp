// The game's projectile, effect and wreck templates: each builds into a real object with a body,
// a shape and a renderer, carries the components that give it its behaviour, and its tag.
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
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneFile.h"
#include "physics/Body.h"
#include "physics/Shape.h"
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
};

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
    {"impact", "Particle", Has<DeadTime>()},
    {"splash", "Particle", Has<DeadTime>()},
    {"hit_spark", "Particle", Has<FlashLight>()},
    {"smoke", "Particle", Has<DeadTime>()},
    {"debris", "Particle", Has<ts::Body>()},
    {"explosion", "Particle",
     [](const ts::Object& o) {
         return o.getComponent<Explosion>() && o.getComponent<ExplosionObject>() &&
                o.getComponent<FlashLight>();
     }},
    {"explosion_crash", "Particle", Has<ExplosionObject>()},
    {"splash_crash", "Particle", Has<DeadTime>()},
    {"f16a_Dead", "Particle", Has<DeadTime>()},
    {"f16a_Dead_off", "Particle", Has<DeadTime>()},
    {"helicopter_Dead", "Particle", Has<DeadTime>()},
    {"drone_Dead", "Particle", Has<DeadTime>()},
};

class CombatTemplates : public ::testing::TestWithParam<TemplateCase> {};

TEST_P(CombatTemplates, SpawnAsRealObjects) {
    const TemplateCase& c = GetParam();
    ts::Log::SetEcho(false);
    ts::EngineConfig config;
    config.assets = ts::AssetPaths(TS_SOURCE_ASSETS, TS_GENERATED_ASSETS);
    ts::Engine engine(config);
    ts::Scene scene(engine, "templates");
    std::string error;
    ts::Object* copy = ts::SceneBuilder(engine, scene)
                           .instantiate(c.name, ts::Vec3(0, 100, 0), ts::Quat(1, 0, 0, 0), error);
    ASSERT_NE(copy, nullptr) << error;
    EXPECT_EQ(copy->name(), std::string(c.name) + "(Clone)");
    EXPECT_EQ(copy->tag(), c.tag);
    EXPECT_NE(copy->getComponent<ts::Body>(), nullptr);
    EXPECT_NE(copy->getComponent<ts::Shape>(), nullptr);
    EXPECT_NE(copy->getComponentInChildren<ts::Renderer>(), nullptr);
    EXPECT_TRUE(c.behaviour(*copy));
}

INSTANTIATE_TEST_SUITE_P(Game, CombatTemplates, ::testing::ValuesIn(kTemplates),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             for (char& ch : n)
                                 if (ch == ' ')
                                     ch = '_';
                             return n;
                         });

} // namespace
