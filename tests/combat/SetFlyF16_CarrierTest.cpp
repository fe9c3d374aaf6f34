// A carrier jet's launch: the deck roll, the climb-out towards the Euler angles of the offset
// to its climb target, and the hand-over to its pilot.
#include "CaseName.h"
#include "JetTestKit.h"

#include "combat/SetFlyF16_Carrier.h"

#include "engine/Log.h"

namespace {

using namespace jet_test;

// A carrier jet at the origin heading along +z, flight model and pilot off, its climb target
// at `climbTarget` (world).
ts::Object* CarrierJet(CombatWorld& w, const ts::Vec3& climbTarget) {
    w.build(Player({0, 12, -600}));
    w.build({{"name", "ClimbTarget"}, {"position", Vec(climbTarget)}});
    Json jet = Jet("f16a_carrier", {0, 12, 0}, {{"enabled", false}, {"flying", true}},
                   {{"enabled", false}});
    jet["components"].push_back({{"type", "SetFlyF16_Carrier"}, {"climbTarget", "ClimbTarget"}});
    return w.build(jet);
}

TEST(CarrierJet, RollsOffTheDeckAt40ForFourSecondsThenClimbs) {
    CombatWorld w;
    ts::Object* jet = CarrierJet(w, {0, 12, 100000});
    Steps(w, 20);
    EXPECT_EQ(jet->position(), ts::Vec3(0, 12, 0)); // waits on deck
    ASSERT_TRUE(jet->sendMessage("SetStart"));
    const FlightSystem* flight = jet->getComponent<FlightSystem>();
    EXPECT_TRUE(flight->enabled());
    EXPECT_TRUE(flight->directMode);
    SetFlyF16_Carrier* launch = jet->getComponent<SetFlyF16_Carrier>();
    Steps(w, 200);
    EXPECT_TRUE(launch->rolling); // exactly 4 s: not yet over
    Steps(w, 1);
    EXPECT_FALSE(launch->rolling);
    EXPECT_TRUE(launch->climbing);
    EXPECT_NEAR(jet->position().z, 160.0f, 1.0f);
    EXPECT_NEAR(jet->position().y, 12.0f, 0.01f);
    EXPECT_FALSE(jet->getComponent<AIController>()->enabled());
}

TEST(CarrierJet, ClimbsOutTowardsTheEulerAnglesOfTheOffsetThenHandsOver) {
    CombatWorld w;
    // Offset (-30, 45, 0): 30 degrees nose up, heading 45. The look rotation along it would
    // point steeply up and to the left instead.
    ts::Object* jet = CarrierJet(w, {-30, 57, 0});
    Steps(w, 1);
    ASSERT_TRUE(jet->sendMessage("SetStart"));
    // The jet stays where it is, so the offset stays put.
    jet->getComponent<FlightSystem>()->setEnabled(false);
    Steps(w, 201 + 250); // roll, then 5 s of climb-out
    EXPECT_NE(jet->getComponent<SetFlyF16_Carrier>(), nullptr);
    EXPECT_FALSE(jet->getComponent<AIController>()->enabled());
    const ts::Vec3 euler = jet->eulerAngles();
    // A slerp of 0.3 x frame time per frame covers about 78 % of the turn in 5 s.
    EXPECT_NEAR(euler.y, 45.0f * 0.78f, 4.0f);
    EXPECT_NEAR(euler.x, 360.0f - 30.0f * 0.78f, 4.0f);
    Steps(w, 2);
    EXPECT_TRUE(jet->getComponent<AIController>()->enabled());
    EXPECT_EQ(jet->getComponent<SetFlyF16_Carrier>(), nullptr); // removed itself
    EXPECT_TRUE(jet->getComponent<FlightSystem>()->directMode); // until the pilot ends it
}

struct BadJetCase {
    const char* name;
    bool withFlightModel;
    bool withClimbTarget;
    const char* report;
};

void PrintTo(const BadJetCase& c, std::ostream* os) {
    *os << c.name;
}

class CarrierJetSetup : public ::testing::TestWithParam<BadJetCase> {};

TEST_P(CarrierJetSetup, AMissingPieceIsReportedAndTheLaunchStillHandsOver) {
    const BadJetCase& c = GetParam();
    CombatWorld w;
    w.build(Player({0, 12, -600}));
    Json components = Json::array({{{"type", "AIController"}, {"enabled", false}}});
    if (c.withFlightModel)
        components.push_back({{"type", "FlightSystem"}, {"enabled", false}});
    Json launch = {{"type", "SetFlyF16_Carrier"}};
    if (c.withClimbTarget) {
        w.build({{"name", "ClimbTarget"}, {"position", {0, 20, 300}}});
        launch["climbTarget"] = "ClimbTarget";
    }
    components.push_back(launch);
    ts::Object* jet = w.build({{"name", "f16a_carrier"}, {"components", components}});
    Steps(w, 1);
    EXPECT_TRUE(ts::Log::Contains(ts::LogLevel::Error, c.report));
    jet->sendMessage("SetStart");
    Steps(w, 460);
    EXPECT_TRUE(jet->getComponent<AIController>()->enabled());
}

INSTANTIATE_TEST_SUITE_P(
    Pieces, CarrierJetSetup,
    ::testing::Values(BadJetCase{"NoFlightSystem", false, true, "no FlightSystem"},
                      BadJetCase{"NoClimbTarget", true, false, "no climbTarget"}),
    ts::test::CaseName());

} // namespace
