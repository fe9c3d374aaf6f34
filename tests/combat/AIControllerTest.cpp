// The jets' pilot: wake-up, facing, obstacle and low-altitude escapes, the toggle, the target
// classification, the attack decision, shootTarget's branches and the break-away.
#include "CaseName.h"
#include "JetTestKit.h"

#include "player/WeaponController.h"

#include "engine/Log.h"

#include <cmath>
#include <set>

namespace {

using namespace jet_test;

// Puts one jet and usually a player into an empty combat world, lets the world run for a counted
// number of steps, then reads the pilot's state, its target and the FlightSystem beside it. The
// third argument of Jet presets the flight component, the fourth the pilot and the fifth the
// starting Euler angles, so a test can begin in the middle of a manoeuvre. Steps last 0.02 s,
// which is how the frame counts turn into seconds. Distances are mostly chosen just to one side of
// a limit, so moving the player or the jet can change which rule a case exercises.
ts::Vec3 Ahead(float distance, float degreesRight) {
    const float r = glm::radians(degreesRight);
    // The 500 is the height at which the shootTarget cases place their jet, so the distance counts
    // from the jet's starting point. For 299 units at 30 degrees the result is (149.5, 500,
    // 258.9).
    return ts::Vec3(std::sin(r), 0.0f, std::cos(r)) * distance + ts::Vec3(0, 500, 0);
}

// --- wake-up and facing ---

struct RangeCase {
    const char* name;
    ts::Vec3 player;
    bool flightOn; // after one frame
    bool facesPlayer;
};

void PrintTo(const RangeCase& c, std::ostream* os) {
    *os << c.name;
}

class PilotRange : public ::testing::TestWithParam<RangeCase> {};

// The jet starts with its nose along +z and the players stand behind it or to its right. None is
// ahead, since a player there would count as faced without any turn.
TEST_P(PilotRange, WakesTheFlightModelAndFacesAFarPlayer) {
    const RangeCase& c = GetParam();
    CombatWorld w;
    w.build(Player(c.player));
    ts::Object* jet = w.build(Jet("Jet", {0, 500, 0}, {{"enabled", false}}));
    Steps(w, 1);
    EXPECT_EQ(jet->getComponent<FlightSystem>()->enabled(), c.flightOn);
    const ts::Vec3 toPlayer = ts::Normalized(c.player - jet->position());
    // A dot product of 0.999 allows about 2.6 degrees between nose and player. Comparing two
    // booleans also fails a case in which the jet turns although it should not.
    EXPECT_EQ(glm::dot(jet->forward(), toPlayer) > 0.999f, c.facesPlayer);
}

// The pairs bracket two strict limits: the flight model wakes below 900 units, and the pilot turns
// to the player somewhere between 999 and 1001. The last jet is faced although its flight model
// stays off.
INSTANTIATE_TEST_SUITE_P(
    Distances, PilotRange,
    ::testing::Values(RangeCase{"AtExactly900StaysOff", {0, 500, -900}, false, false},
                      RangeCase{"At899_9WakesUp", {0, 500, -899.9f}, true, false},
                      RangeCase{"At999RightIsNotFaced", {999, 500, 0}, false, false},
                      RangeCase{"At1001RightIsFaced", {1001, 500, 0}, false, true}),
    ts::test::CaseName());

// --- obstacles ---

struct ObstacleCase {
    const char* name;
    const char* tag; // of a small box straight ahead
    float distance;  // units ahead of the jet's centre
    bool startsDirect;
    bool entersFlyUP;
    bool directAfter;
};

void PrintTo(const ObstacleCase& c, std::ostream* os) {
    *os << c.name;
}

class PilotObstacle : public ::testing::TestWithParam<ObstacleCase> {};

TEST_P(PilotObstacle, ClimbsAwayFromSolidThingsOnly) {
    const ObstacleCase& c = GetParam();
    CombatWorld w;
    // Between heights 100 and 150: a climb goes on past its first frame.
    const bool playerAhead = std::string(c.tag) == "Player";
    // A case about the player puts the player itself in the way. In the others it waits 800 units
    // behind, near enough to wake the flight model but out of the path.
    w.build(Player(playerAhead ? ts::Vec3(0, 120, c.distance) : ts::Vec3(0, 120, -800)));
    // The box is 0.4 deep and its centre lies 0.2 beyond the distance, so its near face is exactly
    // c.distance from the jet's centre.
    if (!playerAhead)
        w.build({{"name", "Thing"},
                 {"tag", c.tag},
                 {"position", {0, 120, c.distance + 0.2f}},
                 {"components", {{{"type", "BoxShape"}, {"size", {0.4, 0.4, 0.4}}}}}});
    // Attacking the player: a break-away through shootTarget would show as TurnPosition.
    ts::Object* jet = w.build(Jet("Jet", {0, 120, 0}, {{"directMode", c.startsDirect}},
                                  {{"state", 2}, {"target", "Player"}}));
    // One step is enough for the reaction, and the jet has hardly moved by then, so the distances
    // of the table still hold.
    Steps(w, 1);
    const AIController* pilot = jet->getComponent<AIController>();
    EXPECT_EQ(pilot->state == AIState::FlyUP, c.entersFlyUP);
    EXPECT_NE(pilot->state, AIState::TurnPosition);
    // Direct mode is checked in both directions: a climb away from a solid thing switches it on,
    // while a bullet that comes too close switches it off without a climb.
    EXPECT_EQ(jet->getComponent<FlightSystem>()->directMode, c.directAfter);
}

// Bullet, missile and rock stand at the same 50 units, so their tag alone decides between them.
// The player counts as a solid thing too.
INSTANTIATE_TEST_SUITE_P(
    Ahead, PilotObstacle,
    ::testing::Values(ObstacleCase{"BulletAt50IsNoObstacle", "bullet", 50, false, false, false},
                      ObstacleCase{"MissileAt50IsNoObstacle", "missile", 50, false, false, false},
                      ObstacleCase{"RockAt50", "Untagged", 50, false, true, true},
                      // Direct mode moves the jet 0.8 units in the first step: 2.6 ahead then.
                      ObstacleCase{"BulletWithin3EndsDirectMode", "bullet", 3.4f, true, false,
                                   false},
                      ObstacleCase{"PlayerAt60", "Player", 60, false, true, true}),
    ts::test::CaseName());

// --- low altitude ---

struct LowCase {
    const char* name;
    float pitch;       // Euler x at the start, degrees (positive: nose down)
    // Angles read back between 0 and 360, so a nose above the horizon gives a large number: 338 to
    // 345 means 22 to 15 degrees up.
    float pitchAt1_5s; // bounds of the Euler x after 1.5 s
    float pitchAt1_5sMax;
    float pitchAt6s; // bounds after 6 s
    float pitchAt6sMax;
    // Measured in a straight line from start to end, so a curved path comes out shorter than the
    // way flown. That is why the nose-down case asks for 200 and the level one for 238.
    float travelled; // least distance from the start after 6 s (units; 240 at most)
};

void PrintTo(const LowCase& c, std::ostream* os) {
    *os << c.name;
}

class PilotLowAltitude : public ::testing::TestWithParam<LowCase> {};

TEST_P(PilotLowAltitude, ClimbsInDirectModeFromTheAttitudeItHas) {
    const LowCase& c = GetParam();
    CombatWorld w;
    w.build(Player({0, 99, -300})); // near enough never to be faced
    ts::Object* jet = w.build(Jet("Jet", {0, 99, 0}, {}, {}, {c.pitch, 0, 0}));
    Steps(w, 1);
    const AIController* pilot = jet->getComponent<AIController>();
    EXPECT_EQ(pilot->state, AIState::FlyUP);
    EXPECT_TRUE(jet->getComponent<FlightSystem>()->directMode);
    // With the first step this makes 75 steps of 0.02 s, or 1.5 s. The 225 steps further down
    // bring the total to 300, or 6 s.
    Steps(w, 74);
    EXPECT_GE(jet->eulerAngles().x, c.pitchAt1_5s);
    EXPECT_LE(jet->eulerAngles().x, c.pitchAt1_5sMax);
    Steps(w, 225);
    EXPECT_GE(jet->eulerAngles().x, c.pitchAt6s);
    EXPECT_LE(jet->eulerAngles().x, c.pitchAt6sMax);
    // The climb must still be running here, because a hand-over to the break-away would end direct
    // mode and make the distance check below meaningless.
    EXPECT_EQ(pilot->state, AIState::FlyUP);
    // Direct mode: 40 units per second along the nose.
    const float travelled = glm::length(jet->position() - ts::Vec3(0, 99, 0));
    EXPECT_GE(travelled, c.travelled);
    EXPECT_LE(travelled, 240.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Attitudes, PilotLowAltitude,
    ::testing::Values(
        // Level matches neither pitch rule: level flight at 40 units per second, at height 99.
        LowCase{"LevelKeepsLevel", 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 238.0f},
        // Nose down: first levels out (still nose down after 1.5 s), then settles 20 up.
        LowCase{"NoseDownLevelsThenPullsUp", 30.0f, 0.5f, 5.0f, 338.0f, 345.0f, 200.0f}),
    ts::test::CaseName());

// An Euler x of 340 is 20 degrees nose up. At 40 units per second that gains about 13.7 units of
// height a second, so the 51 units to height 150 take some 190 steps if the pitch holds.
TEST(PilotLowAltitude, AboveHeight150TheClimbHandsOverToTheBreakAway) {
    CombatWorld w;
    w.build(Player({0, 99, -800}));
    ts::Object* jet = w.build(Jet("Jet", {0, 99, 0}, {}, {}, {340, 0, 0}));
    Steps(w, 1);
    AIController* pilot = jet->getComponent<AIController>();
    // Without this stop, a jet that never began to climb would skip the loop and fail further down
    // with a less telling message.
    ASSERT_EQ(pilot->state, AIState::FlyUP);
    // The loop ends on the first frame in another state, so the checks below see the hand-over
    // itself. The limit of 1000 keeps a jet that never gets there from hanging the test.
    for (int i = 0; i < 1000 && pilot->state == AIState::FlyUP; ++i)
        Steps(w, 1);
    EXPECT_EQ(pilot->state, AIState::TurnPosition);
    EXPECT_GT(jet->position().y, 150.0f);
    const FlightSystem* flight = jet->getComponent<FlightSystem>();
    EXPECT_FALSE(flight->directMode);
    EXPECT_FLOAT_EQ(flight->rotationRate, 1.0f);
}

// --- shootTarget ---

struct ShotCase {
    const char* name;
    // A bare point handed to shootTarget; no object needs to be there.
    ts::Vec3 aim;
    int lowestShots; // of 300 frames with one call each
    int highestShots;
    bool breaksAway;
    bool speedsUp;
};

void PrintTo(const ShotCase& c, std::ostream* os) {
    *os << c.name;
}

class PilotShootTarget : public ::testing::TestWithParam<ShotCase> {};

// The pilot idles and the test makes the calls itself, so shots, speed and break-away can be put
// down to shootTarget and not to the state the pilot is in.
TEST_P(PilotShootTarget, SpeedsUpShootsOrBreaksAway) {
    const ShotCase& c = GetParam();
    CombatWorld w;
    w.build(Player({0, 500, -800}));
    // Idle with its flight target out of reach: the state step leaves it alone.
    ts::Object* jet =
        w.build(Jet("Jet", {0, 500, 0}, {{"targetPosition", {0, 500, 90000}}}, {{"state", 0}}));
    Steps(w, 1);
    AIController* pilot = jet->getComponent<AIController>();
    // The calls go on after a break-away, so the case at 99 units still gathers its shots over all
    // 300 frames.
    for (int i = 0; i < 300; ++i) {
        pilot->shootTarget(c.aim);
        Steps(w, 1);
    }
    // Firing follows a rate, so the cases that shoot get a wide band around 57. Where both bounds
    // are 0, a single round fails the case.
    EXPECT_GE(Rounds(w), c.lowestShots);
    EXPECT_LE(Rounds(w), c.highestShots);
    EXPECT_EQ(pilot->state == AIState::TurnPosition, c.breaksAway);
    // Going by the figures in the toggle test, one call brings the extra speed to about 280 and
    // two to about 420. More than 500 therefore shows that repeated calls keep adding.
    EXPECT_EQ(jet->getComponent<FlightSystem>()->extraSpeed > 500.0f, c.speedsUp);
}

// 301 and 299 lie on either side of the range where speeding up gives way to shooting, and 61
// degrees lies outside the firing cone. The last case is closer than 99 units yet does not break
// away, so being near is not enough without the target in front.
INSTANTIATE_TEST_SUITE_P(
    AimPoints, PilotShootTarget,
    ::testing::Values(ShotCase{"At301SpeedsUpOnly", Ahead(301, 0), 0, 0, false, true},
                      // 19 in 100 frames: about 57 of 300.
                      ShotCase{"At299And30DegreesFires", Ahead(299, 30), 30, 90, false, false},
                      ShotCase{"At99InFrontFiresAndBreaksAway", Ahead(99, 0), 30, 90, true, false},
                      ShotCase{"At200And61DegreesHoldsFire", Ahead(200, 61), 0, 0, false, false},
                      ShotCase{"At50And70DegreesNoBreakAway", Ahead(50, 70), 0, 0, false, false}),
    ts::test::CaseName());

// --- the break-away ---

TEST(PilotBreakAway, TurnOffsetTakesOnlyItsStatedValues) {
    CombatWorld w;
    w.build(Player({0, 500, -800}));
    // Both components are off, so the frames do not interfere and the offset changes through the
    // direct calls below.
    ts::Object* jet = w.build(Jet("Jet", {0, 500, 0}, {{"enabled", false}}, {{"enabled", false}}));
    Steps(w, 1);
    AIController* pilot = jet->getComponent<AIController>();
    std::set<float> xs, ys, zs;
    // Should the four heights be equally likely, the chance of missing one in 300 draws is about
    // 0.75 to the power of 300, which is as good as none.
    for (int i = 0; i < 300; ++i) {
        pilot->turnPosition();
        xs.insert(pilot->turnOffset.x);
        ys.insert(pilot->turnOffset.y);
        zs.insert(pilot->turnOffset.z);
    }
    // Sets compare their floats exactly, so a missing value, an extra one or a differently rounded
    // one fails the test. Height has one step more than the level axes, at 1.2.
    const std::set<float> level{-1.8f, -0.8f, 0.2f};
    const std::set<float> height{-1.8f, -0.8f, 0.2f, 1.2f};
    EXPECT_EQ(xs, level);
    EXPECT_EQ(zs, level);
    EXPECT_EQ(ys, height);
    // The jet was built in its default state, so it is turnPosition itself that enters this one.
    EXPECT_EQ(pilot->state, AIState::TurnPosition);
}

struct DriftCase {
    const char* name;
    ts::Vec3 targetStep; // the target's move every frame
    TargetBehavior behaviour;
    float offsetY; // the drift's height after three frames
};

void PrintTo(const DriftCase& c, std::ostream* os) {
    *os << c.name;
}

class PilotDrift : public ::testing::TestWithParam<DriftCase> {};

// The height of 5000 keeps the low-altitude climb out of the picture. State 3 in the scene data is
// TurnPosition, as 2 is Attacking and 0 is Idle.
TEST_P(PilotDrift, AStillTargetLevelsTheDrift) {
    const DriftCase& c = GetParam();
    CombatWorld w;
    ts::Object* player = w.build(Player({0, 5000, -600}));
    ts::Object* jet =
        w.build(Jet("Jet", {0, 5000, 0}, {{"flying", true}}, {{"state", 3}, {"target", "Player"}}));
    Steps(w, 2); // the first frame sees the target arrive from the origin
    AIController* pilot = jet->getComponent<AIController>();
    // Replaces whatever offset the pilot picked with a known one. Its height is not zero, so
    // levelling can be told from leaving it alone.
    pilot->turnOffset = {0.2f, 1.2f, 0.2f};
    const ts::Vec3 pointBefore = jet->getComponent<FlightSystem>()->targetPosition;
    for (int i = 0; i < 3; ++i) {
        // The target moves before each step, so all three frames see the same displacement.
        player->setPosition(player->position() + c.targetStep);
        Steps(w, 1);
    }
    EXPECT_EQ(pilot->targetBehavior, c.behaviour);
    EXPECT_FLOAT_EQ(pilot->turnOffset.y, c.offsetY);
    EXPECT_EQ(pilot->state, AIState::TurnPosition);
    // The flight target runs on ahead of the jet by the offset.
    EXPECT_GT(glm::length(jet->getComponent<FlightSystem>()->targetPosition - pointBefore), 2.0f);
}

// The kind follows from the move per frame: none is Static, 0.6 straight up is Flying, and a climb
// of only 0.2 along with 0.3 sideways is still Moving. Only the still target brings the height
// from 1.2 down to 0.
INSTANTIATE_TEST_SUITE_P(
    Targets, PilotDrift,
    ::testing::Values(DriftCase{"StaticTarget", {0, 0, 0}, TargetBehavior::Static, 0.0f},
                      DriftCase{"MovingTarget", {0.3f, 0.2f, 0}, TargetBehavior::Moving, 1.2f},
                      DriftCase{"FlyingTarget", {0, 0.6f, 0}, TargetBehavior::Flying, 1.2f}),
    ts::test::CaseName());

TEST(PilotBreakAway, ReturnsToTheAttackAfter25To29Seconds) {
    CombatWorld w;
    w.build(Player({0, 500, -950})); // too far to wake the flight model, too near to be faced
    ts::Object* jet = w.build(
        Jet("Jet", {0, 500, 0}, {{"enabled", false}}, {{"state", 3}, {"target", "Player"}}));
    AIController* pilot = jet->getComponent<AIController>();
    // 1244 steps are 24.88 s, just short of the earliest return. The 211 more make 1455 steps, or
    // 29.1 s, just past the latest.
    Steps(w, 1244); // 24.9 s after the first frame
    EXPECT_EQ(pilot->state, AIState::TurnPosition);
    Steps(w, 211); // 29.1 s
    EXPECT_EQ(pilot->state, AIState::Attacking);
    // Returning to the attack does not set stateTime back to zero, so it can still be read here.
    EXPECT_GE(pilot->stateTime, 25.0f);
    EXPECT_LE(pilot->stateTime, 29.1f);
}

// --- the attack decision and firing ---

struct LauncherCase {
    const char* name;
    bool emptyList;
};

void PrintTo(const LauncherCase& c, std::ostream* os) {
    *os << c.name;
}

class PilotAttack : public ::testing::TestWithParam<LauncherCase> {};

// The player is 250 units straight ahead, inside the 300 within which shootTarget fires instead of
// speeding up.
TEST_P(PilotAttack, AttacksTheNearPlayerAndFiresWhatItHas) {
    const LauncherCase& c = GetParam();
    CombatWorld w;
    w.build(Player({0, 500, 250}));
    ts::Object* jet = w.build(Jet("Jet", {0, 500, 0}));
    // Cleared after the build but before the first frame, so the pilot never runs with the
    // launcher in its list.
    if (c.emptyList)
        jet->getComponent<WeaponController>()->launchers.clear();
    AIController* pilot = jet->getComponent<AIController>();
    // The frame of the decision is not fixed, so the loop waits for it, for 2 s at most.
    for (int i = 0; i < 100 && pilot->state == AIState::Patrol; ++i)
        Steps(w, 1);
    ASSERT_EQ(pilot->state, AIState::Attacking);
    EXPECT_EQ(pilot->target.get(), w.scene().find("Player"));
    EXPECT_TRUE(jet->getComponent<FlightSystem>()->flying);
    // The index stays at 0 for an empty list as well, where it points at no launcher; the pilot
    // must cope with that when it fires.
    EXPECT_EQ(pilot->weaponIndex, 0);
    Steps(w, 25);
    // At about 19 shots in 100 frames, 25 frames give around five, enough to tell a firing jet
    // from one with nothing to fire.
    EXPECT_EQ(Rounds(w) > 0, !c.emptyList);
}

INSTANTIATE_TEST_SUITE_P(Launchers, PilotAttack,
                         ::testing::Values(LauncherCase{"OneLauncher", false},
                                           LauncherCase{"EmptyList", true}),
                         ts::test::CaseName());

// 95 steps are 1.9 s, just short of the delay of 2 s. The next 100 reach 3.9 s and leave ample
// time for a decision.
TEST(PilotAttack, NoDecisionBeforeTheAttackDelay) {
    CombatWorld w;
    w.build(Player({0, 500, 600}));
    ts::Object* jet = w.build(Jet("Jet", {0, 500, 0}, {}, {{"attackDelay", 2.0}}));
    AIController* pilot = jet->getComponent<AIController>();
    Steps(w, 95);
    EXPECT_EQ(pilot->state, AIState::Patrol);
    EXPECT_FALSE(pilot->target);
    Steps(w, 100);
    // Only leaving Patrol is required, since the pilot may already have moved on from the attack
    // to another state.
    EXPECT_NE(pilot->state, AIState::Patrol);
    EXPECT_EQ(pilot->target.get(), w.scene().find("Player"));
}

// --- the toggle, a lost player and Idle ---

struct ToggleCase {
    const char* name;
    AIState from;
    AIState to;
    bool spedUp;
};

void PrintTo(const ToggleCase& c, std::ostream* os) {
    *os << c.name;
}

class PilotToggle : public ::testing::TestWithParam<ToggleCase> {};

// The request is set in the scene data and must be used up by the first frame; a flag left
// standing would flip the state again in the next one.
TEST_P(PilotToggle, FlipsBetweenAttackingAndPatrolOnce) {
    const ToggleCase& c = GetParam();
    CombatWorld w;
    w.build(Player({0, 500, -600}));
    ts::Object* jet = w.build(
        Jet("Jet", {0, 500, 0}, {{"enabled", false}},
            {{"state", static_cast<int>(c.from)}, {"target", "Player"}, {"toggleState", true}}));
    Steps(w, 1);
    const AIController* pilot = jet->getComponent<AIController>();
    EXPECT_EQ(pilot->state, c.to);
    EXPECT_FALSE(pilot->toggleState);
    EXPECT_EQ(pilot->target.get(), w.scene().find("Player"));
    // Beyond 300 units Patrol's and Attacking's shootTarget speed up once (to about 280); the
    // toggle into an attack adds its own call (about 420).
    EXPECT_EQ(jet->getComponent<FlightSystem>()->extraSpeed > 350.0f, c.spedUp);
}

// Only Attacking goes back to Patrol. The last case shows that a break-away is cut short into an
// attack, just as Patrol is.
INSTANTIATE_TEST_SUITE_P(
    States, PilotToggle,
    ::testing::Values(ToggleCase{"AttackingToPatrol", AIState::Attacking, AIState::Patrol, false},
                      ToggleCase{"PatrolToAttacking", AIState::Patrol, AIState::Attacking, true},
                      ToggleCase{"TurnPositionToAttacking", AIState::TurnPosition,
                                 AIState::Attacking, true}),
    ts::test::CaseName());

// An attack range of 10 keeps the player, 600 units away, from being attacked, so the jet is still
// on patrol when the player disappears.
TEST(PilotPatrol, APlayerGoneTurnsTheJetAway) {
    CombatWorld w;
    ts::Object* player = w.build(Player({0, 500, -600}));
    ts::Object* jet = w.build(Jet("Jet", {0, 500, 0}, {}, {{"attackRange", 10}}));
    Steps(w, 1);
    w.scene().destroy(player);
    Steps(w, 2);
    EXPECT_EQ(jet->getComponent<AIController>()->state, AIState::TurnPosition);
}

// The first target is only half a unit beyond the limit, so the case relies on the idle jet hardly
// moving during the five frames.
TEST(PilotIdle, WaitsUntilTheFlightTargetIsWithin10000) {
    CombatWorld w;
    w.build(Player({0, 500, -600}));
    ts::Object* jet =
        w.build(Jet("Jet", {0, 500, 0}, {{"targetPosition", {0, 500, 10000.5f}}}, {{"state", 0}}));
    Steps(w, 5);
    AIController* pilot = jet->getComponent<AIController>();
    EXPECT_EQ(pilot->state, AIState::Idle);
    // Moving the target instead of the jet leaves the distance as the one thing that changed, and
    // a single frame must end the wait.
    jet->getComponent<FlightSystem>()->targetPosition = {0, 500, 9999};
    Steps(w, 1);
    EXPECT_NE(pilot->state, AIState::Idle);
}

TEST(PilotStart, WithoutAPlayerItStaysInertAndSaysSoEveryFrame) {
    CombatWorld w;
    ts::Object* jet = w.build(Jet("Jet", {0, 50, 0}, {{"enabled", false}}));
    Steps(w, 3);
    // Placed in a scene without "Player" a helicopter that arrives later changes nothing.
    w.build(Player({0, 50, 100}));
    Steps(w, 2);
    int reports = 0;
    for (const ts::LogLine& line : ts::Log::Lines())
        if (line.level == ts::LogLevel::Error && line.text.find("\"Player\"") != std::string::npos)
            ++reports;
    // Three frames before the player arrives and two after it, with one report each: the late
    // arrival does not stop them.
    EXPECT_EQ(reports, 5);
    const AIController* pilot = jet->getComponent<AIController>();
    EXPECT_EQ(pilot->state, AIState::Patrol); // no low-altitude climb at height 50 either
    // The player is now 100 units away, well inside the 900 that wakes the flight model, yet an
    // inert pilot leaves it off.
    EXPECT_FALSE(jet->getComponent<FlightSystem>()->enabled());
}

} // namespace
