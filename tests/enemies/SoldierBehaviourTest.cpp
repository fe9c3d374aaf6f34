// Soldiers: the SHOOT, MOVE, IDLE cycle with one shot per visit of SHOOT, the cycle without
// walking, and the state and timer that stand still while the player is away or hidden.
#include "CaseName.h"
#include "enemies/EnemyTestKit.h"

#include "enemies/SoldierBehaviour.h"
#include "engine/Animation.h"

namespace enemies_test {
namespace {

// A soldier at the origin with a muzzle and a walking leg, the player 50 units off and high.
ts::Object* Squad(EnemyWorld& w, bool moveAfterShoot, const std::string& extra = "") {
    // The player at (0, 30, 40) is exactly 50 units away, by the 3-4-5 triangle. The text in
    // "extra" goes in after the player, so it must begin with its own comma.
    w.build(std::string(R"([{"name": "Soldier", "components": [
            {"type": "SoldierBehaviour", "bulletTemplate": "test_round",
             "muzzle": "Soldier/Muzzle", "moveAfterShoot": )") +
            (moveAfterShoot ? "true" : "false") + R"(}],
         "children": [{"name": "Muzzle", "position": [0, 1.6, 0.8]},
                      {"name": "LegL", "components": [{"type": "Animation", "loop": true,
                          "keyframes": [{"time": 0, "rotation": [-20, 0, 0]},
                                        {"time": 0.5, "rotation": [20, 0, 0]}]}]}]},
        {"name": "Player", "position": [0, 30, 40]})" +
            extra + "]");
    return w.scene().find("Soldier");
}

struct Visit {
    SoliderState state;
    double entered; // game time, seconds
};

// The state is sampled after a frame, so an entry time is that of the first frame on which the new
// state was seen. Two visits of the same state in a row would merge into one.
std::vector<Visit> RunCycle(EnemyWorld& w, const SoldierBehaviour& soldier, double until) {
    std::vector<Visit> visits;
    while (w.engine.time().time < until) {
        w.frames(1);
        if (visits.empty() || visits.back().state != soldier.state)
            visits.push_back({soldier.state, w.engine.time().time});
    }
    return visits;
}

struct CycleCase {
    const char* name;
    bool moveAfterShoot;
    std::vector<SoliderState> order;
};

void PrintTo(const CycleCase& c, std::ostream* os) {
    *os << c.name;
}

const CycleCase kCycles[] = {
    {"ShootMoveIdle",
     true,
     {SoliderState::SHOOT, SoliderState::MOVE, SoliderState::IDLE, SoliderState::SHOOT,
      SoliderState::MOVE, SoliderState::IDLE}},
    {"ShootIdleWithoutWalking",
     false,
     {SoliderState::SHOOT, SoliderState::IDLE, SoliderState::SHOOT, SoliderState::IDLE}},
};

class SoldierBehaviourCycle : public ::testing::TestWithParam<CycleCase> {};

// The slowest cycle takes about 5.1 + 1.12 + 5.02 = 11.2 s, so 25 s is enough for the six expected
// visits. With short aim delays more visits follow; their order is not compared, but their shots
// are counted.
TEST_P(SoldierBehaviourCycle, OneShotPerVisitOfShoot) {
    const CycleCase& c = GetParam();
    EnemyWorld w;
    ts::Object* soldier = Squad(w, c.moveAfterShoot);
    const auto& behaviour = *soldier->getComponent<SoldierBehaviour>();
    const std::vector<Visit> visits = RunCycle(w, behaviour, 25.0);
    ASSERT_GE(visits.size(), c.order.size());
    size_t shoots = 0;
    for (size_t i = 0; i < c.order.size(); ++i) {
        EXPECT_EQ(visits[i].state, c.order[i]) << "visit " << i;
        // The last recorded visit may still be going on, so it has no length to check.
        if (i + 1 >= visits.size())
            continue;
        const double stay = visits[i + 1].entered - visits[i].entered;
        switch (visits[i].state) {
        case SoliderState::SHOOT: // the random aim delay of 1 to 5 s
            EXPECT_GT(stay, 1.0);
            EXPECT_LT(stay, 5.1);
            break;
        case SoliderState::MOVE:
            // The tolerance of 0.03 s allows one frame of 0.02 s either way, because states change
            // only on frame boundaries.
            EXPECT_NEAR(stay, 1.12, 0.03);
            break;
        case SoliderState::IDLE:
            EXPECT_NEAR(stay, 5.02, 0.03);
            break;
        }
    }
    for (const Visit& v : visits)
        shoots += v.state == SoliderState::SHOOT;
    // Every visit of SHOOT that ended fired once.
    const bool inShoot = visits.back().state == SoliderState::SHOOT;
    // The shot falls at the end of a SHOOT visit, so one still running has not fired yet. Visits
    // SHOOT, MOVE, IDLE, SHOOT give two visits but one bullet.
    EXPECT_EQ(w.clones("test_round").size(), shoots - (inShoot ? 1 : 0));
    const bool walked = glm::length(soldier->position()) > 1.0f;
    EXPECT_EQ(walked, c.moveAfterShoot);
    EXPECT_EQ(w.component<ts::Animation>("Soldier/LegL")->isPlaying(), c.moveAfterShoot);
}

INSTANTIATE_TEST_SUITE_P(Cycles, SoldierBehaviourCycle, ::testing::ValuesIn(kCycles),
                         ts::test::CaseName());

struct FreezeCase {
    const char* name;
    ts::Vec3 player;
    std::string extra;
};

void PrintTo(const FreezeCase& c, std::ostream* os) {
    *os << c.name;
}

// The player at (0, 30, 80) is about 85.4 units off, past the limit of 80. In the other case the
// distance stays 50, but the line from the muzzle to the player passes z = 20 at a height of about
// 15.5, inside the hill, which spans 12 to 18.
const FreezeCase kFreezes[] = {
    {"PlayerBeyondEighty", {0, 30, 80}, ""},
    {"MuzzleSightBlockedByTerrain",
     {0, 30, 40},
     R"(, {"name": "Hill", "layer": "Terrain", "position": [0, 15, 20],
           "components": [{"type": "BoxShape", "size": [40, 6, 6]}]})"},
};

class SoldierBehaviourFreeze : public ::testing::TestWithParam<FreezeCase> {};

// Twelve seconds is longer than the longest aim delay of 5 s, so a timer that kept running would
// have fired by then.
TEST_P(SoldierBehaviourFreeze, StateAndTimerStandStill) {
    const FreezeCase& c = GetParam();
    EnemyWorld w;
    ts::Object* soldier = Squad(w, true, c.extra);
    auto* behaviour = soldier->getComponent<SoldierBehaviour>();
    w.frames(1);
    w.scene().find("Player")->setPosition(c.player);
    w.frames(1); // the sight ray sees the move after a physics step
    const SoliderState state = behaviour->state;
    const float timer = behaviour->stateTimer;
    w.runUntil(12.0);
    EXPECT_EQ(behaviour->state, state);
    // Exact float equality is intended: the timer must not be touched at all while the soldier is
    // frozen.
    EXPECT_EQ(behaviour->stateTimer, timer);
    EXPECT_TRUE(w.clones("test_round").empty());
    // Back in range and sight, the cycle goes on.
    w.scene().find("Player")->setPosition({0, 30, 40});
    // Only the terrain case has a hill; in the other one the lookup gives null and putting the
    // player back is enough.
    if (ts::Object* hill = w.scene().find("Hill"))
        w.scene().destroy(hill);
    // Six more seconds cover the longest aim delay, so at least one shot is certain whatever delay
    // was drawn.
    w.runUntil(18.0);
    EXPECT_FALSE(w.clones("test_round").empty());
}

INSTANTIATE_TEST_SUITE_P(Freezes, SoldierBehaviourFreeze, ::testing::ValuesIn(kFreezes),
                         ts::test::CaseName());

} // namespace
} // namespace enemies_test
