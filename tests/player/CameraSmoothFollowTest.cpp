// The chase camera: where it settles, where it looks and how fast it closes the gap.
#include "CaseName.h"
#include "PlayerTestKit.h"

#include "player/CameraSmoothFollow.h"

namespace player_test {
namespace {

// A helicopter at (10, 60, 20) turned 90 degrees right (nose along +x) and nosed down 20
// degrees, and the chase camera with offset (10, 0.5, 10).
const char* kChase = R"([
  {"name": "Player", "position": [10, 60, 20], "rotation": [20, 90, 0]},
  {"name": "Main Camera", "position": [CAMERA],
   "components": [{"type": "CameraSmoothFollow", "target": "Player", "offset": [10, 0.5, 10]}]}
])";

ts::Object* BuildChase(PlayerWorld& w, const ts::Vec3& camera) {
    std::string text = kChase;
    text.replace(text.find("CAMERA"), 6,
                 std::to_string(camera.x) + ", " + std::to_string(camera.y) + ", " +
                     std::to_string(camera.z));
    w.build(text);
    return w.scene().find("Main Camera");
}

// 10 units behind the helicopter along its forward axis and 5 above it along its up axis.
ts::Vec3 ChasePoint(const ts::Object& helicopter) {
    return helicopter.position() + 10.0f * (0.5f * helicopter.up() - helicopter.forward());
}

struct GapCase {
    float gap;      // units from the chase point, straight above it
    float fraction; // share of the gap closed by one 0.02 s step
};
void PrintTo(const GapCase& c, std::ostream* os) {
    *os << "gap " << c.gap;
}

class CameraSmoothFollowGap : public ::testing::TestWithParam<GapCase> {};

// The law runs on the step length: one step closes the same share at any frame rate.
TEST_P(CameraSmoothFollowGap, OneStepClosesGapTimesStepOfTheGap) {
    const GapCase& c = GetParam();
    for (const int framesPerStep : {1, 2}) {
        SCOPED_TRACE(testing::Message() << framesPerStep << " frames per step");
        PlayerWorld w;
        const ts::Quat turn = ts::FromEuler({20, 90, 0});
        const ts::Vec3 chase =
            ts::Vec3(10, 60, 20) + 10.0f * (0.5f * (turn * ts::kUp) - turn * ts::kForward);
        ts::Object* camera = BuildChase(w, chase + ts::Vec3(0.0f, c.gap, 0.0f));
        const ts::Object* helicopter = w.scene().find("Player");
        w.frames(framesPerStep, kStep / framesPerStep);
        const ts::Vec3 expected = chase + ts::Vec3(0.0f, c.gap * (1.0f - c.fraction), 0.0f);
        EXPECT_NEAR(glm::distance(camera->position(), expected), 0.0f, ts::test::kNear);
        EXPECT_NEAR(glm::distance(ChasePoint(*helicopter), chase), 0.0f, ts::test::kTight);
    }
}

INSTANTIATE_TEST_SUITE_P(Gaps, CameraSmoothFollowGap,
                         ::testing::Values(GapCase{50.0f, 1.0f}, GapCase{200.0f, 1.0f},
                                           GapCase{25.0f, 0.5f}, GapCase{10.0f, 0.2f},
                                           GapCase{0.0f, 0.0f}),
                         ts::test::CaseName());

TEST(CameraSmoothFollowLook, SettlesBehindAndAboveLookingAheadOfTheHelicopter) {
    PlayerWorld w;
    ts::Object* camera = BuildChase(w, {10, 80, -40});
    const ts::Object* helicopter = w.scene().find("Player");
    w.frames(30);
    EXPECT_NEAR(glm::distance(camera->position(), ChasePoint(*helicopter)), 0.0f, ts::test::kNear);
    const ts::Vec3 ahead = helicopter->position() + 10.0f * helicopter->forward();
    const ts::Vec3 look = glm::normalize(ahead - camera->position());
    EXPECT_NEAR(glm::dot(camera->forward(), look), 1.0f, ts::test::kTight);
}

TEST(CameraSmoothFollowLook, LooksFromWhereItWasBeforeTheStep) {
    PlayerWorld w;
    const ts::Vec3 start{10, 160, -400};
    ts::Object* camera = BuildChase(w, start);
    const ts::Object* helicopter = w.scene().find("Player");
    w.frames(1);
    const ts::Vec3 ahead = helicopter->position() + 10.0f * helicopter->forward();
    EXPECT_NEAR(glm::dot(camera->forward(), glm::normalize(ahead - start)), 1.0f, ts::test::kTight);
}

TEST(CameraSmoothFollowLook, WithoutTargetStaysPut) {
    PlayerWorld w;
    w.build(R"([{"name": "Main Camera", "position": [1, 2, 3], "rotation": [0, 40, 0],
                 "components": [{"type": "CameraSmoothFollow", "offset": [10, 0.5, 10]}]}])");
    w.frames(5);
    const ts::Object* camera = w.scene().find("Main Camera");
    EXPECT_EQ(camera->position(), ts::Vec3(1, 2, 3));
    EXPECT_NEAR(camera->eulerAngles().y, 40.0f, ts::test::kNear);
}

} // namespace
} // namespace player_test
