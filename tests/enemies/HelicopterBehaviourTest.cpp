// The enemy helicopter: its cruise on a route with the hand-over at 300 units, and its combat
// pilot's four states with their probes, height keeping and launcher switch.
#include "CaseName.h"
#include "enemies/EnemyTestKit.h"

#include "enemies/HelicopterBehaviour.h"
#include "enemies/HelicopterBehaviourF.h"
#include "enemies/PatrolRoute.h"
#include "enemies/ShootGuideMissile.h"

#include "engine/Math.h"

#include <ostream>

namespace enemies_test {
namespace {

// --- the cruise ---

// A route of two points (P0 far north, P1 just east of the helicopter), a helicopter under its
// parent "Flight" at the origin heading north, and the player `playerDistance` units to the
// south.
ts::Object* Cruise(EnemyWorld& w, float playerDistance) {
    // With turnSpeed 0 the helicopter keeps heading +z, so a route step shows up as pure travel
    // along z. The combat pilot starts disabled with moveSpeed 0, so any distance covered comes
    // from the cruise even in the frame of the hand-over. The player shares the helicopter's
    // height of 50, which makes the distance between them exactly playerDistance.
    w.build(R"([
        {"name": "Route", "components": [{"type": "PatrolRoute",
                                          "points": ["Route/P0", "Route/P1"]}],
         "children": [{"name": "P0", "position": [0, 50, 400], "components": [{"type": "PatrolPoint"}]},
                      {"name": "P1", "position": [20, 50, 0], "components": [{"type": "PatrolPoint"}]}]},
        {"name": "Flight", "children": [
          {"name": "Heli", "position": [0, 50, 0], "components": [
             {"type": "HelicopterBehaviour", "route": "Route", "turnSpeed": 0},
             {"type": "HelicopterBehaviourF", "enabled": false, "moveSpeed": 0}]}]},
        {"name": "Player", "position": [0, 50, )" +
            std::to_string(-playerDistance) + "]}]");
    return w.scene().find("Flight/Heli");
}

// Expected result after exactly one frame. The two flags are independent, because the frame that
// hands over still makes its route step.
struct CruiseCase {
    const char* name;
    float playerDistance;
    bool moves;  // one route step this frame
    bool combat; // handed over to the combat pilot
};

// GoogleTest picks this overload up by argument-dependent lookup and prints the case name in
// failure messages instead of the struct's raw bytes.
void PrintTo(const CruiseCase& c, std::ostream* os) {
    *os << c.name;
}

class HelicopterCruise : public ::testing::TestWithParam<CruiseCase> {};

// Pins both limits as strict: at exactly 600 units it already cruises and at exactly 300 it has
// not yet handed over, so 600.5 and 299.5 are the first values on the other side.
TEST_P(HelicopterCruise, HoversFarCruisesNearerAndHandsOverWithin300) {
    const CruiseCase& c = GetParam();
    EnemyWorld w;
    ts::Object* heli = Cruise(w, c.playerDistance);
    w.frames(1);
    auto* cruise = heli->getComponent<HelicopterBehaviour>();
    auto* combat = heli->getComponent<HelicopterBehaviourF>();
    // P0 is 400 units away and P1 only 20, so index 0 shows that the route is entered at its first
    // point and not at the closest one.
    EXPECT_EQ(cruise->currentPointIndex, 0) << "point 0 first, though P1 is nearer";
    const float moved = glm::distance(heli->position(), ts::Vec3(0, 50, 0));
    // One step is 10 units a second times 0.02 s, which is 0.2 units.
    EXPECT_NEAR(moved, c.moves ? 10.0f * kStep : 0.0f, ts::test::kClose);
    EXPECT_EQ(cruise->enabled(), !c.combat);
    EXPECT_EQ(combat->enabled(), c.combat);
}

INSTANTIATE_TEST_SUITE_P(Distances, HelicopterCruise,
                         ::testing::Values(CruiseCase{"Beyond600Hovers", 600.5f, false, false},
                                           CruiseCase{"At600Cruises", 600.0f, true, false},
                                           CruiseCase{"At300StillCruises", 300.0f, true, false},
                                           CruiseCase{"Below300HandsOverAndStepsThisFrame", 299.5f,
                                                      true, true}),
                         ts::test::CaseName());

// At 200 units the first frame both registers the mover and hands over, so everything after that
// frame belongs to the combat pilot.
TEST(HelicopterCruise, RegistersItsParentAndNeverCruisesAgainOnceInCombat) {
    EnemyWorld w;
    ts::Object* heli = Cruise(w, 200.0f);
    w.frames(1);
    auto* route = w.component<PatrolRoute>("Route");
    ASSERT_EQ(route->movers.size(), 1u);
    // The route holds the parent "Flight", not the helicopter object that carries the component.
    EXPECT_EQ(route->movers[0].get(), w.scene().find("Flight"));

    // 450 units lies between 300 and 600, where a cruise that was still enabled would step 0.2
    // units a frame. The player stays at height 50, level with the helicopter, so height keeping
    // does not move it either and the position can be compared exactly.
    w.scene().find("Player")->setPosition({0, 50, -450}); // flies away, within cruise range
    const ts::Vec3 before = heli->position();
    w.frames(20);
    EXPECT_FALSE(heli->getComponent<HelicopterBehaviour>()->enabled());
    EXPECT_TRUE(heli->getComponent<HelicopterBehaviourF>()->enabled());
    EXPECT_EQ(heli->position(), before)
        << "the combat pilot (speed 0 here) flies it, not the route";
}

// --- the combat pilot ---

// A helicopter in combat at `at` heading `heading`, its launcher rail well below its probes,
// the player at `player` (no collider unless asked) and `extra` objects (comma-led JSON).
struct Combat {
    // The cases below fill these members by position, so a new member belongs at the end. The
    // defaults describe an undisturbed attack: the player is dead ahead and 30 units lower, which
    // is outside the 20-unit band in which the pilot changes its height.
    HeliState state = HeliState::Attack;
    ts::Vec3 at{0, 100, 0};
    float heading = 0;
    ts::Vec3 player{0, 70, 100};
    // Without a shape the probes pass through the player; with one, the player counts as an
    // obstacle like anything else.
    bool playerSolid = false;
    std::string extra;
    // Spliced in directly after the "state" field, so the text needs its leading comma and no
    // trailing one. Empty text leaves the JSON valid.
    std::string fields; // comma-led HelicopterBehaviourF fields
};

std::string Vec(const ts::Vec3& v) {
    return "[" + std::to_string(v.x) + "," + std::to_string(v.y) + "," + std::to_string(v.z) + "]";
}

ts::Object* BuildCombat(EnemyWorld& w, const Combat& c) {
    const std::string solid =
        c.playerSolid ? R"(, "components": [{"type": "BoxShape", "size": [4, 4, 10]}])" : "";
    // The rail hangs 30 units down, beyond the 25-unit downward probe, so a launched round does
    // not start in the path of the pilot's own probes. The state is written as its integer value.
    w.build(R"([{"name": "Heli", "position": )" + Vec(c.at) + R"(, "rotation": [0, )" +
            std::to_string(c.heading) + R"(, 0], "components": [
                  {"type": "ShootGuideMissile", "launchPoint": "Heli/Rail", "missileTemplate": "test_round"},
                  {"type": "HelicopterBehaviourF", "state": )" +
            std::to_string(static_cast<int>(c.state)) + c.fields + R"(}],
                 "children": [{"name": "Rail", "position": [0, -30, 0]}]},
                {"name": "Player", "position": )" +
            Vec(c.player) + solid + "}" + c.extra + "]");
    return w.scene().find("Heli");
}

// The position is the centre of the box, so its near face lies half a size closer: a box 12 high
// centred at y = 70 has its top at 76. The leading comma lets several results be joined into
// Combat::extra.
std::string Box(const char* name, const ts::Vec3& at, const ts::Vec3& size, const char* tag) {
    return R"(, {"name": ")" + std::string(name) + R"(", "tag": ")" + tag + R"(", "position": )" +
           Vec(at) + R"(, "components": [{"type": "BoxShape", "size": )" + Vec(size) + "}]}";
}

float Heading(const ts::Object& o) {
    return o.eulerAngles().y;
}

struct StateCase {
    const char* name;
    Combat setup;
    int frames;
    HeliState expected;
    // Whether the launcher is switched on after the last frame. A frame that changes state leaves
    // it off, even when the new state is Attack.
    bool firing;
    bool holds; // the helicopter neither moved nor turned
};

void PrintTo(const StateCase& c, std::ostream* os) {
    *os << c.name;
}

class HelicopterCombatStates : public ::testing::TestWithParam<StateCase> {};

// Each case starts in a given state and runs a few frames. Cases of one frame check a single
// decision, while those of three frames show that a hold lasts as long as its cause is there.
TEST_P(HelicopterCombatStates, ChangeByTheirRules) {
    const StateCase& c = GetParam();
    EnemyWorld w;
    ts::Object* heli = BuildCombat(w, c.setup);
    const ts::Vec3 at = heli->position();
    const ts::Quat facing = heli->rotation();
    w.frames(c.frames);
    const auto* pilot = heli->getComponent<HelicopterBehaviourF>();
    EXPECT_EQ(static_cast<int>(pilot->state), static_cast<int>(c.expected));
    EXPECT_EQ(heli->getComponent<ShootGuideMissile>()->firing, c.firing);
    // The absolute value is needed because a quaternion and its negative are the same rotation.
    // The limit of 0.99999 allows about half a degree, so a single frame of Turn, 50 degrees a
    // second times 0.02 s or 1 degree, already counts as movement.
    const bool held =
        heli->position() == at && std::abs(glm::dot(heli->rotation(), facing)) > 0.99999f;
    EXPECT_EQ(held, c.holds);
}

// On the nose at the helicopter's own height, well inside the 50 units the forward probe covers.
const ts::Vec3 kAhead30{0, 100, 30};

// Several cases sit just beside a limit. A player at x 100, z 50 is 63.4 degrees off the nose and
// one at z 60 is 59.0; with the height difference included the latter would be 60.1, so the angle
// is taken in plan. The overflight at (10, 8) is only 51 degrees off, so closeness ends that
// attack. In Turn, (30, 100) is 16.7 degrees off. The ground's top at 76 is 24 below. Tags are
// case-sensitive: "bullet" makes it hold, "Bullet" is an obstacle.
INSTANTIATE_TEST_SUITE_P(
    Rules, HelicopterCombatStates,
    ::testing::Values(
        StateCase{"AttackClosesInAndFires", {}, 5, HeliState::Attack, true, false},
        StateCase{"AttackOverflightGoesIdle",
                  {HeliState::Attack, {0, 100, 0}, 0, {10, 70, 8}},
                  1,
                  HeliState::Idle,
                  false,
                  true},
        StateCase{"AttackPlayerOver60DegreesOffTheNoseGoesIdle",
                  {HeliState::Attack, {0, 100, 0}, 0, {100, 70, 50}},
                  1,
                  HeliState::Idle,
                  false,
                  true},
        StateCase{"AttackPlayerWithin60DegreesStaysInAttack",
                  {HeliState::Attack, {0, 100, 0}, 0, {100, 70, 60}},
                  1,
                  HeliState::Attack,
                  true,
                  false},
        StateCase{"PlayerStraightAheadWithin50IsAnObstacle",
                  {HeliState::Attack, {0, 100, 0}, 0, {0, 100, 40}, true},
                  1,
                  HeliState::Avoid,
                  false,
                  true},
        StateCase{"MissileAheadHoldsAttackForTheFrame",
                  {HeliState::Attack,
                   {0, 100, 0},
                   0,
                   {0, 70, 100},
                   false,
                   Box("Shot", kAhead30, {1, 1, 1}, "missile")},
                  3,
                  HeliState::Attack,
                  false,
                  true},
        StateCase{"BulletBelowHoldsIdle",
                  {HeliState::Idle,
                   {0, 100, 0},
                   0,
                   {0, 70, 100},
                   false,
                   Box("Shot", {0, 90, 0}, {1, 1, 1}, "bullet")},
                  3,
                  HeliState::Idle,
                  false,
                  true},
        StateCase{"OtherTagBelowTurnsToAvoid",
                  {HeliState::Turn,
                   {0, 100, 0},
                   0,
                   {0, 70, -100},
                   false,
                   Box("Shot", {0, 90, 0}, {1, 1, 1}, "Bullet")},
                  1,
                  HeliState::Avoid,
                  false,
                  true},
        StateCase{"TerrainWithin25BelowIsAnObstacle",
                  {HeliState::Idle,
                   {0, 100, 0},
                   0,
                   {0, 70, 100},
                   false,
                   Box("Ground", {0, 70, 0}, {200, 12, 200}, "Terrain")},
                  1,
                  HeliState::Avoid,
                  false,
                  true},
        StateCase{"TurnWithin20DegreesAttacksAgain",
                  {HeliState::Turn, {0, 100, 0}, 0, {30, 70, 100}},
                  1,
                  HeliState::Attack,
                  false,
                  true},
        StateCase{
            "AvoidClearOfObstaclesLongAfterItsStartGoesIdle",
            {HeliState::Avoid, {0, 100, 0}, 0, {0, 70, 100}, false, "", R"(, "avoidStart": -5)"},
            1,
            HeliState::Idle,
            false,
            true},
        StateCase{
            "AvoidClearButRecentFliesOn",
            {HeliState::Avoid, {0, 100, 0}, 0, {0, 70, 100}, false, "", R"(, "avoidStart": -3.9)"},
            1,
            HeliState::Avoid,
            false,
            false},
        StateCase{"AvoidMissileAheadHolds",
                  {HeliState::Avoid,
                   {0, 100, 0},
                   0,
                   {0, 70, 100},
                   false,
                   Box("Shot", kAhead30, {1, 1, 1}, "missile"),
                   R"(, "avoidStart": -5)"},
                  3,
                  HeliState::Avoid,
                  false,
                  true}),
    ts::test::CaseName());

// Brackets the 10-second idle time between 9.9 and 10.1 s. Heading 90 points along +x, so the
// distance flown is read from x: 99 units at 9.9 s, with a tolerance of one and a half frames.
TEST(HelicopterCombat, IdleFliesStraightForItsIdleTimeThenTurns) {
    EnemyWorld w;
    // Idle since the start of the game, the player far behind: no obstacle, no turning.
    ts::Object* heli = BuildCombat(w, {HeliState::Idle, {0, 100, 0}, 90, {-300, 70, 0}});
    auto* pilot = heli->getComponent<HelicopterBehaviourF>();
    w.runUntil(9.9);
    EXPECT_EQ(static_cast<int>(pilot->state), static_cast<int>(HeliState::Idle));
    EXPECT_NEAR(heli->position().x, 10.0f * 9.9f, 0.3f);
    EXPECT_NEAR(Heading(*heli), 90.0f, ts::test::kNear);
    w.runUntil(10.1);
    EXPECT_EQ(static_cast<int>(pilot->state), static_cast<int>(HeliState::Turn));
}

// Going from Avoid to Idle leaves idleStart alone. With -20 the 10 idle seconds are long over when
// Idle begins, so the very next frame moves on to Turn. Resetting the value on entry would give
// ten seconds of straight flight instead.
TEST(HelicopterCombat, AvoidInGoesIdleWithTheOldIdleStartAndTurnsAtOnce) {
    EnemyWorld w;
    ts::Object* heli = BuildCombat(w, {HeliState::Avoid,
                                       {0, 100, 0},
                                       0,
                                       {0, 70, 100},
                                       false,
                                       "",
                                       R"(, "avoidStart": -5, "idleStart": -20)"});
    auto* pilot = heli->getComponent<HelicopterBehaviourF>();
    w.frames(1);
    EXPECT_EQ(static_cast<int>(pilot->state), static_cast<int>(HeliState::Idle));
    EXPECT_FLOAT_EQ(pilot->idleStart, -20.0f);
    w.frames(1);
    EXPECT_EQ(static_cast<int>(pilot->state), static_cast<int>(HeliState::Turn));
}

// At 25 degrees the player is just outside the 20-degree window, so Turn does not end at once. The
// bearing is 335 degrees and the window opens at 315, reached after 315 / 50 = 6.3 s, hence the
// checks at 6.25 and 6.4 s.
TEST(HelicopterCombat, TurnAlwaysTurnsRightAtFiftyDegreesASecond) {
    EnemyWorld w;
    // The player 25 degrees to the left: the helicopter goes the long way round, 315 degrees.
    const float left = glm::radians(-25.0f);
    ts::Object* heli = BuildCombat(
        w, {HeliState::Turn, {0, 100, 0}, 0, {200 * std::sin(left), 70, 200 * std::cos(left)}});
    auto* pilot = heli->getComponent<HelicopterBehaviourF>();
    w.frames(50);
    EXPECT_NEAR(Heading(*heli), 50.0f, 0.05f);
    EXPECT_EQ(heli->position(), ts::Vec3(0, 100, 0)) << "turns on the spot";
    w.runUntil(6.25);
    EXPECT_EQ(static_cast<int>(pilot->state), static_cast<int>(HeliState::Turn));
    w.runUntil(6.4);
    EXPECT_EQ(static_cast<int>(pilot->state), static_cast<int>(HeliState::Attack));
    // One frame turns a whole degree, so the heading can pass 315 by up to that much before the
    // state changes.
    EXPECT_NEAR(Heading(*heli), 315.0f, 1.5f);
}

// The turn is decided by the right side alone: clear there means left, blocked there means right,
// both at 10 degrees a second.
TEST(HelicopterCombat, AvoidTurnsAwayFromAnObstacleAhead) {
    struct Case {
        const char* name;
        bool rightBlocked;
        float turn; // degrees after one second
    };
    for (const Case& c : {Case{"RightClearTurnsLeft", false, -10.0f},
                          Case{"RightBlockedTurnsRight", true, 10.0f}}) {
        SCOPED_TRACE(c.name);
        EnemyWorld w;
        // The near face is 39 units ahead and the wall is 400 wide, so after a 10-degree turn it
        // still fills the forward probe and the turn goes on for the whole second.
        std::string extra = Box("Wall", {0, 100, 40}, {400, 60, 2}, "Untagged");
        if (c.rightBlocked)
            extra += Box("Cliff", {30, 100, 0}, {2, 60, 400}, "Untagged");
        ts::Object* heli =
            BuildCombat(w, {HeliState::Avoid, {0, 100, 0}, 0, {0, 70, -100}, false, extra});
        w.frames(50);
        auto* pilot = heli->getComponent<HelicopterBehaviourF>();
        EXPECT_EQ(static_cast<int>(pilot->state), static_cast<int>(HeliState::Avoid));
        // avoidStart is set again in each frame that sees the obstacle, so the time limit of Avoid
        // cannot run out in front of the wall.
        EXPECT_NEAR(pilot->avoidStart, w.engine.time().time, ts::test::kClose);
        // The remainder brings a heading of 350 to -10, so left turns compare as negative angles.
        EXPECT_NEAR(std::remainder(Heading(*heli), 360.0f), c.turn, 0.05f);
        EXPECT_EQ(heli->position(), ts::Vec3(0, 100, 0)) << "no forward movement";
    }
}

// The player at height 200 is far above the 20-unit band, so the climb comes from the ground probe
// alone. The ground is 2000 units long, which keeps it below the helicopter during the 70 units or
// so it flies afterwards.
TEST(HelicopterCombat, GroundBelowLiftsItAndHoldsAvoidForSevenSecondsAfter) {
    EnemyWorld w;
    // Ground top at y = 0, the helicopter 15 above it: it climbs at 5 units a second until the
    // 25-unit probe runs clear, then flies on for 3 + 4 seconds.
    ts::Object* heli = BuildCombat(w, {HeliState::Avoid,
                                       {0, 15, 0},
                                       0,
                                       {0, 200, -100},
                                       false,
                                       Box("Ground", {0, -5, 0}, {2000, 10, 2000}, "Terrain")});
    auto* pilot = heli->getComponent<HelicopterBehaviourF>();
    w.frames(50);
    EXPECT_NEAR(heli->position().y, 20.0f, ts::test::kNear);
    EXPECT_EQ(heli->position().z, 0.0f);
    float lastContact = 0;
    // While the ground is in reach the helicopter only climbs and z stays exactly 0, so the first
    // change of z marks the probe running clear. lastContact keeps the time of the last frame
    // before that. Climbing from 15 to 25 takes about 2 s; the 5-second cap ends the loop if it
    // never flies on.
    while (heli->position().z == 0.0f && w.engine.time().time < 5.0) {
        lastContact = static_cast<float>(w.engine.time().time);
        w.frames(1);
    }
    // A frame climbs 0.1 units, so the height may pass 25 by one step.
    EXPECT_NEAR(heli->position().y, 25.0f, 0.15f);
    w.runUntil(lastContact + 6.9);
    EXPECT_EQ(static_cast<int>(pilot->state), static_cast<int>(HeliState::Avoid));
    w.runUntil(lastContact + 7.1);
    EXPECT_EQ(static_cast<int>(pilot->state), static_cast<int>(HeliState::Idle));
}

struct HeightCase {
    const char* name;
    float above; // own height minus the player's
    float climb; // units after one second
};

void PrintTo(const HeightCase& c, std::ostream* os) {
    *os << c.name;
}

class HelicopterHeight : public ::testing::TestWithParam<HeightCase> {};

// Inside the band the helicopter moves away from the player's height at 3 units a second, up when
// above and down when below. Exactly level and exactly 20 apart both count as outside.
TEST_P(HelicopterHeight, KeepsOutOfTwentyUnitsAroundThePlayersHeight) {
    const HeightCase& c = GetParam();
    EnemyWorld w;
    // Idle, flying on northwards with the player far to the south.
    ts::Object* heli = BuildCombat(w, {HeliState::Idle,
                                       {0, 100 + c.above, 0},
                                       0,
                                       {0, 100, -300},
                                       false,
                                       "",
                                       R"(, "idleStart": 100)"});
    w.frames(50);
    EXPECT_NEAR(heli->position().y - (100 + c.above), c.climb, ts::test::kNear);
}

// At 19.5 above, each frame adds 0.06: eight frames give 19.98, still inside, and the ninth gives
// 20.04, where it stops. That is the climb of 0.54.
INSTANTIATE_TEST_SUITE_P(
    Heights, HelicopterHeight,
    ::testing::Values(HeightCase{"LevelKeepsItsHeight", 0, 0}, HeightCase{"FiveAboveRises", 5, 3},
                      HeightCase{"FiveBelowSinks", -5, -3},
                      HeightCase{"JustInsideTheBandAboveRisesOutOfIt", 19.5f, 0.54f},
                      HeightCase{"TwentyAboveKeeps", 20, 0},
                      HeightCase{"TwentyBelowKeeps", -20, 0}),
    ts::test::CaseName());

// The third launch would come just after 9 s. The count sees live copies only, so the first round
// has to last the 4 s or so until the check. At 7 s the player is still 230 units ahead, too far
// for an overflight to end the attack.
TEST(HelicopterCombat, AttackLaunchesEveryThreeSecondsWhileItSteers) {
    EnemyWorld w;
    ts::Object* heli = BuildCombat(w, {HeliState::Attack, {0, 100, 0}, 0, {0, 70, 300}});
    w.runUntil(7.0);
    EXPECT_EQ(w.clones("test_round").size(), 2u); // at just over 3 and 6 s
    EXPECT_NEAR(heli->position().z, 70.0f, 0.3f); // 10 units a second towards the player
}

// The helicopter has no launcher here either, so the pilot has to run without both.
TEST(HelicopterCombat, WithoutAPlayerItStaysPut) {
    EnemyWorld w;
    w.build(R"([{"name": "Heli", "position": [0, 100, 0],
                 "components": [{"type": "HelicopterBehaviourF"}]}])");
    w.frames(20);
    EXPECT_EQ(w.scene().find("Heli")->position(), ts::Vec3(0, 100, 0));
}

} // namespace
} // namespace enemies_test
