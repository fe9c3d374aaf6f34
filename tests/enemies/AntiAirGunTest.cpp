// Anti-aircraft guns: the base turns horizontally and the barrel points straight at the player
// within range; the destroyer's damaged stage and death silence the gun but hits still reach it.
#include "CaseName.h"
#include "enemies/EnemyTestKit.h"

#include "combat/DamageControl.h"
#include "enemies/AntiAirGunControl.h"
#include "enemies/AntiAirGunDestroyer.h"
#include "enemies/ShootBullet.h"
#include "physics/Body.h"

namespace enemies_test {
namespace {

// Builds a complete gun from JSON and tests its aim and its two stages of destruction. The gun is
// a root with a kinematic base, a barrel on the base and a muzzle that shoots; its components
// refer to these parts by paths from the root, so the names in the tree and in the settings must
// agree. The aim cases vary range and player position and compare directions after two seconds.
// The destroyer test sends damage through messages and DamageControl, then watches the switches,
// the spawned effects and the removal.
ts::Object* Gun(EnemyWorld& w, float range, const ts::Vec3& player) {
    return w.build(R"([{"name": "Gun", "tag": "Enemy", "layer": "Enemy", "components": [
            {"type": "AntiAirGunControl", "turretBase": "Gun/Base", "barrel": "Gun/Base/Barrel",
             "range": )" +
                   std::to_string(range) + R"(},
            {"type": "DamageControl"},
            {"type": "AntiAirGunDestroyer", "smokePoints": ["Gun/Base"],
             "smokeTemplate": "test_smoke", "explosionTemplate": "test_blast",
             "gunners": ["Gun/Base/Barrel/Muzzle"]}],
         "children": [{"name": "Base", "position": [0, 1, 0],
                       "components": [{"type": "Body", "isKinematic": true}],
             "children": [{"name": "Barrel", "position": [0, 1, 0], "children": [
                 {"name": "Muzzle", "position": [0, 0, 4],
                  "components": [{"type": "ShootBullet", "bulletTemplate": "test_round"}]}]}]}]},
        {"name": "Player", "position": [)" +
                   std::to_string(player.x) + "," + std::to_string(player.y) + "," +
                   std::to_string(player.z) + "]}]");
}

struct AimCase {
    const char* name;
    float range;
    ts::Vec3 player;
    bool aims;
};

void PrintTo(const AimCase& c, std::ostream* os) {
    *os << c.name;
}

// The player at (60, 0, 80) is exactly 100 away, as 3600 + 6400 = 10000, and is still aimed at.
// One unit higher makes it 100.005, which is out. The limit is therefore inclusive, counts height
// and is measured from the gun's root: from the base, one unit up, the two results would be
// swapped.
const AimCase kAims[] = {
    {"WithinRange", 300, {100, 80, 0}, true},
    {"AtTheRange", 100, {60, 0, 80}, true},
    {"BeyondTheRange", 100, {60, 1, 80}, false},
    {"RangeZeroNeverAims", 0, {10, 10, 0}, false},
};

class AntiAirGunAim : public ::testing::TestWithParam<AimCase> {};

TEST_P(AntiAirGunAim, BaseTurnsFlatAndBarrelPointsStraight) {
    const AimCase& c = GetParam();
    EnemyWorld w;
    Gun(w, c.range, c.player);
    w.runUntil(2.0);
    const ts::Object* base = w.scene().find("Gun/Base");
    const ts::Object* barrel = w.scene().find("Gun/Base/Barrel");
    const ts::Vec3 flat = ts::Normalized(ts::Vec3(c.player.x, 0, c.player.z));
    // Comparing the test with c.aims covers both outcomes: a gun that should not aim must also not
    // happen to point at the player.
    EXPECT_EQ(glm::dot(base->forward(), flat) > 0.999f, c.aims);
    EXPECT_NEAR(base->forward().y, 0.0f, ts::test::kClose); // never tilts
    // The line starts at the barrel itself, which sits two units above the root, so its pitch
    // differs slightly from one taken at the ground.
    const ts::Vec3 straight = ts::Normalized(c.player - barrel->position());
    EXPECT_EQ(glm::dot(barrel->forward(), straight) > 0.9999f, c.aims);
}

INSTANTIATE_TEST_SUITE_P(Ranges, AntiAirGunAim, ::testing::ValuesIn(kAims), ts::test::CaseName());

TEST(AntiAirGunDestroyer, DamagedThenDeadSilencesTheGunAndGoesAfterTenSeconds) {
    EnemyWorld w;
    ts::Object* gun = Gun(w, 300, {100, 80, 0});
    w.frames(1);
    // This leaves 15 of 100 health: enough damage for smoke and loose parts, while the gun goes on
    // aiming.
    gun->sendMessage("SetDamage", 85);
    EXPECT_EQ(w.clones("test_smoke").size(), 1u);
    EXPECT_FALSE(w.component<ts::Body>("Gun/Base")->isKinematic); // the parts turn physical
    EXPECT_TRUE(gun->getComponent<AntiAirGunControl>()->enabled());

    // The remaining 15 brings health to exactly 0, which already counts as dead.
    gun->getComponent<DamageControl>()->ApplyDamage(15);
    EXPECT_FALSE(gun->getComponent<AntiAirGunControl>()->enabled());
    EXPECT_FALSE(gun->getComponent<DamageControl>()->enabled());
    EXPECT_FALSE(w.component<ShootBullet>("Gun/Base/Barrel/Muzzle")->enabled());
    EXPECT_EQ(w.clones("test_blast").size(), 1u);
    // The switched-off relay still forwards: the next hit explodes again.
    gun->getComponent<DamageControl>()->ApplyDamage(1);
    EXPECT_EQ(w.clones("test_blast").size(), 2u);
    // 100 - 85 - 15 - 1 = -1, so health is not clamped at zero.
    EXPECT_EQ(gun->getComponent<AntiAirGunDestroyer>()->health, -1.0f);
    // No frame has run since the fatal hit, so this is the moment of death, and the checks at 9.9
    // and 10.1 s bracket the removal.
    const double died = w.engine.time().time;
    w.runUntil(died + 9.9);
    EXPECT_NE(w.scene().find("Gun"), nullptr);
    w.runUntil(died + 10.1);
    EXPECT_EQ(w.scene().find("Gun"), nullptr);
}

} // namespace
} // namespace enemies_test
