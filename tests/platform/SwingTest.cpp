// Swing: an object rocked to and fro about its own axes from its starting pose, at full swing
// always or as fast as its root moves.
#include "RenderTestKit.h"

#include "engine/Swing.h"

namespace ts::test {
namespace {

class SwingTest : public RenderTest {
protected:
    // A "Soldier" with a "Leg" swinging 30 degrees about x once a second, and the leg's field
    // `speedReference`.
    Object& leg(float speedReference) {
        build(R"({"objects": [{"name": "Soldier", "children": [{"name": "Leg",
            "rotation": [0, 20, 0], "components": [{"type": "Swing", "degrees": [30, 0, 0],
            "frequency": 1, "speedReference": )" +
              std::to_string(speedReference) + "}]}]}]}");
        return *engine->scene()->find("Soldier")->findChild("Leg");
    }
    Object& soldier() { return *engine->scene()->find("Soldier"); }
    // How far, in degrees, the leg's pose is from its rest pose turned `degrees` about its own x.
    static float Off(const Object& leg, float degrees) {
        const Quat expected = FromEuler({0, 20, 0}) * FromEuler({degrees, 0, 0});
        return glm::degrees(glm::angle(glm::inverse(expected) * leg.localRotation()));
    }
};

TEST_F(SwingTest, SwingsFromItsRestPoseAtTheFrequency) {
    Object& l = leg(0.0f);
    frames(15, 1.0f / 60); // a quarter of a swing: all the way one side
    EXPECT_LT(Off(l, 30.0f), 0.5f);
    frames(30, 1.0f / 60); // three quarters: the other side
    EXPECT_LT(Off(l, -30.0f), 0.5f);
    frames(15, 1.0f / 60);
    EXPECT_LT(Off(l, 0.0f), 0.5f);
}

TEST_F(SwingTest, WithASpeedReferenceAManStandingStillStandsStill) {
    Object& l = leg(4.0f);
    frames(30, 1.0f / 60);
    EXPECT_LT(Off(l, 0.0f), 1e-2f);
    // Walking at full speed (4 units a second): the legs swing as far as they can.
    for (int i = 0; i < 15; ++i) {
        soldier().setPosition(soldier().position() + Vec3(0, 0, 4.0f / 60));
        frames(1, 1.0f / 60);
    }
    EXPECT_LT(Off(l, 30.0f), 1.0f);
}

} // namespace
} // namespace ts::test
