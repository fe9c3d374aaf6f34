// The small effect components: the diving wreck, the splash that goes after a second, and the
// patrol that follows its target.
#include "enemies/EnemyTestKit.h"

#include "enemies/wwenemydead.h"

namespace enemies_test {
namespace {

TEST(wwenemydead, NosesOverTowardsSixtyDegreesAndDivesOn) {
    EnemyWorld w;
    ts::Object* wreck = w.build(R"([{"name": "Wreck", "position": [0, 100, 0],
        "rotation": [0, 90, 0], "components": [{"type": "wwenemydead"}]}])");
    w.runUntil(1.0);
    const float early = wreck->getComponent<wwenemydead>()->pitch;
    EXPECT_GT(early, 15.0f);
    EXPECT_LT(early, 30.0f);
    const ts::Vec3 before = wreck->position();
    // Path length along the curve: 20 units per second.
    float path = 0.0f;
    for (int frame = 0; frame < 450; ++frame) {
        const ts::Vec3 from = wreck->position();
        w.frames(1);
        path += glm::distance(from, wreck->position());
    }
    EXPECT_NEAR(path, 20.0f * 9.0f, 0.05f);
    EXPECT_NEAR(wreck->getComponent<wwenemydead>()->pitch, 60.0f, 1.0f);
    EXPECT_NEAR(wreck->eulerAngles().x, 60.0f, 1.0f);
    EXPECT_NEAR(wreck->eulerAngles().y, 90.0f, 1e-2f); // keeps its heading
    const ts::Vec3 travel = wreck->position() - before;
    EXPECT_GT(travel.x, 0.0f);    // along its heading
    EXPECT_LT(travel.y, -100.0f); // and down
}

TEST(waterparticletime, GoesOneSecondAfterItsFirstFrame) {
    EnemyWorld w;
    w.build(R"([{"name": "Splash", "components": [{"type": "waterparticletime"}]}])");
    w.runUntil(0.98);
    EXPECT_NE(w.scene().find("Splash"), nullptr);
    w.runUntil(1.04);
    EXPECT_EQ(w.scene().find("Splash"), nullptr);
}

TEST(FollowTargetPatrol, StaysOnThePlayerAndSpinsSlowly) {
    EnemyWorld w;
    ts::Object* patrol = w.build(R"([{"name": "Patrol", "components": [
            {"type": "FollowTargetPatrol", "spinSpeed": 10}]},
        {"name": "Player", "position": [5, 60, -20]}])");
    w.frames(1);
    w.scene().find("Player")->setPosition({7, 61, -25});
    w.runUntil(3.0);
    EXPECT_EQ(patrol->position(), ts::Vec3(7, 61, -25));
    EXPECT_NEAR(patrol->eulerAngles().y, 30.0f, 0.2f);
}

} // namespace
} // namespace enemies_test
