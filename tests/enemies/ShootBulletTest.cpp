// Enemy machine guns and turrets: the range kinds, the line of sight by the "Player" layer,
// the burst and hold phases with the first hold, and the aim 2 units above the player.
#include "CaseName.h"
#include "enemies/EnemyTestKit.h"

#include "enemies/RotateTurret.h"
#include "enemies/ShootBullet.h"

namespace enemies_test {
namespace {

// A gun at the origin (a turret with a machine gun) and the player `distance` units off along
// +x, with a box on the "Player" layer.
std::string GunAndPlayer(float distance, int rangeKind, const std::string& extra = "") {
    const std::string kind = std::to_string(rangeKind);
    return R"([{"name": "Gun", "components": [
                  {"type": "RotateTurret", "rangeKind": )" +
           kind + R"(},
                  {"type": "ShootBullet", "bulletTemplate": "test_round", "spread": 0,
                   "rangeKind": )" +
           kind + R"(}]},
               {"name": "Player", "layer": "Player", "position": [)" +
           std::to_string(distance) + R"(, 0, 0],
                "components": [{"type": "BoxShape", "size": [3, 3, 3]}]})" +
           extra + "]";
}

struct RangeCase {
    const char* name;
    int rangeKind;
    float distance;
    float range;
    bool engages;
};

void PrintTo(const RangeCase& c, std::ostream* os) {
    *os << c.name;
}

const RangeCase kRanges[] = {
    {"KindZeroAtTwoHundred", 0, 200.0f, 200, true},
    {"KindZeroBeyondTwoHundred", 0, 200.5f, 200, false},
    {"KindOneAtOneHundredFifty", 1, 150.0f, 150, true},
    {"KindOneBeyondOneHundredFifty", 1, 151.0f, 150, false},
    {"KindTwoNeverEngages", 2, 10.0f, 0, false},
};

class ShootBulletRange : public ::testing::TestWithParam<RangeCase> {};

TEST_P(ShootBulletRange, EngagesWithinTheRangeOfItsKind) {
    const RangeCase& c = GetParam();
    EnemyWorld w;
    w.build(GunAndPlayer(c.distance, c.rangeKind));
    w.runUntil(5.0);
    EXPECT_EQ(w.component<ShootBullet>("Gun")->range, c.range);
    EXPECT_EQ(w.component<RotateTurret>("Gun")->range, c.range);
    EXPECT_EQ(!w.clones("test_round").empty(), c.engages);
    // The turret turned from +z towards the player along +x.
    EXPECT_EQ(glm::dot(w.scene().find("Gun")->forward(), ts::kRight) > 0.99f, c.engages);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ShootBulletRange, ::testing::ValuesIn(kRanges),
                         ts::test::CaseName());

struct SightCase {
    const char* name;
    const char* between; // an object halfway between gun and player, or none
    bool fires;
};

void PrintTo(const SightCase& c, std::ostream* os) {
    *os << c.name;
}

const SightCase kSights[] = {
    {"NothingBetween", "", true},
    {"TerrainBetween", R"("layer": "Terrain", "tag": "Terrain")", false},
    {"BuildingBetween", R"("layer": "Default")", false},
    {"PlayersPartBetween", R"("layer": "Player")", true},
    {"EnemyShotBetween", R"("layer": "EnemyShot")", true},
};

class ShootBulletSight : public ::testing::TestWithParam<SightCase> {};

TEST_P(ShootBulletSight, FiresOnlyWhenThePlayerLayerIsSeenFirst) {
    const SightCase& c = GetParam();
    EnemyWorld w;
    std::string extra;
    if (*c.between)
        extra = std::string(R"(, {"name": "Between", "position": [50, 0, 0], )") + c.between +
                R"(, "components": [{"type": "BoxShape", "size": [2, 10, 10]}]})";
    w.build(GunAndPlayer(100, 0, extra));
    w.runUntil(5.0);
    EXPECT_EQ(!w.clones("test_round").empty(), c.fires);
}

INSTANTIATE_TEST_SUITE_P(Rays, ShootBulletSight, ::testing::ValuesIn(kSights),
                         ts::test::CaseName());

TEST(ShootBullet, HoldsFirstThenAlternatesBurstsAndHolds) {
    EnemyWorld w;
    w.build(GunAndPlayer(500, 0)); // out of range until 1.5 s
    auto* gun = w.component<ShootBullet>("Gun");
    gun->fireInterval = 0.25f; // not a whole number of frames: no shot falls on a boundary
    w.runUntil(1.5);
    w.scene().find("Player")->setPosition({100, 0, 0});
    std::vector<double> shots;
    size_t seen = 0;
    while (w.engine.time().time < 9.0) {
        w.frames(1);
        for (; seen < w.clones("test_round").size(); ++seen)
            shots.push_back(w.engine.time().time);
    }
    ASSERT_FALSE(shots.empty());
    // The first engaged frame (1.52 s) begins a hold of just over 2 s.
    EXPECT_GT(shots.front(), 3.5);
    EXPECT_LT(shots.front(), 3.6);
    // Then a burst of just over 1 s: a shot whenever more than 0.25 s have passed.
    size_t burst = 0;
    while (burst < shots.size() && shots[burst] < shots.front() + 1.1)
        ++burst;
    EXPECT_EQ(burst, 4u);
    for (size_t i = 1; i < burst; ++i)
        EXPECT_GT(shots[i] - shots[i - 1], 0.25);
    // The next burst follows a hold of just over 2 s.
    ASSERT_GT(shots.size(), burst);
    EXPECT_GT(shots[burst] - shots[burst - 1], 2.0);
    EXPECT_LT(shots[burst] - shots.front(), 3.3);
    EXPECT_GT(gun->lastShotTime, 6.0f);
}

TEST(ShootBullet, AimsTwoUnitsAboveThePlayer) {
    EnemyWorld w;
    w.build(GunAndPlayer(100, 0));
    w.runUntil(3.0);
    const auto shots = w.clones("test_round");
    ASSERT_FALSE(shots.empty());
    EXPECT_EQ(shots[0]->position(), ts::Vec3(0));
    const ts::Vec3 expected = ts::Normalized(ts::Vec3(100, 2, 0));
    EXPECT_GT(glm::dot(shots[0]->forward(), expected), 0.99999f);
}

} // namespace
} // namespace enemies_test
