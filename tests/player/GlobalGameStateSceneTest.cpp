// The mission's HUD host and its variant: start-up checks, the health reset, the published
// health-bar textures, driving the helicopter every frame, and a replay of the test range.
#include "CaseName.h"
#include "PlayerTestKit.h"

#include "player/Countdownmissile.h"
#include "player/PlayerControl.h"

#include "physics/Body.h"
#include "render/Gui.h"

namespace player_test {
namespace {

// A helicopter with a body, the touch controller and a host of `hostType`, its references
// given by `references` (JSON members).
std::string Mission(const std::string& hostType, const std::string& references) {
    // Runs the HUD host in small built scenes and once in a loaded one. Mission splices the host's
    // type and its references into a single scene text, so GlobalGameState and Countdownmissile
    // meet the same helicopter, camera and touch controller. The tests set the static records
    // first, build the scene, run frames, and then read the records, the log, the GUI draw list or
    // the helicopter's velocity. The records are static and outlive a scene, so values set
    // beforehand show what the host's start overwrites.
    return R"([
      {"name": "Player", "position": [0, 60, 0],
       "components": [{"type": "Body", "drag": 0, "useGravity": false},
                      {"type": "PlayerControl", "thrust": 1000}]},
      {"name": "Main Camera", "components": [{"type": "Camera"}]},
      {"name": "_Touch Controller", "components": [{"type": "TouchControls"}]},
      {"name": "HUD", "components": [{"type": ")" +
           hostType + R"(", "healthBarBack": "textures/healthbar_back.png",
         "healthBarFill": "textures/healthbar_fill.png")" +
           references + "}]}]";
}

struct StartCase {
    // Each member starts with a comma, because Mission appends this text directly after the
    // healthBarFill member.
    const char* references;
    bool touchError;
    bool cameraError;
};
void PrintTo(const StartCase& c, std::ostream* os) {
    const std::string refs = c.references;
    *os << "references";
    // Names the references that are present, so a failing case can be told by what it was given.
    for (const char* key : {"player", "sceneCamera", "touchControls"})
        if (refs.find(key) != std::string::npos)
            *os << " " << key;
}

class GlobalGameStateStart : public ::testing::TestWithParam<StartCase> {};

TEST_P(GlobalGameStateStart, ReportsMissingReferencesAndStillResetsHealthAndTextures) {
    const StartCase& c = GetParam();
    PlayerWorld w;
    // A value other than the full 1000, so the check below proves that the start reset it.
    GlobalGameState::health = 15.0f;
    w.build(Mission("GlobalGameState", c.references));
    w.frames(1);
    // Compared with the case's flag in both directions: the error must appear when the reference
    // is missing and stay away when it is given.
    EXPECT_EQ(ts::Log::Contains(ts::LogLevel::Error, "touch controller is not assigned"),
              c.touchError);
    EXPECT_EQ(ts::Log::Contains(ts::LogLevel::Error, "Camera not assigned!"), c.cameraError);
    EXPECT_FLOAT_EQ(GlobalGameState::health, 1000.0f);
    EXPECT_EQ(GlobalGameState::healthBarBackTexture.path, "textures/healthbar_back.png");
    EXPECT_EQ(GlobalGameState::healthBarFillTexture.path, "textures/healthbar_fill.png");
    // The GUI pass draws the zones only when there is a controller.
    EXPECT_EQ(ts::Gui::Of(w.engine).drawList().empty(), c.touchError);
}

// The last case leaves out the player too, but the table has no flag for that; just the touch
// controller and camera messages are checked.
INSTANTIATE_TEST_SUITE_P(
    References, GlobalGameStateStart,
    ::testing::Values(
        StartCase{R"(, "player": "Player", "sceneCamera": "Main Camera",
                     "touchControls": "_Touch Controller")",
                  false, false},
        StartCase{R"(, "player": "Player", "sceneCamera": "Main Camera")", true, false},
        StartCase{R"(, "player": "Player", "touchControls": "_Touch Controller")", false, true},
        StartCase{"", true, true}),
    ts::test::CaseName());

// The helicopter in Mission has no rotation, so its nose points along +z and this component is its
// forward speed.
float ForwardSpeed(PlayerWorld& w) {
    return w.component<ts::Body>("Player")->velocity().z;
}

TEST(GlobalGameStateDrive, HeldForwardZoneThrustsEveryFrameUntilTheHelicopterIsGone) {
    PlayerWorld w;
    w.build(Mission("GlobalGameState", R"(, "player": "Player", "sceneCamera": "Main Camera",
                                          "touchControls": "_Touch Controller")"));
    // The zone stays held for the rest of the test, including the frames after the helicopter is
    // destroyed.
    w.engine.input().setScriptedZone(0, true);
    w.frames(6);
    // The body has no drag and no gravity, so forward speed here comes from the thrust.
    EXPECT_GT(ForwardSpeed(w), 0.0f);
    w.scene().destroy(w.scene().find("Player"));
    w.frames(5); // keeps running the controller without a helicopter
    EXPECT_EQ(w.scene().find("Player"), nullptr);
    // The press is still reported, so the controller went on working without its helicopter.
    EXPECT_TRUE(w.component<ts::TouchControls>("_Touch Controller")->zonePressed(0));
}

TEST(GlobalGameStateDrive, CountdownVariantRunsTheZonesWithoutDrivingTheHelicopter) {
    PlayerWorld w;
    // Two different values tell the records apart: Countdownmissile must reset its own health to
    // 1000 and leave this one at 15.
    GlobalGameState::health = 15.0f;
    Countdownmissile::health = 20.0f;
    w.build(Mission("Countdownmissile", R"(, "player": "Player", "sceneCamera": "Main Camera",
                                           "touchControls": "_Touch Controller")"));
    w.engine.input().setScriptedZone(0, true);
    w.frames(6);
    // The same held zone moves the helicopter under GlobalGameState; here the press registers but
    // no thrust follows.
    EXPECT_FLOAT_EQ(ForwardSpeed(w), 0.0f);
    EXPECT_TRUE(w.component<ts::TouchControls>("_Touch Controller")->zonePressed(0));
    EXPECT_FLOAT_EQ(Countdownmissile::health, 1000.0f);
    EXPECT_FLOAT_EQ(GlobalGameState::health, 15.0f);
    EXPECT_EQ(Countdownmissile::healthBarFillTexture.path, "textures/healthbar_fill.png");
    // The variant publishes its textures in its own record, so this one stays empty.
    EXPECT_TRUE(GlobalGameState::healthBarFillTexture.empty());
}

// --- the test range ---

TEST(GlobalGameStateReplay, ReloadingTheMissionRestoresHealthAndAmmunition) {
    ResetRecords();
    ts::Log::SetEcho(false);
    ts::Engine engine(ts::test::TestConfig(ts::test::FixturesOverGame("range")));
    // Chosen before loading, since the starting ammunition depends on it; missions count from 1.
    GlobalEngine::selectedMission = 1;
    ASSERT_EQ(engine.loadScene("test_range"), "");
    engine.runFrame(kStep);
    EXPECT_FLOAT_EQ(GlobalGameState::health, 1000.0f);
    // Spoils the records as a played mission would, so the second load has something to restore.
    GlobalGameState::health = 15.0f;
    GlobalGameState::bullets = 3;
    GlobalGameState::guidedMissiles = 0;
    // Loads again on the same engine, as a replay does; an empty result means success.
    ASSERT_EQ(engine.loadScene("test_range"), "");
    engine.runFrame(kStep);
    EXPECT_FLOAT_EQ(GlobalGameState::health, 1000.0f);
    EXPECT_EQ(GlobalGameState::bullets, 1500);
    EXPECT_EQ(GlobalGameState::missiles, 500);
    EXPECT_EQ(GlobalGameState::guidedMissiles, 100);
    // The records are static, so they are reset again for tests that run later in the same
    // process.
    ResetRecords();
}

} // namespace
} // namespace player_test
