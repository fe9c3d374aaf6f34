// The ground and sea enemies against a hovering helicopter, through real templates and real
// physics: each kind's fire lowers the player's health and never its own, and the player's
// own shots hurt every kind.
#include "CaseName.h"
#include "TestKit.h"
#include "enemies/AntiAirGunDestroyer.h"
#include "enemies/ManageHealth.h"
#include "enemies/ShipDestroyer.h"
#include "enemies/SoldierDestroyer.h"
#include "enemies/TruckDestroyer.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "flow/GlobalEngine.h"
#include "physics/Body.h"
#include "player/GlobalGameState.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr float kStep = 0.02f;

// The health an enemy's owner keeps, whichever kind it is.
float HealthOf(const ts::Object& enemy) {
    if (const auto* d = enemy.getComponent<VehicleDestroyer>())
        return d->health;
    if (const auto* s = enemy.getComponent<SoldierDestroyer>())
        return s->health;
    if (const auto* m = enemy.getComponent<ManageHealth>())
        return m->health;
    return 0.0f;
}

class Battle {
public:
    Battle() : engine(Config()) {
        ts::Log::SetEcho(false);
        ts::Log::Clear();
        GlobalEngine::Reset();
        GlobalGameState::maxHealth = 100.0f;
        GlobalGameState::health = 100.0f;
        EXPECT_EQ(engine.loadScene("empty"), "");
    }
    ~Battle() { GlobalGameState::health = GlobalGameState::maxHealth; }

    static ts::EngineConfig Config() {
        return ts::test::TestConfig(ts::test::FixturesOverGame("core"));
    }

    ts::Object* place(const char* templateName, const ts::Vec3& at, float heading = 0.0f) {
        ts::Object* o =
            engine.scene()->spawn(ts::Template{templateName}, at, ts::FromEuler({0, heading, 0}));
        EXPECT_NE(o, nullptr) << templateName;
        return o;
    }

    // Runs until `done` holds or `seconds` of game time have passed; true if it held.
    bool runUntil(double seconds, const std::function<bool()>& done) {
        while (engine.time().time < seconds) {
            engine.runFrame(kStep);
            if (done())
                return true;
        }
        return false;
    }

    ts::Engine engine;
};

struct FireCase {
    const char* name;
    const char* enemy;
    ts::Vec3 at;   // the helicopter hovers at (0, 60, 0)
    double within; // seconds
};

void PrintTo(const FireCase& c, std::ostream* os) {
    *os << c.name;
}

const FireCase kFire[] = {
    {"TrucksGunner", "truck", {0, 0, 120}, 20},
    {"AntiAircraftGun", "aa_gun", {30, 0, 120}, 20},
    {"Soldier", "soldier", {0, 0, 40}, 200},
    {"PatrolBoatsGunner", "patrol_boat", {-40, 0, 140}, 20},
    {"DestroyersRocketsAndGun", "destroyer", {0, 0, 150}, 20},
};

class EnemyFire : public ::testing::TestWithParam<FireCase> {};

TEST_P(EnemyFire, HurtsTheHoveringHelicopterAndNeverItself) {
    const FireCase& c = GetParam();
    Battle b;
    // Named as in a mission, so the gunners find it.
    b.place("Player", {0, 60, 0})->setName("Player");
    ts::Object* enemy = b.place(c.enemy, c.at, 180);
    ASSERT_NE(enemy, nullptr);
    b.engine.runFrame(kStep);
    const float own = HealthOf(*enemy);
    EXPECT_TRUE(b.runUntil(c.within, [] { return GlobalGameState::health < 100.0f; }))
        << "health " << GlobalGameState::health;
    EXPECT_EQ(HealthOf(*enemy), own);
    for (const ts::LogLine& line : ts::Log::Lines())
        EXPECT_NE(line.level, ts::LogLevel::Error) << line.text;
}

INSTANTIATE_TEST_SUITE_P(Kinds, EnemyFire, ::testing::ValuesIn(kFire), ts::test::CaseName());

struct StrikeCase {
    const char* name;
    const char* enemy;
    const char* shot; // a projectile of the player's: the gun's bullet or an explosive rocket
    float aimHeight;  // units above the enemy's origin
};

void PrintTo(const StrikeCase& c, std::ostream* os) {
    *os << c.name;
}

const StrikeCase kStrikes[] = {
    {"BulletOnTruck", "truck", "bullet_normal", 1.5f},
    {"BulletOnPatrolBoat", "patrol_boat", "bullet_normal", 1.0f},
    {"BulletOnDestroyer", "destroyer", "bullet_normal", 3.0f},
    {"BulletOnSmallVessel", "small_vessel", "bullet_normal", 0.5f},
    {"BulletOnSoldier", "soldier", "bullet_normal", 1.0f},
    {"BulletOnAntiAircraftGun", "aa_gun", "bullet_normal", 1.0f},
    {"RocketOnTruck", "truck", "bullet_minirocket", 1.5f},
    {"RocketOnPatrolBoat", "patrol_boat", "bullet_minirocket", 1.0f},
    {"RocketOnDestroyer", "destroyer", "bullet_minirocket", 3.0f},
    {"RocketOnSmallVessel", "small_vessel", "bullet_minirocket", 0.5f},
    {"RocketOnSoldier", "soldier", "bullet_minirocket", 1.0f},
    {"RocketOnAntiAircraftGun", "aa_gun", "bullet_minirocket", 1.0f},
};

class PlayersShot : public ::testing::TestWithParam<StrikeCase> {};

TEST_P(PlayersShot, HurtsEveryKindOfEnemy) {
    const StrikeCase& c = GetParam();
    Battle b;
    ts::Object* enemy = b.place(c.enemy, {0, 0, 60});
    const ts::Ref<ts::Object> target(enemy);
    b.engine.runFrame(kStep);
    const float before = HealthOf(*enemy);
    const ts::Vec3 from(0, c.aimHeight, 0);
    for (int shot = 0; shot < 3 && target; ++shot) {
        ts::Object* round = b.place(c.shot, from);
        ASSERT_NE(round, nullptr);
        b.runUntil(b.engine.time().time + 1.0, [] { return false; });
    }
    // A soldier's first hit kills it and takes it away at once.
    EXPECT_TRUE(!target || HealthOf(*target) < before);
    EXPECT_EQ(!target, std::string(c.enemy) == "soldier");
}

INSTANTIATE_TEST_SUITE_P(Kinds, PlayersShot, ::testing::ValuesIn(kStrikes), ts::test::CaseName());

} // namespace
