// The game's ground and sea enemies as templates: each builds into an enemy tagged "Enemy"
// whose colliders all sit on the "Enemy" layer, with its health owner and bar, muzzles outside
// its own colliders, rounds that pass through enemies, and references that resolve inside the
// copy.
#include "CaseName.h"
#include "TestKit.h"
#include "enemies/AntiAirGunDestroyer.h"
#include "enemies/ManageHealth.h"
#include "enemies/ShipDestroyer.h"
#include "enemies/ShootBullet.h"
#include "enemies/SoldierBehaviour.h"
#include "enemies/SoldierDestroyer.h"
#include "enemies/TruckDestroyer.h"
#include "enemies/enemyHealthBar.h"
#include "engine/Engine.h"
#include "engine/Layers.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneFile.h"
#include "physics/Shape.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Check = std::function<bool(const ts::Object&)>;

template <class T>
Check Has() {
    return [](const ts::Object& o) { return o.getComponent<T>() != nullptr; };
}

struct EnemyCase {
    const char* name;
    Check health;
    const char* collider; // the child the damage routing needs, or ""
    bool bar;
};

void PrintTo(const EnemyCase& c, std::ostream* os) {
    *os << c.name;
}

const EnemyCase kEnemies[] = {
    {"truck", Has<TruckDestroyer>(), "", true},
    {"patrol_boat", Has<ShipDestroyer>(), "PatrolBoat", true},
    {"destroyer", Has<ShipDestroyer>(), "Destroyer", true},
    {"small_vessel", Has<ManageHealth>(), "", false},
    {"soldier", Has<SoldierDestroyer>(), "", true},
    {"aa_gun", Has<AntiAirGunDestroyer>(), "", true},
};

class EnemyTemplates : public ::testing::TestWithParam<EnemyCase> {};

TEST_P(EnemyTemplates, BuildIntoCompleteEnemies) {
    const EnemyCase& c = GetParam();
    ts::Log::SetEcho(false);
    ts::Log::Clear();
    ts::Engine engine(ts::test::TestConfig(ts::test::GameAssets()));
    ts::Scene scene(engine, "templates");
    std::string error;
    ts::Object* enemy = ts::SceneBuilder(engine, scene)
                            .instantiate(c.name, ts::Vec3(0, 0, 0), ts::Quat(1, 0, 0, 0), error);
    ASSERT_NE(enemy, nullptr) << error;
    EXPECT_EQ(enemy->tag(), "Enemy");
    EXPECT_TRUE(c.health(*enemy));
    EXPECT_EQ(enemy->getComponent<enemyHealthBar>() != nullptr, c.bar);
    if (*c.collider) {
        const ts::Object* part = enemy->findChild(c.collider);
        ASSERT_NE(part, nullptr);
        EXPECT_NE(part->getComponent<ts::Shape>(), nullptr);
    }
    const auto shapes = enemy->getComponentsInChildren<ts::Shape>(true);
    ASSERT_FALSE(shapes.empty());
    for (const ts::Shape* s : shapes)
        EXPECT_EQ(s->object().layer(), ts::layer::kEnemy) << s->object().path();
    // Every muzzle lies outside every collider of its own enemy.
    std::vector<const ts::Object*> muzzles;
    for (const ShootBullet* gun : enemy->getComponentsInChildren<ShootBullet>(true))
        muzzles.push_back(&gun->object());
    if (const auto* soldier = enemy->getComponent<SoldierBehaviour>())
        muzzles.push_back(soldier->muzzle.get());
    for (const ts::Object* muzzle : muzzles) {
        ASSERT_NE(muzzle, nullptr);
        for (const ts::Shape* s : shapes)
            EXPECT_FALSE(s->contains(muzzle->position()))
                << muzzle->path() << " inside " << s->object().path();
    }
    // Every round it fires flies on the "EnemyShot" layer, through every enemy.
    std::vector<ts::Template> rounds;
    for (const ShootBullet* gun : enemy->getComponentsInChildren<ShootBullet>(true))
        rounds.push_back(gun->bulletTemplate);
    if (const auto* soldier = enemy->getComponent<SoldierBehaviour>())
        rounds.push_back(soldier->bulletTemplate);
    for (const ts::Template& round : rounds) {
        const ts::Object* shot =
            ts::SceneBuilder(engine, scene)
                .instantiate(round.name, ts::Vec3(0, 100, 0), ts::Quat(1, 0, 0, 0), error);
        ASSERT_NE(shot, nullptr) << round.name << ": " << error;
        EXPECT_EQ(shot->layer(), ts::layer::kEnemyShot) << round.name;
    }
    for (const ts::LogLine& line : ts::Log::Lines())
        EXPECT_NE(line.level, ts::LogLevel::Error) << line.text;
}

INSTANTIATE_TEST_SUITE_P(Enemies, EnemyTemplates, ::testing::ValuesIn(kEnemies),
                         ts::test::CaseName());

} // namespace
