// The mission record: starting tables and its place in the state dump.
#include "CaseName.h"
#include "combat/CombatTestKit.h"

#include "engine/StateDump.h"
#include "player/GlobalGameState.h"

namespace {

// Checks the static mission record in two ways: the starting ammunition tables against known rows,
// and the record's entry in the state dump. Missions count from 1 and the tables from 0, so each
// lookup uses mission - 1.
struct MissionCase {
    int mission;
    int bullets, missiles, guidedMissiles;
};
void PrintTo(const MissionCase& c, std::ostream* os) {
    *os << "mission " << c.mission;
}

class GlobalGameStateTables : public ::testing::TestWithParam<MissionCase> {};

TEST_P(GlobalGameStateTables, StartingAmmunitionOfMission) {
    const MissionCase& c = GetParam();
    // Mission 30 reads index 29, the last of the 30 entries that the dump test counts.
    EXPECT_EQ(GlobalGameState::bulletsPerMission[c.mission - 1], c.bullets);
    EXPECT_EQ(GlobalGameState::missilesPerMission[c.mission - 1], c.missiles);
    EXPECT_EQ(GlobalGameState::guidedMissilesPerMission[c.mission - 1], c.guidedMissiles);
}

INSTANTIATE_TEST_SUITE_P(Missions, GlobalGameStateTables,
                         ::testing::Values(MissionCase{1, 1500, 500, 100},
                                           MissionCase{2, 1500, 300, 50},
                                           MissionCase{3, 1500, 200, 50},
                                           MissionCase{28, 1500, 500, 100},
                                           MissionCase{30, 1500, 200, 50}),
                         ts::test::CaseName());

TEST(GlobalGameStateRecord, AppearsInTheDump) {
    combat_test::CombatWorld w;
    // 42 is in none of the starting rows above, so finding it in the dump shows that the live
    // value was written.
    GlobalGameState::bullets = 42;
    GlobalGameState::healthBarFillTexture = {"textures/healthbar_fill.png"};
    const ts::Json record = ts::RecordDumpers::Get().dumpAll()["GlobalGameState"];
    EXPECT_EQ(record["maxHealth"], 1000.0f);
    EXPECT_EQ(record["bullets"], 42);
    EXPECT_EQ(record["missilesPerMission"].size(), 30u);
    // The dump gives a texture as its path, not as an object.
    EXPECT_EQ(record["healthBarFillTexture"], "textures/healthbar_fill.png");
    // Static fields keep their values between tests, so the changed ones are put back.
    GlobalGameState::bullets = 0;
    GlobalGameState::healthBarFillTexture = {};
}

} // namespace
