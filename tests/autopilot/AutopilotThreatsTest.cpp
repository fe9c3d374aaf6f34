// The autopilot's choices among ships, guns and aircraft: a guided missile at a time at each
// enemy, the enemy whose guns have the helicopter within reach fought before the one it flew
// to, an enemy too high above for the nose backed away from, and a dying one left alone.
#include "AutopilotTestKit.h"
#include "CaseName.h"
#include "combat/CombatTestKit.h"

#include "autopilot/AutopilotPilot.h"
#include "combat/MoverMYMissile.h"
#include "player/GlobalGameState.h"
#include "player/WeaponLauncher.h"

namespace {

using autopilot_test::BuildPlayer;
using autopilot_test::Fly;
using combat_test::CombatWorld;

ts::Object* BuildShip(CombatWorld& w, const std::string& name, const ts::Vec3& at) {
    return w.build({{"name", name}, {"tag", "Enemy"}, {"position", {at.x, at.y, at.z}}});
}

// One of the player's guided missiles in the air, homing on `target` (its motion left off).
void LaunchAt(CombatWorld& w, ts::Object& target) {
    ts::Object* missile =
        w.build({{"name", "guided_missile"},
                 {"tag", "missile"},
                 {"position", {0, 90, 20}},
                 {"components", {{{"type", "MoverMYMissile"}, {"enabled", false}}}}});
    missile->getComponent<MoverMYMissile>()->target = &target;
}

struct HomingCase {
    const char* name;
    int onTheLocked; // missiles homing on the locked ship
    int onTheOther;  // missiles homing on another ship
    bool fires;
};
void PrintTo(const HomingCase& c, std::ostream* os) {
    *os << c.name;
}

class GuidedOneAtATime : public ::testing::TestWithParam<HomingCase> {};

// A second missile at a ship the first will sink is one the jets will miss.
TEST_P(GuidedOneAtATime, WaitsWhileAMissileIsHomingOnTheLockedShip) {
    const HomingCase& c = GetParam();
    CombatWorld w;
    BuildPlayer(w);
    ts::Object* locked = BuildShip(w, "Locked", {0, 0, 200});
    ts::Object* other = BuildShip(w, "Other", {150, 0, 250});
    for (int i = 0; i < c.onTheLocked; ++i)
        LaunchAt(w, *locked);
    for (int i = 0; i < c.onTheOther; ++i)
        LaunchAt(w, *other);
    GlobalGameState::guidedMissiles = 20;
    WeaponLauncher* guided =
        w.scene().find("Player/weapon/GuideMissile")->getComponent<WeaponLauncher>();
    AutopilotPilot pilot;
    const PilotInput in = Fly(w, pilot, 10, [&] { guided->lockedTarget = locked; });
    EXPECT_EQ(in.zones[4], c.fires);
}

INSTANTIATE_TEST_SUITE_P(Homing, GuidedOneAtATime,
                         ::testing::Values(HomingCase{"NoneInTheAir", 0, 0, true},
                                           HomingCase{"OneOnTheLockedShip", 1, 0, false},
                                           HomingCase{"OneOnAnotherShip", 0, 1, true}),
                         ts::test::CaseName());

struct ThreatCase {
    const char* name;
    ts::Vec3 gun; // the enemy machine gun, from the helicopter
    bool wall;    // a wall stands between them
    bool turnsOnTheGun;
};
void PrintTo(const ThreatCase& c, std::ostream* os) {
    *os << c.name;
}

class ThreatFirst : public ::testing::TestWithParam<ThreatCase> {};

// A ship without guns lies ahead, the nearest; a machine gun (reach 200) off to the side
// behind is fought first once the helicopter is within its reach and in its sight.
TEST_P(ThreatFirst, TurnsOnTheGunThatReachesTheHelicopter) {
    const ThreatCase& c = GetParam();
    CombatWorld w;
    ts::Object* player = BuildPlayer(w);
    BuildShip(w, "Unarmed", player->position() + ts::Vec3(0, -100, 120));
    const ts::Vec3 at = player->position() + c.gun;
    ts::Object* gun = w.build({{"name", "Gunboat"},
                               {"tag", "Enemy"},
                               {"position", {at.x, at.y, at.z}},
                               {"components", {{{"type", "ShootBullet"}, {"rangeKind", 0}}}}});
    if (c.wall) {
        const ts::Vec3 middle = player->position() + c.gun * 0.5f;
        w.build({{"name", "Wall"},
                 {"position", {middle.x, middle.y, middle.z}},
                 {"components", {{{"type", "BoxShape"}, {"size", {60, 60, 60}}}}}});
    }
    GlobalGameState::guidedMissiles = 0;
    AutopilotPilot pilot;
    Fly(w, pilot, 10);
    EXPECT_EQ(pilot.target() == gun, c.turnsOnTheGun) << pilot.target()->name();
}

INSTANTIATE_TEST_SUITE_P(
    Guns, ThreatFirst,
    ::testing::Values(ThreatCase{"WithinReach", {150, -100, -80}, false, true},
                      ThreatCase{"JustBeyondReach", {200, -100, -80}, false, false},
                      ThreatCase{"BehindAWall", {150, -100, -80}, true, false}),
    ts::test::CaseName());

struct AboveCase {
    const char* name;
    bool jet;
    ts::Vec3 at; // the aircraft, from the helicopter
    bool backsAway;
};
void PrintTo(const AboveCase& c, std::ostream* os) {
    *os << c.name;
}

class HighAbove : public ::testing::TestWithParam<AboveCase> {};

// The nose rises too little to put the cross on an aircraft high above: the helicopter backs
// away until the aircraft is low enough in its view.
TEST_P(HighAbove, BacksAwayFromAnAircraftTooHighForTheNose) {
    const AboveCase& c = GetParam();
    CombatWorld w;
    ts::Object* player = BuildPlayer(w);
    const ts::Vec3 at = player->position() + c.at;
    ts::Json aircraft = {
        {"name", "Aircraft"}, {"tag", "AirEnemy"}, {"position", {at.x, at.y, at.z}}};
    if (c.jet)
        aircraft["components"] = {{{"type", "FlightSystem"}, {"enabled", false}}};
    w.build(aircraft);
    // Nothing to fire, so the nose limit alone decides (with rounds left the jet rules take over).
    GlobalGameState::bullets = 0;
    GlobalGameState::missiles = 0;
    GlobalGameState::guidedMissiles = 0;
    AutopilotPilot pilot;
    const PilotInput in = Fly(w, pilot, 10);
    EXPECT_EQ(in.zones[1], c.backsAway);
    EXPECT_FALSE(in.zones[0]);
}

INSTANTIATE_TEST_SUITE_P(
    Aircraft, HighAbove,
    ::testing::Values(AboveCase{"HelicopterHighAbove", false, {0, 40, 90}, true},
                      AboveCase{"HelicopterLevel", false, {0, 5, 90}, false},
                      AboveCase{"JetHighAbove", true, {0, 40, 90}, true}),
    ts::test::CaseName());

struct DownCase {
    const char* name;
    ts::Json nearest; // the nearest ship's component: its state as the eye sees it
    bool attacked;
};
void PrintTo(const DownCase& c, std::ostream* os) {
    *os << c.name;
}

class DyingEnemies : public ::testing::TestWithParam<DownCase> {};

// A ship sinking or a burning wreck is only waiting to go: hits on it raise more explosions,
// so the helicopter turns to the next enemy instead.
TEST_P(DyingEnemies, AreLeftForTheNextEnemy) {
    const DownCase& c = GetParam();
    CombatWorld w;
    ts::Object* player = BuildPlayer(w);
    const ts::Vec3 at = player->position() + ts::Vec3(0, -100, 120);
    ts::Object* nearest = w.build({{"name", "Nearest"},
                                   {"tag", "Enemy"},
                                   {"position", {at.x, at.y, at.z}},
                                   {"components", ts::Json::array({c.nearest})}});
    BuildShip(w, "Farther", player->position() + ts::Vec3(0, -100, 400));
    GlobalGameState::guidedMissiles = 0;
    AutopilotPilot pilot;
    Fly(w, pilot, 10);
    ASSERT_NE(pilot.target(), nullptr);
    EXPECT_EQ(pilot.target() == nearest, c.attacked) << pilot.target()->name();
}

INSTANTIATE_TEST_SUITE_P(
    Ships, DyingEnemies,
    ::testing::Values(DownCase{"Afloat", {{"type", "ShipDestroyer"}, {"enabled", false}}, true},
                      DownCase{"Sinking",
                               {{"type", "ShipDestroyer"}, {"enabled", false}, {"health", -20}},
                               false},
                      DownCase{"SmallVesselSinking",
                               {{"type", "ManageHealth"}, {"enabled", false}, {"sinking", true}},
                               false},
                      DownCase{"BurningTruck",
                               {{"type", "TruckDestroyer"}, {"enabled", false}, {"health", 0}},
                               false}),
    ts::test::CaseName());

} // namespace
