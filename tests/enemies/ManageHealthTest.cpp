// Small vessels: hurt only by the player's projectiles that touch them, by name; at zero they
// explode, lose mover, turret and gun, sink and are removed below y = -10.
#include "CaseName.h"
#include "enemies/EnemyTestKit.h"

#include "enemies/ManageHealth.h"
#include "enemies/PatrolMoveController.h"
#include "enemies/RotateTurret.h"
#include "enemies/ShootBullet.h"
#include "physics/Body.h"

namespace enemies_test {
namespace {

ts::Object* Vessel(EnemyWorld& w, int kind) {
    // The body is kinematic and free of gravity, so neither hits nor falling move the vessel; a
    // change of height comes from the sinking. Its mover has no route and stands still, which
    // keeps the hull on the line of fire with its near face at z = 16.
    return w.build(R"([{"name": "Vessel", "tag": "Enemy", "layer": "Enemy", "position": [0, 0, 20],
        "components": [
            {"type": "Body", "isKinematic": true, "useGravity": false},
            {"type": "BoxShape", "size": [4, 2, 8]},
            {"type": "PatrolMoveController"},
            {"type": "ManageHealth", "vesselKind": )" +
                   std::to_string(kind) + R"(, "explosionTemplate": "test_blast",
             "explosionPoints": ["Vessel/Bow", "Vessel/Stern"]}],
        "children": [
            {"name": "Bow", "position": [0, 1, 3]}, {"name": "Stern", "position": [0, 1, -3]},
            {"name": "Gun", "position": [0, 2, 0],
             "components": [{"type": "RotateTurret"},
                            {"type": "ShootBullet", "bulletTemplate": "test_round"}]}]}])");
}

// Fires a copy of `shot` from the origin at the vessel and lets it arrive.
void Hit(EnemyWorld& w, const std::string& shot) {
    // At 400 units a second the shot covers 8 units a frame, so four frames carry it 32 units,
    // past the far side of the hull at z = 24. The assertion below leaves only this helper, not
    // the calling test.
    ts::Object* copy = w.scene().spawn(ts::Template{shot}, {0, 0, 0}, ts::Quat(1, 0, 0, 0));
    ASSERT_NE(copy, nullptr);
    copy->getComponent<ts::Body>()->setVelocity({0, 0, 400});
    w.frames(4);
    w.scene().destroy(copy);
    w.frames(1);
}

struct VesselCase {
    const char* name;
    int kind;
    std::vector<std::string> shots;
    // Health left after the last shot; it is not clamped and may be negative.
    float health;
};

void PrintTo(const VesselCase& c, std::ostream* os) {
    *os << c.name;
}

// Kind 0 starts with 20 and kind 1 with 10. A normal bullet takes 15, so kind 0 goes 20, 5, -10
// and kind 1 goes 10, -5. A mini rocket takes 20 and leaves exactly 0, which already sinks the
// vessel.
const VesselCase kVessels[] = {
    {"KindZeroSurvivesOneBullet", 0, {"bullet_normal"}, 5},
    {"KindZeroSinksOnTheSecondBullet", 0, {"bullet_normal", "bullet_normal"}, -10},
    {"MiniRocketSinksKindZeroAtOnce", 0, {"bullet_minirocket"}, 0},
    {"KindOneSinksOnOneBullet", 1, {"bullet_normal"}, -5},
    {"OtherBulletsNeverHurt", 0, {"test_bullet", "test_bullet", "test_bullet"}, 20},
    {"OtherKindsHaveNoHealth", 2, {}, 0},
};

class ManageHealthHits : public ::testing::TestWithParam<VesselCase> {};

TEST_P(ManageHealthHits, TakesTheHealthOfEachProjectilesName) {
    const VesselCase& c = GetParam();
    EnemyWorld w;
    ts::Object* vessel = Vessel(w, c.kind);
    w.frames(1);
    for (const std::string& shot : c.shots)
        Hit(w, shot);
    auto* health = vessel->getComponent<ManageHealth>();
    EXPECT_EQ(health->health, c.health);
    // Kind 2 has zero health from the start and still does not sink, so health alone does not
    // decide it: a hit must have come first.
    const bool dead = !c.shots.empty() && c.health <= 0;
    EXPECT_EQ(health->sinking, dead);
    // One blast for each of the two explosion points.
    EXPECT_EQ(w.clones("test_blast").size(), dead ? 2u : 0u);
    EXPECT_EQ(vessel->getComponent<PatrolMoveController>() == nullptr, dead);
    EXPECT_EQ(vessel->getComponentInChildren<RotateTurret>() == nullptr, dead);
    EXPECT_EQ(vessel->getComponentInChildren<ShootBullet>() == nullptr, dead);
}

INSTANTIATE_TEST_SUITE_P(Shots, ManageHealthHits, ::testing::ValuesIn(kVessels),
                         ts::test::CaseName());

// Calls Dead() directly, so the sinking is timed from the second frame without any shot.
TEST(ManageHealth, SinksWithItsExplosionsAndGoesBelowMinusTen) {
    EnemyWorld w;
    ts::Object* vessel = Vessel(w, 1);
    w.frames(1);
    vessel->getComponent<ManageHealth>()->Dead();
    w.frames(1);
    const auto blasts = w.clones("test_blast");
    ASSERT_EQ(blasts.size(), 2u);
    EXPECT_EQ(blasts[0]->parent(), vessel); // they sink with it
    w.runUntil(3.2);
    EXPECT_TRUE(w.clones("test_blast").empty()); // each lasts 3 s
    // 1.5 units a second from y = 0: below -10 after about 6.7 s.
    w.runUntil(6.5);
    // This check also guards the pointer: vessel may be used below only while the object is still
    // in the scene.
    ASSERT_NE(w.scene().find("Vessel"), nullptr);
    EXPECT_LT(vessel->position().y, -9.0f);
    const float roll = vessel->eulerAngles().z;
    // The roll may go to either side and reads from 0 to 360, so 330 counts as 30 degrees.
    EXPECT_GT(std::min(roll, 360.0f - roll), 20.0f); // rolled over a little
    w.runUntil(7.0);
    EXPECT_EQ(w.scene().find("Vessel"), nullptr);
}

} // namespace
} // namespace enemies_test
