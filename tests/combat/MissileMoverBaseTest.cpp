// Guided missiles: homing with their aim offsets, the lost check and the seeker.
#include "CaseName.h"
#include "CombatTestKit.h"

#include "combat/MoverGuideMissile.h"
#include "combat/MoverMYMissile.h"
#include "physics/Body.h"

namespace {

using combat_test::CombatWorld;

// Flies single guided missiles through a small combat world and judges them by target, nose
// direction and speed. Missiles are described as JSON and reached afterwards through their common
// base class, so one parameterised test can serve both mover types. Homing tests compare the nose
// with an aim point, lost tests put the player behind the missile, and seeker tests let it choose
// among tagged objects. Missiles are built without position or rotation, and the expected values
// take them to start at the origin facing +z.
ts::Json Missile(const char* type, const ts::Json& mover) {
    ts::Json m = mover;
    // An empty mover arrives as null JSON, which this assignment turns into an object.
    m["type"] = type;
    return {{"name", "missile"}, {"components", {m, {{"type", "Body"}, {"useGravity", false}}}}};
}

// Finds either mover type by the shared base class. Callers use the result unchecked, so the
// object must carry one of them.
MissileMoverBase* MoverOf(ts::Object* o) {
    return o->getComponent<MissileMoverBase>();
}

// --- homing ---

struct AimCase {
    const char* type;
    ts::Vec3 targetEuler; // the target's rotation
    ts::Vec3 aimOffset;   // where the nose ends up, relative to the target
};
void PrintTo(const AimCase& c, std::ostream* os) {
    *os << c.type << " roll " << c.targetEuler.z;
}

class GuidedHoming : public ::testing::TestWithParam<AimCase> {};

TEST_P(GuidedHoming, TurnsOntoTheAimPoint) {
    const AimCase& c = GetParam();
    CombatWorld w;
    const ts::Vec3 at(10.0f, 5.0f, 40.0f);
    w.build({{"name", "Player"},
             {"position", {at.x, at.y, at.z}},
             {"rotation", {c.targetEuler.x, c.targetEuler.y, c.targetEuler.z}}});
    // The huge turn rate completes the turn within one frame, and zero noise keeps the aim point
    // exact.
    ts::Object* missile = w.build(Missile(c.type, {{"turnRate", 1000}, {"noise", {0, 0, 0}}}));
    MoverOf(missile)->target = w.scene().find("Player");
    w.frames(1);
    const ts::Vec3 expected = ts::Normalized(at + c.aimOffset - missile->position());
    // The direction is taken from where the missile is after the frame, since it may have moved;
    // the limit allows about a quarter of a degree.
    EXPECT_GT(glm::dot(missile->forward(), expected), 0.99999f);
    EXPECT_TRUE(MoverOf(missile)->target);
}

// Only the 90 degree roll tells the two aim rules apart: (0, 2, 3) stays as it is, while (0, 2, 0)
// turns with the target into (-2, 0, 0).
INSTANTIATE_TEST_SUITE_P(
    Movers, GuidedHoming,
    ::testing::Values(AimCase{"MoverGuideMissile", {0, 0, 0}, {0, 2, 3}},
                      AimCase{"MoverGuideMissile", {0, 0, 90}, {0, 2, 3}}, // world offset
                      AimCase{"MoverMYMissile", {0, 0, 0}, {0, 2, 0}},
                      AimCase{"MoverMYMissile", {0, 0, 90}, {-2, 0, 0}}),
    ts::test::CaseName()); // target's own up

TEST(GuidedHoming, PartialTurnByFrameTimeAndTurnRate) {
    CombatWorld w;
    w.build({{"name", "Player"}, {"position", {40, -2, 0}}});
    // Speed 0 keeps the missile in place, so its own travel does not change the angle to the aim
    // point.
    ts::Object* missile =
        w.build(Missile("MoverGuideMissile",
                        {{"turnRate", 3}, {"speed", 0}, {"noise", {0, 0, 0}}, {"lockCone", -1.0}}));
    w.frames(1, 0.1f);
    // Slerp by 0.1 s x 3 of the way from +z to the aim point (40, 0, 3).
    const float full = ts::Angle(ts::Vec3(40.0f, 0.0f, 3.0f), ts::kForward);
    // The aim point lies about 85.7 degrees off +z, so three tenths of the way is about 25.7
    // degrees.
    EXPECT_NEAR(ts::Angle(missile->forward(), ts::kForward), 0.3f * full, 0.05f);
}

TEST(GuidedHoming, GuideMissileTakesThePlayerAtStart) {
    CombatWorld w;
    ts::Object* player = w.build({{"name", "Player"}, {"position", {0, 0, 50}}});
    ts::Object* guide = w.build(Missile("MoverGuideMissile", {}));
    ts::Object* mine = w.build(Missile("MoverMYMissile", {}));
    w.frames(1);
    EXPECT_EQ(MoverOf(guide)->target.get(), player);
    EXPECT_EQ(MoverOf(mine)->target.get(), nullptr);
}

struct LostCase {
    const char* type;
    bool seeker;
    bool enemyAhead;
    // Whether a target is held at the end; it must then be the boat, because the player behind has
    // to be lost.
    bool keepsATarget;
};
void PrintTo(const LostCase& c, std::ostream* os) {
    *os << c.type << (c.seeker ? " seeker" : "") << (c.enemyAhead ? " enemy ahead" : "");
}

class GuidedLost : public ::testing::TestWithParam<LostCase> {};

TEST_P(GuidedLost, TargetBehindIsLostAndTheSeekerMayTakeAnother) {
    const LostCase& c = GetParam();
    CombatWorld w;
    w.build({{"name", "Player"}, {"position", {0, 0, -50}}});
    if (c.enemyAhead)
        w.build({{"name", "boat"}, {"tag", "Enemy"}, {"position", {0, 0, 30}}});
    ts::Object* missile = w.build(
        Missile(c.type, {{"seeker", c.seeker}, {"lockDelayFrames", 0}, {"noise", {0, 0, 0}}}));
    w.frames(1);
    // Set by hand after the first frame, so both mover types enter the lost check holding the same
    // target, whatever they did at their start.
    MoverOf(missile)->target = w.scene().find("Player");
    missile->getComponent<ts::Body>()->setAngularVelocity({0, 1, 0});
    // Two frames leave room for the loss and for the search that may follow it.
    w.frames(2);
    const ts::Object* target = MoverOf(missile)->target.get();
    EXPECT_EQ(target != nullptr, c.keepsATarget);
    if (target) {
        EXPECT_EQ(target->name(), "boat");
    }
    EXPECT_EQ(MoverOf(missile)->locked, c.keepsATarget);
}

// A replacement needs both a seeker and an enemy ahead: the first row lacks the seeker, the third
// the enemy, and both end without a target.
INSTANTIATE_TEST_SUITE_P(Movers, GuidedLost,
                         ::testing::Values(LostCase{"MoverGuideMissile", false, true, false},
                                           LostCase{"MoverGuideMissile", true, true, true},
                                           LostCase{"MoverMYMissile", true, false, false},
                                           LostCase{"MoverMYMissile", true, true, true}),
                         ts::test::CaseName());

// This mover takes the player by itself at its start, so no target is assigned here; the player is
// 50 units behind and is dropped within the same frame.
TEST(GuidedLost, GuideMissileStopsItsSpinWhenItLosesTheTarget) {
    CombatWorld w;
    w.build({{"name", "Player"}, {"position", {0, 0, -50}}});
    ts::Object* missile = w.build(Missile("MoverGuideMissile", {{"noise", {0, 0, 0}}}));
    w.frames(1);
    EXPECT_FALSE(MoverOf(missile)->target) << "lost in its first frame";
    EXPECT_EQ(missile->getComponent<ts::Body>()->angularVelocity(), ts::Vec3(0.0f));
}

// --- the seeker ---

TEST(GuidedSeeker, FirstSearchInTheFortySecondFrame) {
    CombatWorld w;
    w.build({{"name", "boat"}, {"tag", "Enemy"}, {"position", {0, 0, 30}}});
    ts::Object* missile = w.build(Missile(
        "MoverMYMissile", {{"seeker", true}, {"lockDelayFrames", 40}, {"noise", {0, 0, 0}}}));
    // With a delay of 40 the search comes in frame 42, two after the delay. That is why the seeker
    // tests with a delay of 0 run two frames.
    w.frames(41);
    EXPECT_FALSE(MoverOf(missile)->target);
    EXPECT_EQ(MoverOf(missile)->frameCounter, 41);
    w.frames(1);
    EXPECT_TRUE(MoverOf(missile)->target);
}

struct SeekCase {
    const char* name;
    std::vector<std::string> targetTags;
    // Candidates: name, tag, position, in scene order.
    std::vector<std::tuple<const char*, const char*, ts::Vec3>> candidates;
    const char* expected; // "" for none
};
void PrintTo(const SeekCase& c, std::ostream* os) {
    *os << c.name;
}

// The plain test above can share this suite name because the parameterised cases are registered
// under the prefix given at their instantiation.
class GuidedSeeker : public ::testing::TestWithParam<SeekCase> {};

TEST_P(GuidedSeeker, TakesTheNearestAheadAndInRange) {
    const SeekCase& c = GetParam();
    CombatWorld w;
    for (const auto& [name, tag, at] : c.candidates)
        w.build({{"name", name}, {"tag", tag}, {"position", {at.x, at.y, at.z}}});
    // Speed 0 holds the missile at the origin, so the candidates' positions are also their offsets
    // from it.
    ts::Object* missile = w.build(Missile("MoverMYMissile", {{"seeker", true},
                                                             {"lockDelayFrames", 0},
                                                             {"targetTags", c.targetTags},
                                                             {"speed", 0},
                                                             {"noise", {0, 0, 0}}}));
    w.frames(2);
    const ts::Object* target = MoverOf(missile)->target.get();
    EXPECT_EQ(target ? target->name() : std::string(), c.expected);
}

// Both tie cases put the candidates about 44.7 units away, some 27 degrees to either side. In the
// second the ground target is built first, yet the earlier tag wins over scene order. The
// candidate outside the cone is just as far away but about 63 degrees off the nose, so only its
// angle rules it out.
const SeekCase kSeeks[] = {
    {"Nearest", {"Enemy"}, {{"far", "Enemy", {0, 0, 60}}, {"near", "Enemy", {0, 0, 20}}}, "near"},
    {"TieKeepsFirstInSceneOrder",
     {"Enemy"},
     {{"a", "Enemy", {20, 0, 40}}, {"b", "Enemy", {-20, 0, 40}}},
     "a"},
    {"TieKeepsEarlierTag",
     {"AirEnemy", "Enemy"},
     {{"ground", "Enemy", {20, 0, 40}}, {"air", "AirEnemy", {-20, 0, 40}}},
     "air"},
    {"RangeIsStrict", {"Enemy"}, {{"edge", "Enemy", {0, 0, 70}}}, ""},
    {"OutsideTheCone", {"Enemy"}, {{"side", "Enemy", {40, 0, 20}}}, ""},
    {"OtherTagsIgnored", {"Enemy"}, {{"friend", "Untagged", {0, 0, 20}}}, ""},
};

INSTANTIATE_TEST_SUITE_P(Cases, GuidedSeeker, ::testing::ValuesIn(kSeeks), ts::test::CaseName());

// --- flight and life ---

TEST(GuidedFlight, SpeedGrowsPerSecondOfPhysicsTime) {
    CombatWorld w;
    ts::Object* missile = w.build(
        Missile("MoverMYMissile",
                {{"speed", 100}, {"maxSpeed", 101}, {"acceleration", 10}, {"noise", {0, 0, 0}}}));
    w.frames(3, 0.02f);
    // 100 -> 100.2 -> 100.4 -> ... grows 0.2 per step until it is no longer below 101.
    EXPECT_NEAR(MoverOf(missile)->speed, 100.6f, ts::test::kClose);
    // The velocity lags one step behind the speed: the third step sets it from 100.4 and only then
    // raises the speed to 100.6. It is also scaled by the step time, giving about 2.008.
    EXPECT_NEAR(glm::length(missile->getComponent<ts::Body>()->velocity()), 100.4f * 0.02f,
                ts::test::kClose);
}

TEST(GuidedFlight, MissingTargetObjectIsTreatedAsNone) {
    CombatWorld w;
    ts::Object* player = w.build({{"name", "Player"}, {"position", {0, 0, 50}}});
    ts::Object* missile = w.build(Missile("MoverGuideMissile", {{"noise", {0, 0, 0}}}));
    w.frames(1);
    // The missile already holds the player from its first frame. Afterwards its target must read
    // as empty, and the missile itself must live on.
    w.scene().destroy(player);
    w.frames(2);
    EXPECT_FALSE(MoverOf(missile)->target);
    EXPECT_EQ(w.count("missile"), 1);
}

} // namespace
