// Self-removing objects.
#include "CombatTestKit.h"

namespace {

using combat_test::CombatWorld;

// 59 frames are 0.98 s and 61 are 1.02 s, which brackets the lifetime. The child must go together
// with its parent.
TEST(DeadTimeLife, RemovesItsObjectAfterLifetime) {
    CombatWorld w;
    w.build({{"name", "smoke"},
             {"components", {{{"type", "DeadTime"}, {"lifetime", 1.0}}}},
             {"children", {{{"name", "puff"}}}}});
    w.frames(59);
    EXPECT_EQ(w.count("smoke"), 1);
    w.frames(2);
    EXPECT_EQ(w.count("smoke"), 0);
    EXPECT_EQ(w.count("puff"), 0);
}

} // namespace
