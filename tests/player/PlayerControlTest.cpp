// The player's helicopter: tilt steering, the height clamp, thrust and fire zones, the
// mission's ammunition, the out-of-ammunition report, hits by name and the defeat.
#include "CaseName.h"
#include "PlayerTestKit.h"

#include "audio/AudioPlayer.h"

#include "flow/AllGUI.h"
#include "mission/Indicator.h"
#include "player/PlayerControl.h"

#include "engine/Math.h"
#include "physics/Body.h"
#include "ui/Image.h"

#include <cmath>

namespace player_test {
namespace {

constexpr float kAngleTolerance = 1e-2f; // degrees

// A helicopter without a body at `position`, placed with Euler angles `angles` (degrees).
std::string Helicopter(const ts::Vec3& angles, float height = 60.0f) {
    return "[{\"name\": \"Player\", \"position\": [0, " + std::to_string(height) +
           ", 0], \"rotation\": [" + std::to_string(angles.x) + ", " + std::to_string(angles.y) +
           ", " + std::to_string(angles.z) + "], \"components\": [{\"type\": \"PlayerControl\"}]}]";
}

// Sideways (x) and forward (y) tilt away from the neutral reading (0, 0, -1).
void Tilt(PlayerWorld& w, float dx, float dy) {
    w.engine.input().setAcceleration({dx, dy, -1.0f});
}

// --- heading ---

struct HeadingCase {
    float dx;
    float yawRate;
    int steps;
    float turned; // degrees, unwrapped
};
void PrintTo(const HeadingCase& c, std::ostream* os) {
    *os << "dx " << c.dx << " steps " << c.steps;
}

class PlayerControlHeading : public ::testing::TestWithParam<HeadingCase> {};

TEST_P(PlayerControlHeading, HeldTiltTurnsByTheSameAmountEveryStep) {
    const HeadingCase& c = GetParam();
    PlayerWorld w;
    w.build(Helicopter({0, 30, 0}));
    auto* pc = w.component<PlayerControl>("Player");
    pc->yawRate = c.yawRate;
    w.frames(1); // starts with the device held as it is
    Tilt(w, c.dx, 0.0f);
    w.frames(c.steps);
    EXPECT_NEAR(pc->targetAngles.y, 30.0f + c.turned, kAngleTolerance);
    EXPECT_NEAR(w.scene().find("Player")->eulerAngles().y, ts::Repeat360(30.0f + c.turned),
                kAngleTolerance);
}

INSTANTIATE_TEST_SUITE_P(Tilts, PlayerControlHeading,
                         ::testing::Values(HeadingCase{0.1f, 10.0f, 10, 10.0f},
                                           HeadingCase{-0.2f, 10.0f, 20, -40.0f},
                                           HeadingCase{0.3f, 5.0f, 40, 60.0f},
                                           // The heading is never wrapped.
                                           HeadingCase{0.5f, 10.0f, 80, 400.0f},
                                           HeadingCase{0.0f, 10.0f, 50, 0.0f}),
                         ts::test::CaseName());

// --- bank and pitch lag ---

struct LagCase {
    ts::Vec3 placed; // Euler angles at start, degrees
    float dx, dy;
    int steps;
};
void PrintTo(const LagCase& c, std::ostream* os) {
    *os << "dx " << c.dx << " dy " << c.dy;
}

class PlayerControlLag : public ::testing::TestWithParam<LagCase> {};

// First-order lag with the step as the factor: after n steps of 0.02 s the gap to the target
// is (1 - 0.02)^n of what it was, about e^-1 after one second.
// The lag runs on the step length: frames of half a step give the same angles.
TEST_P(PlayerControlLag, BankAndPitchSettleTowardsTheTilt) {
    const LagCase& c = GetParam();
    for (const int framesPerStep : {1, 2}) {
        SCOPED_TRACE(testing::Message() << framesPerStep << " frames per step");
        PlayerWorld w;
        w.build(Helicopter(c.placed));
        auto* pc = w.component<PlayerControl>("Player");
        w.engine.runFrame(0.0f); // start only: an empty frame runs no physics step
        Tilt(w, c.dx, c.dy);
        w.frames(c.steps * framesPerStep, kStep / framesPerStep);
        const float keep = std::pow(1.0f - kStep, static_cast<float>(c.steps));
        const float bankTarget = -c.dx * pc->rollFactor;
        const float pitchTarget = c.dy * pc->pitchFactor;
        const float bank = bankTarget + (c.placed.z - bankTarget) * keep;
        const float pitch = pitchTarget + (c.placed.x - pitchTarget) * keep;
        EXPECT_NEAR(pc->targetAngles.z, bank, kAngleTolerance);
        EXPECT_NEAR(pc->targetAngles.x, pitch, kAngleTolerance);
        const ts::Vec3 shown = w.scene().find("Player")->eulerAngles();
        EXPECT_NEAR(shown.z, ts::Repeat360(bank), kAngleTolerance);
        EXPECT_NEAR(shown.x, ts::Repeat360(pitch), kAngleTolerance);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tilts, PlayerControlLag,
    ::testing::Values(LagCase{{10, 0, 20}, 0.0f, 0.0f, 50}, // neutral: both settle to 0
                      LagCase{{0, 0, 0}, 0.2f, 0.0f, 50},   // banks right towards -10
                      LagCase{{0, 0, 0}, 0.0f, 0.1f, 100},  // nose down towards 5
                      LagCase{{0, 0, 0}, -0.3f, -0.2f, 200}),
    ts::test::CaseName()); // bank 15, pitch -10

TEST(PlayerControlLag, NeutralTiltKeepsTheHeading) {
    PlayerWorld w;
    w.build(Helicopter({5, 123, 15}));
    w.frames(60);
    EXPECT_NEAR(w.component<PlayerControl>("Player")->targetAngles.y, 123.0f, kAngleTolerance);
}

TEST(PlayerControlLag, SmallNegativeBankStartsNear360AndBanksBackThrough180) {
    PlayerWorld w;
    w.build(Helicopter({0, 0, -10}));
    auto* pc = w.component<PlayerControl>("Player");
    struct Sample {
        int steps; // since start
        float bank;
    };
    int done = 0;
    for (const Sample s : {Sample{1, 343.0f}, Sample{20, 233.66f}, Sample{40, 155.99f}}) {
        w.frames(s.steps - done);
        done = s.steps;
        EXPECT_NEAR(pc->targetAngles.z, s.bank, 0.02f) << s.steps;
        EXPECT_NEAR(w.scene().find("Player")->eulerAngles().z, s.bank, 0.02f) << s.steps;
    }
}

// --- height clamp ---

class PlayerControlHeight : public ::testing::TestWithParam<std::pair<float, float>> {};

TEST_P(PlayerControlHeight, FirstStepMovesTheHelicopterInto40To110) {
    const auto [placed, clamped] = GetParam();
    PlayerWorld w;
    w.build("[{\"name\": \"Player\", \"position\": [7, " + std::to_string(placed) +
            ", -3], \"components\": [{\"type\": \"Body\", \"useGravity\": false},"
            " {\"type\": \"PlayerControl\"}]}]");
    w.frames(1);
    const ts::Vec3 p = w.scene().find("Player")->position();
    EXPECT_FLOAT_EQ(p.y, clamped);
    EXPECT_FLOAT_EQ(p.x, 7.0f);
    EXPECT_FLOAT_EQ(p.z, -3.0f);
}

INSTANTIATE_TEST_SUITE_P(Heights, PlayerControlHeight,
                         ::testing::Values(std::pair{12.0f, 40.0f}, std::pair{39.5f, 40.0f},
                                           std::pair{40.0f, 40.0f}, std::pair{75.0f, 75.0f},
                                           std::pair{110.0f, 110.0f}, std::pair{180.0f, 110.0f}),
                         ts::test::CaseName());

// --- touch zones ---

// The helicopter with a body (mass 2, no drag or gravity), its three launchers, the touch
// controller and the HUD host that drives it.
const char* kFlyingHelicopter = R"([
  {"name": "Player", "position": [0, 60, 0], "rotation": [0, HEADING, 0],
   "components": [{"type": "Body", "mass": 2, "drag": 0, "useGravity": false},
                  {"type": "PlayerControl", "thrust": 500, "thrustScale": 2,
                   "specialLauncher": "Player/weapon/GuideMissile"}],
   "children": [{"name": "weapon", "children": [
       {"name": "Bullet", "components": [{"type": "WeaponLauncher"}]},
       {"name": "Missile", "components": [{"type": "WeaponLauncher"}]},
       {"name": "GuideMissile", "components": [{"type": "WeaponLauncher"}]}]}]},
  {"name": "_Touch Controller", "components": [{"type": "TouchControls"}]},
  {"name": "HUD", "components": [{"type": "GlobalGameState", "player": "Player",
                                  "touchControls": "_Touch Controller"}]}
])";

std::string FlyingHelicopter(float heading) {
    std::string text = kFlyingHelicopter;
    text.replace(text.find("HEADING"), 7, std::to_string(heading));
    return text;
}

struct ThrustCase {
    std::vector<int> zones;
    float heading;
    ts::Vec3 velocity; // units per second after ten frames of thrust
};
void PrintTo(const ThrustCase& c, std::ostream* os) {
    *os << "zones";
    for (int zone : c.zones)
        *os << " " << zone;
    *os << " heading " << c.heading;
}

class PlayerControlThrust : public ::testing::TestWithParam<ThrustCase> {};

// Force per frame = thrust x thrustScale x frame delta = 20; applied over a 0.02 s step on
// mass 2 it adds 0.2 units per second; the reverse zone pushes at half strength.
// Thrust runs on the frame delta: at half-step frames each frame pushes half as hard, so ten
// steps' worth of frames give the same speed at either frame rate.
TEST_P(PlayerControlThrust, ZonesPushAlongTheNose) {
    const ThrustCase& c = GetParam();
    for (const int framesPerStep : {1, 2}) {
        SCOPED_TRACE(testing::Message() << framesPerStep << " frames per step");
        PlayerWorld w;
        w.build(FlyingHelicopter(c.heading));
        const float dt = kStep / framesPerStep;
        // Pushed from the frame after the first step's first frame, so that the forces of
        // exactly ten steps' frames have acted by the eleventh step.
        w.frames(framesPerStep - 1, dt);
        for (int zone : c.zones)
            w.engine.input().setScriptedZone(zone, true);
        w.frames(11 * framesPerStep - (framesPerStep - 1), dt);
        const ts::Vec3 v = w.component<ts::Body>("Player")->velocity();
        EXPECT_NEAR(v.x, c.velocity.x, ts::test::kNear);
        EXPECT_NEAR(v.y, c.velocity.y, ts::test::kNear);
        EXPECT_NEAR(v.z, c.velocity.z, ts::test::kNear);
    }
}

// The rotor's sound rises in pitch with forward thrust, less in reverse, and eases back when
// the zones are let go.
TEST(PlayerControlRotor, PitchFollowsTheThrust) {
    PlayerWorld w;
    std::string scene = FlyingHelicopter(0.0f);
    const std::string control = R"({"type": "PlayerControl",)";
    scene.replace(scene.find(control), control.size(),
                  R"({"type": "AudioPlayer", "clip": "sounds/rotor_loop.wav", "loop": true},
                     {"type": "PlayerControl", "rotorPitchRise": 0.2,)");
    w.build(scene);
    auto* rotor = w.component<ts::AudioPlayer>("Player");
    w.frames(30);
    EXPECT_NEAR(rotor->pitch, 1.0f, 1e-3f);
    w.engine.input().setScriptedZone(0, true);
    w.frames(120);
    EXPECT_NEAR(rotor->pitch, 1.2f, 1e-3f);
    w.engine.input().setScriptedZone(0, false);
    w.engine.input().setScriptedZone(1, true);
    w.frames(120);
    EXPECT_NEAR(rotor->pitch, 1.1f, 1e-3f);
    w.engine.input().setScriptedZone(1, false);
    w.frames(120);
    EXPECT_NEAR(rotor->pitch, 1.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Zones, PlayerControlThrust,
                         ::testing::Values(ThrustCase{{}, 0.0f, {0, 0, 0}},
                                           ThrustCase{{0}, 0.0f, {0, 0, 2.0f}},
                                           ThrustCase{{1}, 0.0f, {0, 0, -1.0f}},
                                           ThrustCase{{0, 1}, 0.0f, {0, 0, 1.0f}},
                                           ThrustCase{{0}, 90.0f, {2.0f, 0, 0}}),
                         ts::test::CaseName());

struct FireCase {
    int zone;
    const char* firing; // launcher under Player/weapon that shoots, or "" for none
};
void PrintTo(const FireCase& c, std::ostream* os) {
    *os << "zone " << c.zone;
}

class PlayerControlFire : public ::testing::TestWithParam<FireCase> {};

TEST_P(PlayerControlFire, HeldZoneShootsItsLauncherEveryFrame) {
    const FireCase& c = GetParam();
    PlayerWorld w;
    GlobalEngine::selectedMission = 1;
    w.build(FlyingHelicopter(0.0f));
    w.engine.input().setScriptedZone(c.zone, true);
    // Each launcher counts its shots in its magazine; one shot every frame past the interval.
    for (const char* name : {"Bullet", "Missile", "GuideMissile"}) {
        auto* launcher = w.component<WeaponLauncher>(std::string("Player/weapon/") + name);
        launcher->fireInterval = 0.0f;
        launcher->magazine = launcher->magazineSize = 100;
    }
    w.frames(5);
    for (const char* name : {"Bullet", "Missile", "GuideMissile"}) {
        auto* launcher = w.component<WeaponLauncher>(std::string("Player/weapon/") + name);
        EXPECT_EQ(launcher->magazine, std::string(name) == c.firing ? 95 : 100) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Zones, PlayerControlFire,
                         ::testing::Values(FireCase{0, ""}, FireCase{2, "Bullet"},
                                           FireCase{3, "Missile"}, FireCase{4, "GuideMissile"}),
                         ts::test::CaseName());

// --- ammunition at start and the out-of-ammunition report ---

struct MissionCase {
    int mission;
    int bullets, missiles, guidedMissiles; // after start (the record held 7, 8, 9 before)
};
void PrintTo(const MissionCase& c, std::ostream* os) {
    *os << "mission " << c.mission;
}

class PlayerControlMission : public ::testing::TestWithParam<MissionCase> {};

TEST_P(PlayerControlMission, StartGivesTheMissionItsAmmunition) {
    const MissionCase& c = GetParam();
    PlayerWorld w;
    GlobalEngine::selectedMission = c.mission;
    GlobalGameState::bullets = 7;
    GlobalGameState::missiles = 8;
    GlobalGameState::guidedMissiles = 9;
    w.build(Helicopter({0, 0, 0}));
    w.frames(1);
    EXPECT_EQ(GlobalGameState::bullets, c.bullets);
    EXPECT_EQ(GlobalGameState::missiles, c.missiles);
    EXPECT_EQ(GlobalGameState::guidedMissiles, c.guidedMissiles);
}

INSTANTIATE_TEST_SUITE_P(Missions, PlayerControlMission,
                         ::testing::Values(MissionCase{1, 1500, 500, 100},
                                           MissionCase{2, 1500, 300, 50},
                                           MissionCase{30, 1500, 200, 50},
                                           // Entered without a briefing: counters kept.
                                           MissionCase{0, 7, 8, 9}, MissionCase{31, 7, 8, 9}),
                         ts::test::CaseName());

// A helicopter and "Canvas" whose screen controller shows "Canvas/Failed" on MissionFail.
const char* kReportingMission = R"([
  {"name": "Player", "position": [0, 60, 0], "components": [{"type": "PlayerControl"}]},
  {"name": "Canvas", "components": [{"type": "AllGUI", "missionFailedPanel": "Canvas/Failed"}],
   "children": [{"name": "Failed", "active": false}]}
])";

struct ReportCase {
    int bullets, missiles, guidedMissiles;
    bool reported;
};
void PrintTo(const ReportCase& c, std::ostream* os) {
    *os << "bullets " << c.bullets << " missiles " << c.missiles << " guided " << c.guidedMissiles;
}

class PlayerControlOutOfAmmunition : public ::testing::TestWithParam<ReportCase> {};

TEST_P(PlayerControlOutOfAmmunition, ReportedOnceWhenAllThreeAreSpent) {
    const ReportCase& c = GetParam();
    PlayerWorld w;
    GlobalGameState::bullets = c.bullets;
    GlobalGameState::missiles = c.missiles;
    GlobalGameState::guidedMissiles = c.guidedMissiles;
    w.build(kReportingMission);
    w.frames(1);
    ts::Object* failed = w.scene().find("Canvas/Failed");
    EXPECT_EQ(failed->activeSelf(), c.reported);
    // Hidden again, the panel stays hidden: later frames do not report again.
    failed->setActive(false);
    w.frames(10);
    EXPECT_FALSE(failed->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Counters, PlayerControlOutOfAmmunition,
                         ::testing::Values(ReportCase{0, 0, 0, true}, ReportCase{-1, 0, 0, true},
                                           ReportCase{1, 0, 0, false}, ReportCase{0, 1, 0, false},
                                           ReportCase{0, 0, 1, false}),
                         ts::test::CaseName());

TEST(PlayerControlOutOfAmmunition, LastGuidedMissileReportsOnceAndNeverAgain) {
    PlayerWorld w;
    GlobalGameState::guidedMissiles = 1;
    w.build(kReportingMission);
    w.frames(3);
    ts::Object* failed = w.scene().find("Canvas/Failed");
    EXPECT_FALSE(failed->activeSelf());
    GlobalGameState::guidedMissiles = 0;
    w.frames(1);
    EXPECT_TRUE(failed->activeSelf());
    failed->setActive(false);
    GlobalGameState::guidedMissiles = 1; // even a refill and a second emptying report nothing
    w.frames(2);
    GlobalGameState::guidedMissiles = 0;
    w.frames(2);
    EXPECT_FALSE(failed->activeSelf());
}

// --- hits and the defeat ---

// The helicopter with its health bar, hit flash (six images), defeat panel and HUD items.
const char* kHittableHelicopter = R"([
  {"name": "Player", "position": [0, 60, 0],
   "components": [{"type": "PlayerControl", "healthBar": "Canvas/Bar",
                   "hitFlash": "Canvas/Flash", "defeatPanel": "Canvas/Defeat",
                   "hudItem1": "Canvas/Hud1", "hudItem2": "Canvas/Hud2",
                   "hudItem3": "Canvas/Hud3", "hudItem4": "Canvas/Hud4",
                   "hudItem5": "Canvas/Hud5", "hudItem6": "Canvas/Hud6"}]},
  {"name": "Canvas", "children": [
    {"name": "Bar", "components": [{"type": "Image", "fillAmount": 0.5}]},
    {"name": "Flash", "components": [{"type": "HittedGUI", "flashImages": [
        "Canvas/Flash/F0", "Canvas/Flash/F1", "Canvas/Flash/F2",
        "Canvas/Flash/F3", "Canvas/Flash/F4", "Canvas/Flash/F5"]}],
     "children": [
        {"name": "F0", "components": [{"type": "Image", "color": [1, 1, 1, 0]}]},
        {"name": "F1", "components": [{"type": "Image", "color": [1, 1, 1, 0]}]},
        {"name": "F2", "components": [{"type": "Image", "color": [1, 1, 1, 0]}]},
        {"name": "F3", "components": [{"type": "Image", "color": [1, 1, 1, 0]}]},
        {"name": "F4", "components": [{"type": "Image", "color": [1, 1, 1, 0]}]},
        {"name": "F5", "components": [{"type": "Image", "color": [1, 1, 1, 0]}]}]},
    {"name": "Defeat", "active": false},
    {"name": "Hud1"}, {"name": "Hud2"}, {"name": "Hud3"},
    {"name": "Hud4"}, {"name": "Hud5"}, {"name": "Hud6"}]}
])";

// Delivers `count` contacts from an object of that name, as the physics layer would.
void Hit(PlayerWorld& w, const std::string& name, int count) {
    ts::Object* other = w.scene().createObject(name);
    auto* pc = w.component<PlayerControl>("Player");
    for (int i = 0; i < count; ++i) {
        ts::Contact contact;
        contact.collider = other;
        contact.object = other;
        pc->onCollisionEnter(contact);
    }
}

int Flashing(PlayerWorld& w) {
    int lit = 0;
    for (int i = 0; i < 6; ++i)
        if (w.component<ts::Image>("Canvas/Flash/F" + std::to_string(i))->color.a > 0.0f)
            ++lit;
    return lit;
}

struct HitCase {
    const char* name;
    int hits;
    float health;
    float fill; // health bar after the hits
    bool destroyed;
    int flashMin, flashMax; // flash images lit; bullets light only the first five
};
void PrintTo(const HitCase& c, std::ostream* os) {
    *os << c.name << " hits " << c.hits;
}

class PlayerControlHits : public ::testing::TestWithParam<HitCase> {};

TEST_P(PlayerControlHits, NamedProjectilesLowerHealthTheBarAndDestroy) {
    const HitCase& c = GetParam();
    PlayerWorld w;
    w.build(kHittableHelicopter);
    w.frames(1);
    Hit(w, c.name, c.hits);
    EXPECT_FLOAT_EQ(GlobalGameState::health, c.health);
    EXPECT_NEAR(w.component<ts::Image>("Canvas/Bar")->fillAmount, c.fill, ts::test::kTight);
    const int lit = Flashing(w);
    EXPECT_GE(lit, c.flashMin);
    EXPECT_LE(lit, c.flashMax);
    EXPECT_EQ(w.component<ts::Image>("Canvas/Flash/F5")->color.a > 0.0f, c.flashMax == 6);
    w.frames(1);
    EXPECT_EQ(w.scene().find("Player") == nullptr, c.destroyed);
}

INSTANTIATE_TEST_SUITE_P(
    Names, PlayerControlHits,
    ::testing::Values(HitCase{"bullet_enemy(Clone)", 66, 10.0f, 0.01f, false, 1, 5},
                      // 10 to -5: destroyed, the bar keeps the fill of the hit before.
                      HitCase{"bullet_enemy(Clone)", 67, -5.0f, 0.01f, true, 1, 5},
                      HitCase{"bullet_enemy air(Clone)", 1, 985.0f, 0.985f, false, 1, 2},
                      HitCase{"bullet_rocket enemy(Clone)", 49, 20.0f, 0.02f, false, 6, 6},
                      HitCase{"bullet_rocket enemy(Clone)", 50, 0.0f, 0.02f, true, 6, 6},
                      HitCase{"guided_missile enemy(Clone)", 1, 980.0f, 0.98f, false, 6, 6},
                      // Other names do nothing, but the bar is still refreshed (from 0.5).
                      HitCase{"bullet_enemy", 3, 1000.0f, 1.0f, false, 0, 0},
                      HitCase{"Bullet_enemy(Clone)", 3, 1000.0f, 1.0f, false, 0, 0},
                      HitCase{"bullet_rocket enemy", 3, 1000.0f, 1.0f, false, 0, 0},
                      HitCase{"bullet_normal(Clone)", 3, 1000.0f, 1.0f, false, 0, 0},
                      HitCase{"Ground", 1, 1000.0f, 1.0f, false, 0, 0}),
    ts::test::CaseName());

// The game's own enemy bullet, spawned 20 units ahead of the helicopter and flying at it
// through the physics world, costs 15 health points on its touch.
TEST(PlayerControlHits, EnemyBulletThroughThePhysicsWorldLowersHealth) {
    ts::EngineConfig config = WorldConfig();
    config.assets = ts::test::FixturesOverGame("core");
    ResetRecords();
    ts::Engine engine(config);
    ASSERT_EQ(engine.loadScene("empty"), "");
    std::string error;
    ts::Object* helicopter = ts::SceneBuilder(engine, *engine.scene())
                                 .addObject(ts::Json::parse(R"(
      {"name": "Player", "tag": "Player", "position": [0, 60, 0],
       "components": [{"type": "Body", "useGravity": false},
                      {"type": "BoxShape", "size": [3, 3, 9]},
                      {"type": "PlayerControl"}]})"),
                                            "test", error);
    ASSERT_NE(helicopter, nullptr) << error;
    engine.runFrame(kStep);
    // Heading 180: the bullet's nose points back along -z, at the helicopter.
    ASSERT_NE(engine.scene()->spawn({"bullet_enemy"}, {0, 60, 20}, ts::FromEuler({0, 180, 0})),
              nullptr);
    for (int i = 0; i < 25; ++i)
        engine.runFrame(kStep);
    EXPECT_FLOAT_EQ(GlobalGameState::health, 985.0f);
    EXPECT_EQ(engine.scene()->find("bullet_enemy(Clone)"), nullptr) << "gone off on the touch";
    ResetRecords();
}

TEST(PlayerControlHits, DefeatShowsItsPanelAndHidesTheHudButItem4) {
    PlayerWorld w;
    w.build(kHittableHelicopter);
    w.frames(1);
    Hit(w, "bullet_rocket enemy(Clone)", 50);
    EXPECT_TRUE(w.scene().find("Canvas/Defeat")->activeSelf());
    for (int i : {1, 2, 3, 5, 6})
        EXPECT_FALSE(w.scene().find("Canvas/Hud" + std::to_string(i))->activeSelf()) << i;
    EXPECT_TRUE(w.scene().find("Canvas/Hud4")->activeSelf());
}

TEST(PlayerControlHits, AnyContactDestroysOnceHealthIsGone) {
    PlayerWorld w;
    w.build(kHittableHelicopter);
    w.frames(1);
    GlobalGameState::health = 0.0f;
    Hit(w, "Ground", 1);
    w.frames(1);
    EXPECT_EQ(w.scene().find("Player"), nullptr);
    EXPECT_NEAR(w.component<ts::Image>("Canvas/Bar")->fillAmount, 0.5f, 1e-6f);
}

TEST(PlayerControlHits, MissingFlashAndBarStillCountTheDamage) {
    PlayerWorld w;
    w.build(Helicopter({0, 0, 0}));
    w.frames(1);
    Hit(w, "bullet_enemy(Clone)", 2);
    EXPECT_FLOAT_EQ(GlobalGameState::health, 970.0f);
}

// --- the scene-bound failure sequence ---

TEST(PlayerControlMissionFail, AfterFiveSecondsStopsTimeAndShowsTheDefeatPanel) {
    PlayerWorld w;
    w.build(kHittableHelicopter);
    w.scene().find("Player")->addComponent<Indicator>()->crosshair = {"textures/cross.png"};
    w.frames(1);
    auto* pc = w.component<PlayerControl>("Player");
    pc->startSequence(pc->MissionFail());
    w.frames(249); // 4.98 s
    EXPECT_FLOAT_EQ(w.engine.time().timeScale, 1.0f);
    EXPECT_FALSE(w.scene().find("Canvas/Defeat")->activeSelf());
    w.frames(2);
    EXPECT_FLOAT_EQ(w.engine.time().timeScale, 0.0f);
    EXPECT_TRUE(w.scene().find("Canvas/Defeat")->activeSelf());
    for (int i : {1, 3, 4, 6})
        EXPECT_FALSE(w.scene().find("Canvas/Hud" + std::to_string(i))->activeSelf()) << i;
    for (int i : {2, 5})
        EXPECT_TRUE(w.scene().find("Canvas/Hud" + std::to_string(i))->activeSelf()) << i;
    EXPECT_FALSE(w.component<Indicator>("Player")->enabled());
}

} // namespace
} // namespace player_test
