// A ship's destruction: damaged, it smokes, burns and stops; dead, its explosions ride along
// for 3 s, its guns and turrets fall silent and it sinks, removed below y = -10.
#include "enemies/EnemyTestKit.h"

#include "enemies/PatrolMoveController.h"
#include "enemies/RotateTurret.h"
#include "enemies/ShipDestroyer.h"
#include "enemies/ShootBullet.h"
#include "physics/Body.h"
#include "render/Renderer.h"

namespace enemies_test {
namespace {

// Gun is listed both as gunner and as turret because the one object carries both components. The
// box shape sits on the child Destroyer, while the body is on the root.
ts::Object* Ship(EnemyWorld& w) {
    return w.build(R"([{"name": "Ship", "tag": "Enemy", "layer": "Enemy", "position": [0, 0, 50],
        "components": [
            {"type": "Body", "isKinematic": true, "useGravity": false},
            {"type": "PatrolMoveController"},
            {"type": "DamageControl"},
            {"type": "ShipDestroyer", "smokePoints": ["Ship/Funnel"], "smokeTemplate": "test_smoke",
             "explosionTemplate": "test_blast", "damagedRenderers": ["Ship/Hull"],
             "burntTextures": ["textures/burnt.png"], "gunners": ["Ship/Gun"],
             "turrets": ["Ship/Gun"]}],
        "children": [
            {"name": "Destroyer", "layer": "Enemy", "components": [{"type": "BoxShape", "size": [6, 4, 30]}]},
            {"name": "Hull", "components": [{"type": "Renderer", "mesh": "box"}]},
            {"name": "Funnel", "position": [0, 5, 0]},
            {"name": "Gun", "position": [0, 4, 10],
             "components": [{"type": "RotateTurret"},
                            {"type": "ShootBullet", "bulletTemplate": "test_round"}]}]}])");
}

// A single hit of 85 leaves the ship damaged but alive, which separates the two stages: the patrol
// stops and the hull texture changes, yet the gun stays enabled and sinking has not begun. The
// smoke has no parent, unlike the explosions in the next test.
TEST(ShipDestroyer, DamagedStopsAndBurnsButKeepsItsBodies) {
    EnemyWorld w;
    ts::Object* ship = Ship(w);
    w.frames(1);
    ship->sendMessage("SetDamage", 85);
    EXPECT_TRUE(ship->getComponent<ShipDestroyer>()->blamed);
    EXPECT_EQ(w.clones("test_smoke").size(), 1u);
    EXPECT_EQ(w.clones("test_smoke")[0]->parent(), nullptr);
    EXPECT_FALSE(ship->getComponent<PatrolMoveController>()->enabled());
    EXPECT_TRUE(ship->getComponent<ts::Body>()->isKinematic);
    EXPECT_EQ(w.component<ts::Renderer>("Ship/Hull")->mainTexture().path, "textures/burnt.png");
    EXPECT_FALSE(ship->getComponent<ShipDestroyer>()->sinking);
    EXPECT_TRUE(w.component<ShootBullet>("Ship/Gun")->enabled());
}

TEST(ShipDestroyer, SinksWithItsExplosionsAndGoesBelowMinusTen) {
    EnemyWorld w;
    ts::Object* ship = Ship(w);
    w.frames(1);
    ship->sendMessage("SetDamage", 100);
    // The ship does not guard against dying twice: both messages spawn a blast, hence two copies
    // below.
    ship->sendMessage("SetDamage", 10); // a second death: more explosions
    auto* destroyer = ship->getComponent<ShipDestroyer>();
    EXPECT_TRUE(destroyer->sinking);
    EXPECT_FALSE(w.component<ShootBullet>("Ship/Gun")->enabled());
    EXPECT_FALSE(w.component<RotateTurret>("Ship/Gun")->enabled());
    const auto blasts = w.clones("test_blast");
    ASSERT_EQ(blasts.size(), 2u);
    EXPECT_EQ(blasts[0]->parent(), ship);
    const double died = w.engine.time().time;
    // At 3.1 s the blasts have outlived their 3 s, although the ship they are attached to still
    // exists.
    w.runUntil(died + 3.1);
    EXPECT_TRUE(w.clones("test_blast").empty());
    // 1.5 units a second from y = 0: below -10 after about 6.7 s.
    w.runUntil(died + 6.5);
    // After 6.5 s the ship has sunk 1.5 * 6.5 = 9.75 units, short of the limit, and after 7 s it
    // would be at -10.5. The assertion has to stop the test if the ship is already gone, because
    // the next line reads through the old pointer.
    ASSERT_NE(w.scene().find("Ship"), nullptr);
    EXPECT_LT(ship->position().y, -9.0f);
    w.runUntil(died + 7.0);
    // The ship is looked up by name, since the pointer no longer refers to a live object.
    EXPECT_EQ(w.scene().find("Ship"), nullptr);
}

} // namespace
} // namespace enemies_test
