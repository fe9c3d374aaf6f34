// The test range's practice target: health lost through "SetDamage", the explosion, the
// untagging that takes it out of the enemy count, and the removal.
#include "CaseName.h"
#include "player/PlayerTestKit.h"

#include "enemies/RangeTarget.h"

namespace player_test {
namespace {

struct DamageCase {
    std::vector<int> hits;
    // Health is not clamped at zero: one hit of 150 on 100 leaves -50.
    int health;
    bool dead;
};
void PrintTo(const DamageCase& c, std::ostream* os) {
    *os << "hits";
    for (int hit : c.hits)
        *os << " " << hit;
}

class RangeTargetDamage : public ::testing::TestWithParam<DamageCase> {};

TEST_P(RangeTargetDamage, LosesHealthAndGoesAtZero) {
    const DamageCase& c = GetParam();
    PlayerWorld w;
    w.build(R"([{"name": "Truck", "tag": "Enemy", "position": [3, 2, 9],
                 "components": [{"type": "RangeTarget", "health": 100,
                                 "explosionTemplate": "test_shell", "removeDelay": 0.5}]}])");
    w.frames(1);
    ts::Object* truck = w.scene().find("Truck");
    // The message must find a receiver even after death, so the component stays on the object
    // until the removal. The dead truck ignores the amount, though: 100, 30, 30 ends at 0 and not
    // at -60.
    for (int amount : c.hits)
        EXPECT_TRUE(truck->sendMessage("SetDamage", amount));
    EXPECT_EQ(truck->getComponent<RangeTarget>()->health, c.health);
    EXPECT_EQ(truck->tag(), c.dead ? "Untagged" : "Enemy");
    // Tag and explosion are checked before another frame runs, so both must take effect within the
    // message itself. One blast is expected however many hits follow the deadly one.
    const auto blasts = w.clones("test_shell");
    ASSERT_EQ(blasts.size(), c.dead ? 1u : 0u);
    if (c.dead) {
        EXPECT_EQ(blasts[0]->position(), ts::Vec3(3, 2, 9));
    }
    w.frames(20); // 0.4 s: still there
    EXPECT_EQ(w.scene().find("Truck") != nullptr, true);
    // Twenty-six frames of 0.02 s make 0.52 s, just past the removeDelay of 0.5 s; a living truck
    // must still be there.
    w.frames(6);
    EXPECT_EQ(w.scene().find("Truck") == nullptr, c.dead);
}

INSTANTIATE_TEST_SUITE_P(Hits, RangeTargetDamage,
                         ::testing::Values(DamageCase{{40, 40}, 20, false},
                                           DamageCase{{60, 40}, 0, true},
                                           DamageCase{{150}, -50, true},
                                           // Once dead, further hits change nothing.
                                           DamageCase{{100, 30, 30}, 0, true}), ts::test::CaseName());

} // namespace
} // namespace player_test
