// The ammunition display: the three counters at start and one slot per refresh.
#include "CaseName.h"
#include "PlayerTestKit.h"

#include "player/LeaveBullets.h"

#include "ui/Text.h"

namespace player_test {
namespace {

// Checks how the ammunition record reaches three text fields. The display fills them all at start;
// later SetBulletCount refreshes the one its slot number selects. Each test sets the static
// counters before building the scene and runs a frame so that the start has happened before it
// reads the texts.
const char* kDisplay = R"([{"name": "GUI",
  "components": [{"type": "LeaveBullets", "bulletsText": "GUI/B", "missilesText": "GUI/M",
                  "guidedMissilesText": "GUI/G"}],
  "children": [{"name": "B", "components": [{"type": "Text", "text": "-"}]},
               {"name": "M", "components": [{"type": "Text", "text": "-"}]},
               {"name": "G", "components": [{"type": "Text", "text": "-"}]}]}])";

// Bullets, missiles, guided missiles: the same order as slots 1 to 3.
std::vector<std::string> Shown(PlayerWorld& w) {
    return {w.component<ts::Text>("GUI/B")->text, w.component<ts::Text>("GUI/M")->text,
            w.component<ts::Text>("GUI/G")->text};
}

TEST(LeaveBulletsStart, ShowsTheRecordAsPlainIntegers) {
    PlayerWorld w;
    GlobalGameState::bullets = 1500;
    // A negative count is shown as it is, not clamped to zero.
    GlobalGameState::missiles = -3;
    GlobalGameState::guidedMissiles = 0;
    w.build(kDisplay);
    w.frames(1);
    EXPECT_EQ(Shown(w), (std::vector<std::string>{"1500", "-3", "0"}));
}

struct SlotCase {
    int slot;
    std::vector<std::string> shown;
};
void PrintTo(const SlotCase& c, std::ostream* os) {
    *os << "slot " << c.slot;
}

class LeaveBulletsSlots : public ::testing::TestWithParam<SlotCase> {};

TEST_P(LeaveBulletsSlots, RefreshesOnlyItsSlotFromTheRecord) {
    const SlotCase& c = GetParam();
    PlayerWorld w;
    GlobalGameState::bullets = 1;
    GlobalGameState::missiles = 2;
    GlobalGameState::guidedMissiles = 3;
    w.build(kDisplay);
    w.frames(1);
    // Changed after the start, so the texts still show 1, 2 and 3 and a refreshed slot stands out
    // by its tenfold value.
    GlobalGameState::bullets = 10;
    GlobalGameState::missiles = 20;
    GlobalGameState::guidedMissiles = 30;
    // 99 appears in none of the expected texts: the slot's new text comes from the record, not
    // from this argument.
    w.component<LeaveBullets>("GUI")->SetBulletCount(c.slot, 99);
    EXPECT_EQ(Shown(w), c.shown);
}

// Slots 0 and 4 lie just outside the valid range and must leave all three texts alone.
INSTANTIATE_TEST_SUITE_P(Slots, LeaveBulletsSlots,
                         ::testing::Values(SlotCase{1, {"10", "2", "3"}},
                                           SlotCase{2, {"1", "20", "3"}},
                                           SlotCase{3, {"1", "2", "30"}},
                                           SlotCase{0, {"1", "2", "3"}},
                                           SlotCase{4, {"1", "2", "3"}}),
                         ts::test::CaseName());

TEST(LeaveBulletsStart, MissingTextsAreSkipped) {
    PlayerWorld w;
    GlobalGameState::missiles = 7;
    // Gives the display its missiles text alone, so the start already has to pass over two missing
    // ones.
    w.build(R"([{"name": "GUI", "components": [{"type": "LeaveBullets", "missilesText": "GUI/M"}],
                 "children": [{"name": "M", "components": [{"type": "Text"}]}]}])");
    w.frames(1);
    auto* display = w.component<LeaveBullets>("GUI");
    // Slots 1 and 3 have no text to write to; both calls must return without touching the missiles
    // text, which still shows the 7 from the start.
    display->SetBulletCount(1, 0);
    display->SetBulletCount(3, 0);
    EXPECT_EQ(w.component<ts::Text>("GUI/M")->text, "7");
}

} // namespace
} // namespace player_test
