/*
 * Checks how the stored "level<k>Status" keys decide the "level" value and which lock overlays are
 * hidden. Each case writes its keys, builds the component over ten overlays, lets one frame run,
 * then reads the result back. The highest unlocked k gives level k + 1, and gaps below it do not
 * matter.
 */
#include "CaseName.h"
#include "FlowTestKit.h"

#include "engine/SceneFile.h"

namespace {

// Ten overlays (shown, as a scene would have them) and the component over them.
void BuildLocks(flow_test::FlowWorld& w) {
    ts::Json overlays = ts::Json::array();
    ts::Json paths = ts::Json::array();
    for (int i = 0; i <= 9; ++i) {
        overlays.push_back({{"name", "Lock" + std::to_string(i)}});
        paths.push_back("Locks/Lock" + std::to_string(i));
    }
    const ts::Json doc = {
        {"objects",
         {{{"name", "Locks"},
           {"components", {{{"type", "level_lock_unlock"}, {"lockOverlays", paths}}}},
           {"children", overlays}}}}};
    std::vector<ts::Object*> roots;
    // ASSERT_EQ returns from the function it stands in, which is why this helper has to return
    // void.
    ASSERT_EQ(ts::SceneBuilder(w.engine(), w.scene()).buildSceneJson(doc, "test", roots), "");
    w.scene().activateNewObject(roots.front());
    w.frames(1);
}

struct LockKeysCase {
    std::vector<int> unlocked; // k whose "level<k>Status" reads "unlock"
    int level;                 // "level" afterwards
    std::string overlays;      // overlays 0 to 9: '1' shown, '0' hidden
};
void PrintTo(const LockKeysCase& c, std::ostream* os) {
    *os << "unlocked";
    for (int k : c.unlocked)
        *os << " " << k;
}

} // namespace

class LevelLockUnlock : public ::testing::TestWithParam<LockKeysCase> {};

TEST_P(LevelLockUnlock, HighestUnlockedKeyDecides) {
    const LockKeysCase& c = GetParam();
    flow_test::FlowWorld w;
    w.load("Level1");
    for (int k : c.unlocked)
        w.engine().prefs().writeString("level" + std::to_string(k) + "Status", "unlock");
    // Only the exact word "unlock" counts: with no keys unlocked, "Unlock" for level 5 must still
    // leave level 1. In the other cases "locked" must not count either; no case unlocks 5, so this
    // overwrites nothing.
    w.engine().prefs().writeString("level5Status", c.unlocked.empty() ? "Unlock" : "locked");
    // The keys must be stored by now, because this call also runs the frame after which the
    // results are read.
    BuildLocks(w);
    EXPECT_EQ(w.pref("level"), c.level);
    std::string shown;
    for (int i = 0; i <= 9; ++i)
        shown += w.shown("Locks/Lock" + std::to_string(i)) ? '1' : '0';
    EXPECT_EQ(shown, c.overlays);
}

// Overlay 0 goes only when level 1 itself is unlocked: {3} hides overlays 1 to 3 and gives
// "1000111111", while {1, 3} hides 0 to 3 and gives "0000111111".
INSTANTIATE_TEST_SUITE_P(Keys, LevelLockUnlock,
                         ::testing::Values(LockKeysCase{{}, 1, "1111111111"},
                                           LockKeysCase{{1}, 2, "0011111111"},
                                           LockKeysCase{{1, 3}, 4, "0000111111"},
                                           LockKeysCase{{3}, 4, "1000111111"},
                                           LockKeysCase{{9}, 10, "1000000000"}),
                         ts::test::CaseName());
