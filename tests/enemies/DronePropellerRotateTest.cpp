// The drone's propeller spins about its own nose axis whichever way its drone points.
#include "CaseName.h"
#include "player/PlayerTestKit.h"

#include "enemies/DronePropellerRotate.h"

#include "engine/Math.h"

#include <glm/gtc/quaternion.hpp>

#include <ostream>

namespace player_test {
namespace {

// Checks the propeller's spin in world space for several attitudes of its parent drone. Each case
// builds a rotated drone with the propeller four units behind its centre, notes the nose direction
// and rotation, runs four frames and compares the result with a turn computed independently.
struct HeadingCase {
    const char* name;
    ts::Vec3 droneEuler; // degrees
};

void PrintTo(const HeadingCase& c, std::ostream* os) {
    *os << c.name;
}

class DronePropeller : public ::testing::TestWithParam<HeadingCase> {};

TEST_P(DronePropeller, TurnsFiveHundredDegreesASecondAboutTheDronesNose) {
    const HeadingCase& c = GetParam();
    PlayerWorld w;
    const ts::Json drone{{"name", "Drone"},
                         {"rotation", {c.droneEuler.x, c.droneEuler.y, c.droneEuler.z}},
                         {"children",
                          {{{"name", "Propeller"},
                            {"position", {0, 0, -4}},
                            {"components", {{{"type", "DronePropellerRotate"}}}}}}}};
    w.build(ts::Json::array({drone}).dump());
    ts::Object* propeller = w.scene().find("Drone/Propeller");
    ASSERT_NE(propeller, nullptr);
    const ts::Vec3 nose = propeller->forward();
    const ts::Quat before = propeller->rotation();

    w.frames(4); // 0.08 s: 40 degrees
    EXPECT_LT(glm::distance(propeller->forward(), nose), ts::test::kClose)
        << "the spin axis is the nose";
    // Multiplying on the left turns about the nose as a world axis. The sign matters: a spin the
    // other way would end 80 degrees off and give a dot product of about 0.77.
    const ts::Quat expected = ts::AngleAxis(-40.0f, nose) * before;
    EXPECT_GT(std::abs(glm::dot(propeller->rotation(), expected)), 1.0f - ts::test::kTight);
    // The propeller must spin in place, not orbit the drone's centre.
    EXPECT_EQ(propeller->position(), w.scene().find("Drone")->transformPoint({0, 0, -4}));
}

// Facing north, the nose coincides with the world's z axis, so the other two headings are what
// expose a spin about the wrong axis.
INSTANTIATE_TEST_SUITE_P(Headings, DronePropeller,
                         ::testing::Values(HeadingCase{"North", {0, 0, 0}},
                                           HeadingCase{"East", {0, 90, 0}},
                                           HeadingCase{"SouthWestClimbingBanked", {-20, 225, 30}}),
                         ts::test::CaseName());

} // namespace
} // namespace player_test
