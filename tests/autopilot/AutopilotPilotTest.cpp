// The autopilot against jets: a guided missile fired at a locked jet only when a missile can
// catch it, climbing to it, and kept back for the jets while they fly; the gun fired while its
// rounds' line passes through the point the jet will reach, the nose tipped to put it there.
#include "AutopilotTestKit.h"
#include "CaseName.h"
#include "combat/CombatTestKit.h"

#include "autopilot/AutopilotPilot.h"
#include "mission/Indicator.h"
#include "player/GlobalGameState.h"
#include "player/WeaponLauncher.h"
#include "render/Camera.h"

namespace {

using autopilot_test::BuildPlayer;
using autopilot_test::Fly;
using combat_test::CombatWorld;
using combat_test::kFrame;

// A jet the test moves by hand: its flight model is off.
ts::Object* BuildJet(CombatWorld& w, const ts::Vec3& at) {
    return w.build({{"name", "f16a"},
                    {"tag", "AirEnemy"},
                    {"position", {at.x, at.y, at.z}},
                    {"components", {{{"type", "FlightSystem"}, {"enabled", false}}}}});
}

// Flies `pilot` for half a second while `jet` moves at `velocity` and stays locked; whether the
// guided missile zone is held at the end.
bool FiresGuided(CombatWorld& w, AutopilotPilot& pilot, ts::Object& locked, ts::Object* jet,
                 const ts::Vec3& velocity) {
    WeaponLauncher* guided =
        w.scene().find("Player/weapon/GuideMissile")->getComponent<WeaponLauncher>();
    return Fly(w, pilot, 30,
               [&] {
                   if (jet)
                       jet->setPosition(jet->position() + velocity * kFrame);
                   guided->lockedTarget = &locked;
               })
        .zones[4];
}

// A helicopter "Player" at 100 units with its gun (one muzzle) and the aiming cross at the
// screen's middle, the main camera `cameraRise` units above the gun, looking level along it;
// its health full, 100 rounds and no guided missiles.
ts::Object* BuildGunship(CombatWorld& w, float cameraRise) {
    const ts::Json muzzle = {{"name", "Muzzle"}};
    const ts::Json gun = {
        {"name", "Bullet"},
        {"components",
         {{{"type", "WeaponLauncher"}, {"muzzles", {"Player/weapon/Bullet/Muzzle"}}}}},
        {"children", ts::Json::array({muzzle})}};
    const ts::Json weapon = {{"name", "weapon"}, {"children", ts::Json::array({gun})}};
    ts::Object* player = w.build({{"name", "Player"},
                                  {"tag", "Player"},
                                  {"position", {0, 100, 0}},
                                  {"components", {{{"type", "Indicator"}, {"enabled", false}}}},
                                  {"children", ts::Json::array({weapon})}});
    w.build({{"name", "Main Camera"},
             {"position", {0, 100 + cameraRise, 0}},
             {"components", {{{"type", "Camera"}}}}});
    player->getComponent<Indicator>()->aimPoint = {
        static_cast<float>(w.engine.screenWidth()) / 2.0f,
        static_cast<float>(w.engine.screenHeight()) / 2.0f};
    GlobalGameState::health = GlobalGameState::maxHealth;
    GlobalGameState::bullets = 100;
    GlobalGameState::guidedMissiles = 0;
    return player;
}

// A gunship (BuildGunship) flown for a second and a half (long enough for the eye to have the
// jet's motion) beside a jet `at` units from the gun moving at `velocity`: the input of the
// last frame.
PilotInput GunshipBesideJet(float cameraRise, const ts::Vec3& at, const ts::Vec3& velocity) {
    CombatWorld w;
    ts::Object* player = BuildGunship(w, cameraRise);
    ts::Object* jet = BuildJet(w, player->position() + at);
    AutopilotPilot pilot;
    return Fly(w, pilot, 90, [&] { jet->setPosition(jet->position() + velocity * kFrame); });
}

struct JetCase {
    const char* name;
    ts::Vec3 at;       // from the helicopter
    ts::Vec3 velocity; // units per second
    bool fires;
};
void PrintTo(const JetCase& c, std::ostream* os) {
    *os << c.name;
}

class GuidedAtJets : public ::testing::TestWithParam<JetCase> {};

TEST_P(GuidedAtJets, FiresOnlyWhenAMissileCanCatchTheJet) {
    const JetCase& c = GetParam();
    CombatWorld w;
    ts::Object* player = BuildPlayer(w);
    ts::Object* jet = BuildJet(w, player->position() + c.at);
    GlobalGameState::guidedMissiles = 20;
    AutopilotPilot pilot;
    EXPECT_EQ(FiresGuided(w, pilot, *jet, jet, c.velocity), c.fires);
}

INSTANTIATE_TEST_SUITE_P(
    Jets, GuidedAtJets,
    ::testing::Values(JetCase{"ComingInAbove", {0, 50, 150}, {0, 0, -40}, true},
                      JetCase{"SlowAndAboveMovingAway", {0, 60, 120}, {0, 10, 40}, true},
                      JetCase{"LevelWithTheHelicopter", {0, 0, 150}, {0, 0, -40}, false},
                      JetCase{"BelowTheHelicopter", {0, -40, 150}, {0, 0, -40}, false},
                      JetCase{"FleeingFasterThanAMissile", {0, 50, 150}, {0, 0, 200}, false},
                      JetCase{"TooFarForTheChase", {0, 150, 450}, {0, 0, 0}, false},
                      JetCase{"CrossingTheSightLine", {0, 40, 100}, {200, 0, 0}, false}),
    ts::test::CaseName());

struct ReserveCase {
    const char* name;
    int guided; // guided missiles left
    int jets;   // jets still flying
    bool fires;
};
void PrintTo(const ReserveCase& c, std::ostream* os) {
    *os << c.name;
}

class GuidedAtShips : public ::testing::TestWithParam<ReserveCase> {};

// Six missiles are kept back for every jet still flying; only those beyond go to a ship.
TEST_P(GuidedAtShips, SpendsOnlyWhatTheJetsDoNotNeed) {
    const ReserveCase& c = GetParam();
    CombatWorld w;
    ts::Object* player = BuildPlayer(w);
    ts::Object* ship = w.build({{"name", "Ship"}, {"tag", "Enemy"}, {"position", {0, 0, 200}}});
    for (int i = 0; i < c.jets; ++i)
        BuildJet(w, player->position() + ts::Vec3(2000.0f + 100.0f * i, 0.0f, 2000.0f));
    GlobalGameState::guidedMissiles = c.guided;
    AutopilotPilot pilot;
    EXPECT_EQ(FiresGuided(w, pilot, *ship, nullptr, ts::Vec3(0.0f)), c.fires);
}

INSTANTIATE_TEST_SUITE_P(Reserve, GuidedAtShips,
                         ::testing::Values(ReserveCase{"NoJetsLeft", 1, 0, true},
                                           ReserveCase{"MoreThanTheJetsNeed", 13, 2, true},
                                           ReserveCase{"AllKeptForTheJets", 12, 2, false},
                                           ReserveCase{"NoneLeft", 0, 0, false}),
                         ts::test::CaseName());

struct GunCase {
    const char* name;
    float cameraRise;  // units the camera sits above the gun, looking level along it
    ts::Vec3 at;       // the jet, from the gun
    ts::Vec3 velocity; // units per second
    bool fires;
};
void PrintTo(const GunCase& c, std::ostream* os) {
    *os << c.name;
}

class GunAtJets : public ::testing::TestWithParam<GunCase> {};

// The helicopter cannot turn here (it has no flight control): the case is whether the rounds'
// line, from the gun's muzzle towards the cross's point far out, passes through where the jet
// will be.
TEST_P(GunAtJets, FiresWhileTheRoundsMeetTheJet) {
    const GunCase& c = GetParam();
    const PilotInput in = GunshipBesideJet(c.cameraRise, c.at, c.velocity);
    EXPECT_EQ(in.zones[2], c.fires);
    EXPECT_FALSE(in.zones[3]); // rockets are too slow for a jet
}

INSTANTIATE_TEST_SUITE_P(
    Jets, GunAtJets,
    ::testing::Values(GunCase{"StillAhead", 0, {0, 0, 200}, {0, 0, 0}, true},
                      GunCase{"CrossingAhead", 0, {0, 0, 200}, {60, 0, 0}, false},
                      GunCase{"CrossingIntoTheLine", 0, {-130.8f, 0, 200}, {60, 0, 0}, true},
                      GunCase{"OnTheCameraRayAboveTheRounds", 20, {0, 20, 200}, {0, 0, 0}, false},
                      GunCase{"OnTheRoundsLine", 20, {0, 4, 200}, {0, 0, 0}, true},
                      GunCase{"BeyondTheGunsReach", 0, {0, 0, 400}, {0, 0, 0}, false}),
    ts::test::CaseName());

struct AimCase {
    const char* name;
    float cameraRise;  // units the camera sits above the gun, looking level along it
    ts::Vec3 at;       // the jet, from the gun
    ts::Vec3 velocity; // units per second
    float lowest;      // the range of the forward tilt asked (g; negative raises the nose)
    float highest;
};
void PrintTo(const AimCase& c, std::ostream* os) {
    *os << c.name;
}

class AimAtJets : public ::testing::TestWithParam<AimCase> {};

// The ray through the cross passes beside a jet and meets nothing near, so the rounds go
// towards its point far out: the nose is tipped to put that point of the gun's line through
// the jet under the cross, not the jet itself, and is asked ahead of a climbing jet's line of
// sight, which it would otherwise trail.
TEST_P(AimAtJets, TipsTheNoseToPutTheRoundsOnTheJet) {
    const AimCase& c = GetParam();
    const PilotInput in = GunshipBesideJet(c.cameraRise, c.at, c.velocity);
    EXPECT_GE(in.tilt.y, c.lowest);
    EXPECT_LE(in.tilt.y, c.highest);
}

INSTANTIATE_TEST_SUITE_P(
    Jets, AimAtJets,
    ::testing::Values(
        AimCase{"LevelAndStill", 0, {0, 0, 200}, {0, 0, 0}, -0.02f, 0.02f},
        AimCase{"OnTheGunsLineBelowTheCamera", 20, {0, 0, 200}, {0, 0, 0}, 0.02f, 0.12f},
        AimCase{"RisingThroughTheSightLine", 0, {0, -9, 200}, {0, 6, 0}, -0.25f, -0.1f}),
    ts::test::CaseName());

// A slow jet out of the gun's reach is met where its course and the helicopter's cross: one
// passing ahead to the right turns the helicopter hard right, though it is still nearly dead
// ahead; a fast one is only faced and waited for.
TEST(JetChase, HeadsForTheMeetingWithASlowJetAndWaitsForAFastOne) {
    for (const float speed : {40.0f, 200.0f}) {
        CombatWorld w;
        ts::Object* player = BuildPlayer(w);
        ts::Object* jet = BuildJet(w, player->position() + ts::Vec3(0.0f, 0.0f, 500.0f));
        GlobalGameState::bullets = 100;
        AutopilotPilot pilot;
        const PilotInput in = Fly(w, pilot, 30, [&] {
            jet->setPosition(jet->position() + ts::Vec3(speed * kFrame, 0.0f, 0.0f));
        });
        if (speed < 100.0f) {
            EXPECT_GT(in.tilt.x, 0.05f) << speed;
            EXPECT_TRUE(in.zones[0]) << speed;
        } else {
            EXPECT_FALSE(in.zones[0]) << speed;
        }
    }
}

} // namespace
