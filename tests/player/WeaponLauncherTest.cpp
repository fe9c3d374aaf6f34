// The weapon launcher: rate, magazine and reload, the ammunition by launcher name, aiming
// through the aiming cross, napalm mode, the lock search and keeping, and the markers.
#include "CaseName.h"
#include "PlayerTestKit.h"

#include "combat/DamageBase.h"
#include "combat/MoverMYMissile.h"
#include "flow/AllGUI.h"
#include "mission/Indicator.h"
#include "player/GlobalGameState.h"
#include "player/WeaponLauncher.h"

#include "physics/Body.h"
#include "render/Camera.h"
#include "render/Gui.h"
#include "ui/Text.h"
#include "ui/TouchControls.h"

#include <cmath>

namespace player_test {
namespace {

// --- magazine, rate and reload ---

TEST(WeaponLauncherCycle, DefaultsFireTenShotsThenReloadForOneSecond) {
    PlayerWorld w;
    w.build(R"([{"name": "Gun", "components": [{"type": "WeaponLauncher",
                  "projectileTemplate": "test_shell", "muzzles": ["Gun/Muzzle"]}],
                 "children": [{"name": "Muzzle"}]}])");
    auto* gun = w.component<WeaponLauncher>("Gun");
    // Frames of 0.03 s keep every comparison clear of ties: a held trigger shoots after each
    // frame, past 0.1 s since the last shot, that is every fourth frame.
    std::vector<int> shots;
    std::vector<int> reloadingFrames;
    for (int frame = 1; frame <= 80; ++frame) {
        w.engine.runFrame(0.03f);
        if (gun->reloading)
            reloadingFrames.push_back(frame);
        const float before = gun->lastFireTime;
        gun->Shoot();
        if (gun->lastFireTime != before)
            shots.push_back(frame);
    }
    // Ten shots; the reload starts at the next frame (1.23 s) and ends at 2.25 s, the first
    // frame at or after 2.23 s, which fires again.
    EXPECT_EQ(shots, (std::vector<int>{4, 8, 12, 16, 20, 24, 28, 32, 36, 40, 75, 79}));
    ASSERT_FALSE(reloadingFrames.empty());
    EXPECT_EQ(reloadingFrames.front(), 41);
    EXPECT_EQ(reloadingFrames.back(), 74);
    EXPECT_EQ(w.clones("test_shell").size(), 12u);
}

TEST(WeaponLauncherCycle, ShotExactlyOneIntervalAfterTheLastIsRefused) {
    PlayerWorld w;
    w.build(R"([{"name": "Gun", "components": [{"type": "WeaponLauncher", "fireInterval": 0.25,
                  "magazine": 3, "reloadTime": 0.5}]}])");
    auto* gun = w.component<WeaponLauncher>("Gun");
    // Frames of 1/16 s: every time and sum is exact, so the ties are real ties.
    std::vector<int> shots;
    for (int frame = 1; frame <= 30; ++frame) {
        w.engine.runFrame(0.0625f);
        const float before = gun->lastFireTime;
        gun->Shoot();
        if (gun->lastFireTime != before)
            shots.push_back(frame);
    }
    // 0.25 s is refused (not after the interval), 0.3125 s fires; the third shot at 0.9375 s
    // empties the magazine; the reload from 1.0 s ends exactly at 1.5 s (frame 24) and the
    // shot there is past the interval.
    EXPECT_EQ(shots, (std::vector<int>{5, 10, 15, 24, 29}));
}

// A held trigger on a spent weapon clicks, a few times a second; a loaded one never does.
TEST(WeaponLauncherCycle, EmptyWeaponClicksWhileTheTriggerIsHeld) {
    const struct {
        int bullets;
        int clicks;
        size_t shots;
    } cases[] = {{0, 4, 0}, {50, 0, 9}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bullets);
        PlayerWorld w;
        GlobalGameState::bullets = c.bullets;
        w.build(R"([{"name": "Player", "children": [{"name": "weapon", "children": [
            {"name": "Bullet", "components": [{"type": "WeaponLauncher",
               "projectileTemplate": "test_shell", "muzzles": ["Player/weapon/Bullet"],
               "emptySound": "sounds/empty_click.wav", "magazine": 50}]}]}]}])");
        auto* gun = w.component<WeaponLauncher>("Player/weapon/Bullet");
        // 1.2 s of frames of 1/16 s with the trigger held: empty, a click at once and one
        // every 0.3 s after it; loaded, a shot every other frame (the interval is 0.1 s).
        int clicks = 0;
        for (int frame = 1; frame <= 19; ++frame) {
            w.engine.runFrame(0.0625f);
            const float before = gun->lastEmptyClick;
            gun->Shoot();
            clicks += gun->lastEmptyClick != before;
        }
        EXPECT_EQ(clicks, c.clicks);
        EXPECT_EQ(w.clones("test_shell").size(), c.shots);
    }
}

TEST(WeaponLauncherCycle, UnlimitedMagazineNeverBlocksButReloadsAfterEveryShot) {
    PlayerWorld w;
    w.build(R"([{"name": "Gun", "components": [{"type": "WeaponLauncher",
                  "unlimitedMagazine": true, "magazine": 0, "fireInterval": 0.05}]}])");
    auto* gun = w.component<WeaponLauncher>("Gun");
    int shots = 0;
    bool reloadSeen = false;
    for (int frame = 1; frame <= 40; ++frame) {
        w.engine.runFrame(0.03f);
        reloadSeen = reloadSeen || gun->reloading;
        const float before = gun->lastFireTime;
        gun->Shoot();
        if (gun->lastFireTime != before) {
            ++shots;
            EXPECT_EQ(gun->magazine, 0);
        }
    }
    EXPECT_EQ(shots, 20); // every second frame, past 0.05 s
    EXPECT_TRUE(reloadSeen);
}

// --- ammunition by launcher name ---

// A helicopter "Player" whose launcher `name` has `muzzles` spawn points, and the HUD's
// ammunition display.
std::string PlayerLauncher(const std::string& name, int muzzles) {
    const std::string base = "Player/weapon/" + name;
    std::string list, children;
    for (int i = 0; i < muzzles; ++i) {
        list += std::string(i ? ", " : "") + "\"" + base + "/M" + std::to_string(i) + "\"";
        children += std::string(i ? ", " : "") + "{\"name\": \"M" + std::to_string(i) +
                    "\", \"position\": [" + std::to_string(i) + ", 0, 1]}";
    }
    return R"([{"name": "Player", "children": [{"name": "weapon", "children": [{"name": ")" + name +
           R"(", "components": [{"type": "WeaponLauncher", "projectileTemplate":
           "test_shell", "muzzles": [)" +
           list + "]}], \"children\": [" + children + R"(]}]}]},
        {"name": "GUI", "components": [{"type": "LeaveBullets", "bulletsText": "GUI/B",
           "missilesText": "GUI/M", "guidedMissilesText": "GUI/G"}],
         "children": [{"name": "B", "components": [{"type": "Text"}]},
                      {"name": "M", "components": [{"type": "Text"}]},
                      {"name": "G", "components": [{"type": "Text"}]}]}])";
}

struct SpendCase {
    const char* launcher;
    int muzzles;
    int before;          // every counter of the record before the shot
    const char* counter; // the one that changes ("" for none)
    int after;
    size_t copies;
};
void PrintTo(const SpendCase& c, std::ostream* os) {
    *os << c.launcher << " muzzles " << c.muzzles << " before " << c.before;
}

class WeaponLauncherSpending : public ::testing::TestWithParam<SpendCase> {};

TEST_P(WeaponLauncherSpending, PlayerLauncherSpendsItsCounterPerCopyWithAFloorAtZero) {
    const SpendCase& c = GetParam();
    PlayerWorld w;
    GlobalGameState::bullets = GlobalGameState::missiles = GlobalGameState::guidedMissiles =
        c.before;
    w.build(PlayerLauncher(c.launcher, c.muzzles));
    w.frames(10);
    w.component<WeaponLauncher>(std::string("Player/weapon/") + c.launcher)->Shoot();
    const std::string counter = c.counter;
    EXPECT_EQ(GlobalGameState::bullets, counter == "bullets" ? c.after : c.before);
    EXPECT_EQ(GlobalGameState::missiles, counter == "missiles" ? c.after : c.before);
    EXPECT_EQ(GlobalGameState::guidedMissiles, counter == "guidedMissiles" ? c.after : c.before);
    EXPECT_EQ(w.clones("test_shell").size(), c.copies);
    // The display shows the record's values.
    EXPECT_EQ(w.component<ts::Text>("GUI/B")->text, std::to_string(GlobalGameState::bullets));
    EXPECT_EQ(w.component<ts::Text>("GUI/M")->text, std::to_string(GlobalGameState::missiles));
    EXPECT_EQ(w.component<ts::Text>("GUI/G")->text,
              std::to_string(GlobalGameState::guidedMissiles));
}

INSTANTIATE_TEST_SUITE_P(
    Names, WeaponLauncherSpending,
    ::testing::Values(SpendCase{"Bullet", 2, 1, "bullets", 0, 2},
                      SpendCase{"Bullet", 2, 5, "bullets", 3, 2},
                      SpendCase{"Bullet", 2, 0, "bullets", 0, 0},
                      SpendCase{"Missile", 2, 1, "missiles", 0, 2},
                      SpendCase{"Missile", 1, 0, "missiles", 0, 0},
                      SpendCase{"GuideMissile", 1, 0, "guidedMissiles", 0, 0},
                      SpendCase{"GuideMissile", 1, 1, "guidedMissiles", 0, 1},
                      // One copy from the first spawn point, one missile spent.
                      SpendCase{"GuideMissile", 2, 3, "guidedMissiles", 2, 1},
                      // Without a spawn point nothing is spawned and nothing spent.
                      SpendCase{"GuideMissile", 0, 3, "", 3, 0},
                      // Other names need and spend nothing.
                      SpendCase{"Rocket", 2, 0, "", 0, 2}),
    ts::test::CaseName());

struct EnemyCase {
    int bullets;
    size_t copies;
};
void PrintTo(const EnemyCase& c, std::ostream* os) {
    *os << "bullets " << c.bullets;
}

class WeaponLauncherEnemy : public ::testing::TestWithParam<EnemyCase> {};

// An enemy launcher needs the counter of its name but never spends it, and shoots straight
// out of its spawn points with a push along their forward axis.
TEST_P(WeaponLauncherEnemy, BulletLauncherWithoutPlayerGrandparentNeverSpends) {
    const EnemyCase& c = GetParam();
    PlayerWorld w;
    GlobalGameState::bullets = c.bullets;
    w.build(R"([{"name": "Jet", "children": [{"name": "weapon", "children": [
        {"name": "Bullet", "components": [{"type": "WeaponLauncher", "launchForce": 300,
           "projectileTemplate": "test_shell", "muzzles": ["Jet/weapon/Bullet/M"]}],
         "children": [{"name": "M", "position": [0, 0, 2], "rotation": [0, 90, 0]}]}]}]}])");
    w.frames(10);
    auto* gun = w.component<WeaponLauncher>("Jet/weapon/Bullet");
    EXPECT_FALSE(gun->player);
    gun->Shoot();
    EXPECT_EQ(GlobalGameState::bullets, c.bullets);
    const auto copies = w.clones("test_shell");
    ASSERT_EQ(copies.size(), c.copies);
    if (copies.empty())
        return;
    w.frames(1);
    // Force 300 over one 0.02 s step on mass 2: 3 units per second along the muzzle (+x).
    const ts::Vec3 v = copies[0]->getComponent<ts::Body>()->velocity();
    EXPECT_NEAR(v.x, 3.0f, ts::test::kNear);
    EXPECT_NEAR(v.z, 0.0f, ts::test::kNear);
    EXPECT_NEAR(copies[0]->forward().x, 1.0f, ts::test::kClose);
}

INSTANTIATE_TEST_SUITE_P(Counters, WeaponLauncherEnemy,
                         ::testing::Values(EnemyCase{0, 0}, EnemyCase{5, 1}), ts::test::CaseName());

// A jet outruns its own rounds: each shot carries the aircraft, so its Damage ignores it.
TEST(WeaponLauncherOwner, MainShotsCarryTheAircraftAsTheirOwner) {
    PlayerWorld w;
    w.build(R"([{"name": "Jet", "children": [{"name": "weapon", "children": [
        {"name": "Gun", "components": [{"type": "WeaponLauncher", "projectileTemplate":
           "test_owned", "muzzles": ["Jet/weapon/Gun/L", "Jet/weapon/Gun/R"]}],
         "children": [{"name": "L"}, {"name": "R"}]}]}]}])");
    w.frames(10);
    w.component<WeaponLauncher>("Jet/weapon/Gun")->Shoot();
    const auto copies = w.clones("test_owned");
    ASSERT_EQ(copies.size(), 2u);
    for (ts::Object* copy : copies)
        EXPECT_EQ(copy->getComponent<DamageBase>()->owner.get(), w.scene().find("Jet"));
}

// --- aiming through the aiming cross ---

struct AimCase {
    float wall;    // z of the wall's near face, 0 for no wall
    bool hitsWall; // within the 2000 units of the ray
};
void PrintTo(const AimCase& c, std::ostream* os) {
    *os << "wall " << c.wall;
}

class WeaponLauncherAim : public ::testing::TestWithParam<AimCase> {};

// The push is the unnormalised aim vector (to the point under the cross) x launchForce: over
// one 0.02 s step on mass 2 with launchForce 300 the copy gains 3 x the aim vector per second.
TEST_P(WeaponLauncherAim, PushGrowsWithTheDistanceToTheAimPoint) {
    const AimCase& c = GetParam();
    PlayerWorld w;
    GlobalGameState::bullets = 10;
    std::string objects = R"([
      {"name": "Main Camera", "components": [{"type": "Camera"}]},
      {"name": "Player", "position": [0, -3, 1],
       "components": [{"type": "Indicator", "crosshair": "textures/cross.png"}],
       "children": [{"name": "weapon", "children": [{"name": "Bullet", "position": [1, 0, 0],
         "components": [{"type": "WeaponLauncher", "projectileTemplate": "test_shell",
                         "muzzles": ["Player/weapon/Bullet/M"]}],
         "children": [{"name": "M", "position": [0, 0, 2]}]}]}]})";
    if (c.wall > 0.0f)
        objects += R"(, {"name": "Wall", "position": [0, 0, )" + std::to_string(c.wall + 5.0f) +
                   R"(], "scale": [4000, 4000, 10], "components": [{"type": "BoxShape"}]})";
    w.build(objects + "]");
    w.frames(10); // past the fire interval
    const ts::Object* launcher = w.scene().find("Player/weapon/Bullet");
    const Indicator* cross = w.component<Indicator>("Player");
    const ts::Ray ray = ts::Camera::Main(w.scene())->screenPointToRay(cross->aimPoint);
    const float along = c.hitsWall ? (c.wall - ray.origin.z) / ray.direction.z : 1000.0f;
    const ts::Vec3 aim = ray.origin + ray.direction * along - launcher->position();

    w.component<WeaponLauncher>("Player/weapon/Bullet")->Shoot();
    const auto copies = w.clones("test_shell");
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_NEAR(glm::dot(copies[0]->forward(), glm::normalize(aim)), 1.0f, ts::test::kClose);
    w.frames(1);
    const ts::Vec3 v = copies[0]->getComponent<ts::Body>()->velocity();
    EXPECT_NEAR(glm::length(v), 3.0f * glm::length(aim), 3.0f * glm::length(aim) * ts::test::kNear);
}

INSTANTIATE_TEST_SUITE_P(Walls, WeaponLauncherAim,
                         ::testing::Values(AimCase{100.0f, true}, AimCase{1500.0f, true},
                                           AimCase{2500.0f, false}, AimCase{0.0f, false}),
                         ts::test::CaseName());

TEST(WeaponLauncherAim, GuidedMissileIsHandedTheLockedTarget) {
    PlayerWorld w;
    GlobalGameState::guidedMissiles = 2;
    w.build(R"([{"name": "Player", "children": [{"name": "weapon", "children": [
        {"name": "GuideMissile", "components": [{"type": "WeaponLauncher",
           "projectileTemplate": "test_homer", "muzzles": ["Player/weapon/GuideMissile/M"]}],
         "children": [{"name": "M"}]}]}]},
      {"name": "Truck", "position": [0, 0, 50]}])");
    w.frames(10);
    auto* launcher = w.component<WeaponLauncher>("Player/weapon/GuideMissile");
    launcher->lockedTarget = w.scene().find("Truck");
    launcher->Shoot();
    const auto copies = w.clones("test_homer");
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0]->getComponent<MoverMYMissile>()->target.get(), w.scene().find("Truck"));
    // No aiming cross: the identity orientation.
    EXPECT_NEAR(copies[0]->forward().z, 1.0f, ts::test::kTight);
}

// --- napalm mode ---

TEST(WeaponLauncherNapalm, EachRepetitionSpawnsAtTheFirstTwoPointsWithTheOwner) {
    PlayerWorld w;
    w.build(R"([{"name": "Jet", "children": [{"name": "Pod", "components": [
        {"type": "WeaponLauncher", "napalmMode": true, "projectilesPerShot": 3,
         "napalmTemplate": "test_owned",
         "napalmMuzzles": ["Jet/Pod/A", "Jet/Pod/B", "Jet/Pod/C"]}],
        "children": [{"name": "A"}, {"name": "B"}, {"name": "C"}]}]}])");
    w.frames(10);
    w.component<WeaponLauncher>("Jet/Pod")->Shoot();
    const auto copies = w.clones("test_owned");
    EXPECT_EQ(copies.size(), 6u);
    for (ts::Object* copy : copies)
        EXPECT_EQ(copy->getComponent<DamageBase>()->owner.get(), w.scene().find("Jet"));
    EXPECT_TRUE(ts::Log::Contains(ts::LogLevel::Info, "NAPAM"));
}

// --- locks and markers ---

constexpr const char* kCandidate = "textures/odd_marker.png"; // 33 x 17 pixels
constexpr const char* kLocked = "textures/lock_locked.png";

// A seeker at the origin looking along +z, a main camera behind it and an "Enemy" target.
void BuildSeekerRange(PlayerWorld& w) {
    w.build(std::string(R"([
      {"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
      {"name": "Seeker", "components": [{"type": "WeaponLauncher", "seeker": true,
         "targetTags": ["Enemy"], "candidateMarker": ")") +
            kCandidate + R"(", "lockedMarker": ")" + kLocked + R"("}]},
      {"name": "Truck", "tag": "Enemy"}])");
}

// Puts the target `distance` units from the seeker, `degrees` to the right of its nose.
void Place(PlayerWorld& w, float degrees, float distance) {
    const float r = glm::radians(degrees);
    w.scene().find("Truck")->setPosition({distance * std::sin(r), 0.0f, distance * std::cos(r)});
}

std::vector<ts::GuiQuad> Markers(PlayerWorld& w, const std::string& texture) {
    std::vector<ts::GuiQuad> out;
    for (const ts::GuiQuad& q : ts::Gui::Of(w.engine).drawList())
        if (q.texture == texture)
            out.push_back(q);
    return out;
}

TEST(WeaponLauncherLock, NothingIsLockedDuringTheFirstTwoSeconds) {
    PlayerWorld w;
    BuildSeekerRange(w);
    Place(w, 0.0f, 50.0f);
    auto* seeker = w.component<WeaponLauncher>("Seeker");
    w.frames(32, 0.0625f); // exactly 2 s: not yet after the delay
    EXPECT_FALSE(seeker->lockedTarget);
    EXPECT_EQ(Markers(w, kLocked).size(), 0u);
    EXPECT_EQ(Markers(w, kCandidate).size(), 1u);
    w.frames(1, 0.0625f);
    EXPECT_EQ(seeker->lockedTarget.get(), w.scene().find("Truck"));
    EXPECT_EQ(Markers(w, kLocked).size(), 1u);
}

// Markers are drawn only while the mission is played: over the pause, failed, cleared and
// defeat panels (other states, or the touch control off) they would cover buttons.
struct MarkerScreen {
    const char* name;
    GameState state;
    bool touchOn;
    bool drawn;
};

// ctest shows the case by its name.
void PrintTo(const MarkerScreen& c, std::ostream* os) {
    *os << c.name;
}

class WeaponLauncherMarkers : public ::testing::TestWithParam<MarkerScreen> {};

TEST_P(WeaponLauncherMarkers, DrawOnlyWhileTheMissionIsPlayed) {
    const MarkerScreen& c = GetParam();
    PlayerWorld w;
    BuildSeekerRange(w);
    w.build(R"([{"name": "Canvas", "components": [{"type": "ADManager"},
                  {"type": "AllGUI", "adManager": "Canvas"}]},
                {"name": "_Touch Controller", "components": [{"type": "TouchControls"}]}])");
    Place(w, 0.0f, 50.0f);
    w.frames(40, 0.0625f); // past the lock delay
    w.component<AllGUI>("Canvas")->state = c.state;
    w.component<ts::TouchControls>("_Touch Controller")->setEnabled(c.touchOn);
    w.frames(1, 0.0625f);
    EXPECT_EQ(Markers(w, kLocked).size(), c.drawn ? 1u : 0u);
    EXPECT_EQ(Markers(w, kCandidate).size(), c.drawn ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, WeaponLauncherMarkers,
    ::testing::Values(MarkerScreen{"InGame", GameState::InGame, true, true},
                      MarkerScreen{"ExitDialog", GameState::InGame, false, false},
                      MarkerScreen{"Pause", GameState::Pause, true, false},
                      MarkerScreen{"Ending", GameState::PreState, true, false},
                      MarkerScreen{"Failed", GameState::Fail, true, false},
                      MarkerScreen{"Cleared", GameState::Complete, true, false}),
    ts::test::CaseName());

struct ConeCase {
    float degrees;
    float distance;
    bool locked;    // after the lock delay
    bool candidate; // a candidate marker is drawn
};
void PrintTo(const ConeCase& c, std::ostream* os) {
    *os << c.degrees << " degrees at " << c.distance;
}

class WeaponLauncherCone : public ::testing::TestWithParam<ConeCase> {};

TEST_P(WeaponLauncherCone, LockAndCandidateConesAndRange) {
    const ConeCase& c = GetParam();
    PlayerWorld w;
    BuildSeekerRange(w);
    Place(w, c.degrees, c.distance);
    w.frames(110);
    EXPECT_EQ(static_cast<bool>(w.component<WeaponLauncher>("Seeker")->lockedTarget), c.locked);
    EXPECT_EQ(Markers(w, kCandidate).size(), c.candidate ? 1u : 0u);
    EXPECT_EQ(Markers(w, kLocked).size(), c.locked ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Targets, WeaponLauncherCone,
                         ::testing::Values(ConeCase{30.0f, 199.0f, true, true},   // cos 0.866
                                           ConeCase{37.0f, 199.0f, false, true},  // cos 0.799
                                           ConeCase{46.0f, 199.0f, false, false}, // cos 0.695
                                           ConeCase{0.0f, 199.5f, true, true},
                                           ConeCase{0.0f, 200.5f, false, false}),
                         ts::test::CaseName());

TEST(WeaponLauncherLock, TargetLeavingTheConeIsUnlockedAndWaitsForTheDelay) {
    PlayerWorld w;
    BuildSeekerRange(w);
    Place(w, 30.0f, 199.0f);
    auto* seeker = w.component<WeaponLauncher>("Seeker");
    w.frames(110);
    ASSERT_TRUE(seeker->lockedTarget);
    Place(w, 37.0f, 199.0f);
    w.frames(1);
    EXPECT_FALSE(seeker->lockedTarget);
    EXPECT_NEAR(seeker->lockTimer, w.engine.time().time, ts::test::kClose);
    // Unlocked, the target still gets its candidate marker, centred on its screen point by
    // integer halves of the marker's size (33 x 17: 16 and 8).
    const auto candidates = Markers(w, kCandidate);
    ASSERT_EQ(candidates.size(), 1u);
    const ts::Vec3 s =
        ts::Camera::Main(w.scene())->worldToScreenPoint(w.scene().find("Truck")->position());
    const float height = ts::Gui::Of(w.engine).screenHeight();
    EXPECT_NEAR(candidates[0].corners[0].x, s.x - 16.0f, ts::test::kNear);
    EXPECT_NEAR(candidates[0].corners[0].y, height - s.y - 8.0f, ts::test::kNear);
    EXPECT_NEAR(candidates[0].corners[2].x - candidates[0].corners[0].x, 33.0f, ts::test::kNear);
    EXPECT_NEAR(candidates[0].corners[2].y - candidates[0].corners[0].y, 17.0f, ts::test::kNear);
    // Back in the cone, no new lock until two seconds after the unlock.
    Place(w, 30.0f, 199.0f);
    w.frames(95);
    EXPECT_FALSE(seeker->lockedTarget);
    w.frames(10);
    EXPECT_TRUE(seeker->lockedTarget);
}

// A locked target is let go once it leaves the cone or the lock range (200 units).
struct LeaveCase {
    const char* name;
    float degrees, distance; // where the locked target moves
    bool unlocked;
};

// ctest shows the case by its name.
void PrintTo(const LeaveCase& c, std::ostream* os) {
    *os << c.name;
}

class WeaponLauncherLeave : public ::testing::TestWithParam<LeaveCase> {};

TEST_P(WeaponLauncherLeave, UnlocksOutsideTheConeOrTheRange) {
    const LeaveCase& c = GetParam();
    PlayerWorld w;
    BuildSeekerRange(w);
    Place(w, 0.0f, 150.0f);
    auto* seeker = w.component<WeaponLauncher>("Seeker");
    w.frames(110);
    ASSERT_TRUE(seeker->lockedTarget);
    Place(w, c.degrees, c.distance);
    w.frames(1);
    EXPECT_EQ(!seeker->lockedTarget, c.unlocked);
}

INSTANTIATE_TEST_SUITE_P(Moves, WeaponLauncherLeave,
                         ::testing::Values(LeaveCase{"InsideBoth", 30.0f, 199.0f, false},
                                           LeaveCase{"PastTheCone", 37.0f, 150.0f, true},
                                           LeaveCase{"PastTheRange", 0.0f, 201.0f, true},
                                           LeaveCase{"FarOnTheNose", 0.0f, 600.0f, true}),
                         ts::test::CaseName());

TEST(WeaponLauncherLock, DestroyedTargetIsNoUnlockSoAnotherLocksAtOnce) {
    PlayerWorld w;
    BuildSeekerRange(w);
    Place(w, 0.0f, 50.0f);
    auto* seeker = w.component<WeaponLauncher>("Seeker");
    w.frames(110);
    ASSERT_TRUE(seeker->lockedTarget);
    w.scene().destroy(w.scene().find("Truck"));
    w.build(R"([{"name": "Boat", "tag": "Enemy", "position": [0, 0, 80]}])");
    w.frames(2);
    EXPECT_EQ(seeker->lockedTarget.get(), w.scene().find("Boat"));
}

// In a colour-blind palette the candidate and the locked target get the shape markers, each
// in its palette colour; the default palette keeps the markers the scene gave, untinted.
struct MarkerPaletteCase {
    const char* name;
    MarkerPalette palette;
    const char* candidate; // texture over the target as a candidate
    const char* locked;    // and as the locked one
};
void PrintTo(const MarkerPaletteCase& c, std::ostream* os) {
    *os << c.name;
}

class WeaponLauncherMarkerPalettes : public ::testing::TestWithParam<MarkerPaletteCase> {};

constexpr const char* kCandidateShape = "textures/lock_candidate_shape.png";
constexpr const char* kLockedShape = "textures/lock_locked_shape.png";

TEST_P(WeaponLauncherMarkerPalettes, ShapesAndColoursFollowThePalette) {
    const MarkerPaletteCase& c = GetParam();
    PlayerWorld w;
    BuildSeekerRange(w);
    auto* seeker = w.component<WeaponLauncher>("Seeker");
    seeker->candidateShapeMarker = {kCandidateShape};
    seeker->lockedShapeMarker = {kLockedShape};
    GlobalGameState::palette = c.palette;
    Place(w, 0.0f, 50.0f);
    w.frames(40, 0.0625f); // past the lock delay
    ASSERT_TRUE(seeker->lockedTarget);
    const MarkerColours colours = ColoursOf(c.palette);
    const std::vector<ts::GuiQuad>& quads = ts::Gui::Of(w.engine).drawList();
    ASSERT_EQ(quads.size(), 2u) << "the locked marker, then the candidate's";
    EXPECT_EQ(quads[0].texture, c.locked);
    EXPECT_EQ(quads[0].color, colours.locked);
    EXPECT_EQ(quads[1].texture, c.candidate);
    EXPECT_EQ(quads[1].color, colours.candidate);
    EXPECT_NE(quads[0].color == quads[1].color, c.palette != MarkerPalette::Default)
        << "the two markers differ in colour in every colour-blind palette";
}

INSTANTIATE_TEST_SUITE_P(
    Palettes, WeaponLauncherMarkerPalettes,
    ::testing::Values(
        MarkerPaletteCase{"default", MarkerPalette::Default, kCandidate, kLocked},
        MarkerPaletteCase{"deuteranopia", MarkerPalette::Deuteranopia, kCandidateShape,
                          kLockedShape},
        MarkerPaletteCase{"protanopia", MarkerPalette::Protanopia, kCandidateShape, kLockedShape},
        MarkerPaletteCase{"tritanopia", MarkerPalette::Tritanopia, kCandidateShape, kLockedShape}),
    ts::test::CaseName());

TEST(WeaponLauncherLock, ReloadUnlocks) {
    PlayerWorld w;
    BuildSeekerRange(w);
    Place(w, 0.0f, 50.0f);
    auto* seeker = w.component<WeaponLauncher>("Seeker");
    w.frames(110);
    ASSERT_TRUE(seeker->lockedTarget);
    seeker->magazine = 0;
    w.frames(1);
    EXPECT_TRUE(seeker->reloading);
    EXPECT_FALSE(seeker->lockedTarget);
}

} // namespace
} // namespace player_test
