// Debris spawners: counts, scales, scatter and the pieces' lifetime.
#include "CaseName.h"
#include "CombatTestKit.h"

#include "combat/ExplosionObject.h"
#include "physics/Body.h"

#include <algorithm>
#include <cmath>

namespace {

using combat_test::CombatWorld;

// minScale and maxScale are checked on each piece, so they mean nothing in rows that expect none.
struct DebrisCase {
    const char* name;
    const char* debris; // nullptr: no template
    int count;
    int scale;
    bool randomScale;
    int expectedPieces;
    float minScale, maxScale; // 3 is the template's own scale
};
void PrintTo(const DebrisCase& c, std::ostream* os) {
    *os << c.name;
}

// A random scale is a whole number from 1 to one below debrisScale: 20 gives 1 to 19, and 2 leaves
// just 1. A scale of 0 keeps the template's own 3.
const DebrisCase kDebris[] = {
    {"FixedScale", "test_debris", 6, 20, false, 6, 20, 20},
    {"RandomWholeScaleBelowDebrisScale", "test_debris", 40, 20, true, 40, 1, 19},
    {"ZeroScaleKeepsTheTemplates", "test_debris", 4, 0, false, 4, 3, 3},
    {"RandomScaleOfTwoIsOne", "test_debris", 5, 2, true, 5, 1, 1},
    {"NoPieces", "test_debris", 0, 20, false, 0, 0, 0},
    {"NoTemplate", nullptr, 5, 20, false, 0, 0, 0},
};

class ExplosionObjectDebris : public ::testing::TestWithParam<DebrisCase> {};

TEST_P(ExplosionObjectDebris, SpawnsScaledPiecesAroundTheObject) {
    const DebrisCase& c = GetParam();
    CombatWorld w(11);
    ts::Json spawner{{"type", "ExplosionObject"},
                     {"debrisCount", c.count},
                     {"debrisScale", c.scale},
                     {"randomScale", c.randomScale},
                     {"forceRange", {5, 5, 5}}};
    // Without a template the key is left out altogether instead of being set to null.
    if (c.debris)
        spawner["debrisTemplate"] = c.debris;
    // The object sits away from the origin so that pieces placed without regard to its position
    // would fail the scatter check.
    w.build({{"name", "blast"}, {"position", {100, 20, -40}}, {"components", {spawner}}});
    w.frames(1);
    std::vector<ts::Object*> pieces;
    for (ts::Object* o : w.scene().allObjects())
        if (o->name() == "test_debris(Clone)")
            pieces.push_back(o);
    // The assertion ends the test on a wrong count. With zero pieces expected, the loop below has
    // nothing to check.
    ASSERT_EQ(static_cast<int>(pieces.size()), c.expectedPieces);
    for (const ts::Object* p : pieces) {
        const ts::Vec3 s = p->localScale();
        EXPECT_EQ(s.x, s.y);
        EXPECT_EQ(s.x, s.z);
        EXPECT_EQ(s.x, std::round(s.x)) << "whole-number scales";
        EXPECT_GE(s.x, c.minScale);
        EXPECT_LE(s.x, c.maxScale);
        const ts::Vec3 d = p->position() - ts::Vec3(100, 20, -40);
        // The scatter is uneven: -1 to 0.9 on x and z, but up to 1.9 on y. The small forceRange
        // matters here: 5 x 0.02 is at most 0.1 units per second, so after one frame the pieces
        // have hardly left their starting points.
        EXPECT_GE(d.x, -1.0f - ts::test::kClose);
        EXPECT_LE(d.x, 0.9f + ts::test::kClose);
        EXPECT_GE(d.y, -1.0f - ts::test::kClose);
        EXPECT_LE(d.y, 1.9f + ts::test::kClose);
        EXPECT_GE(d.z, -1.0f - ts::test::kClose);
        EXPECT_LE(d.z, 0.9f + ts::test::kClose);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ExplosionObjectDebris, ::testing::ValuesIn(kDebris),
                         ts::test::CaseName());

TEST(ExplosionObjectDebris, PiecesLiveDebrisLifetime) {
    CombatWorld w;
    w.build({{"name", "blast"},
             {"components",
              {{{"type", "ExplosionObject"},
                {"debrisTemplate", "test_debris"},
                {"debrisCount", 3},
                {"debrisLifetime", 0.5}}}}});
    // 29 frames are 0.48 s and 32 are 0.53 s, on either side of the lifetime of 0.5 s.
    w.frames(29);
    EXPECT_EQ(w.count("test_debris(Clone)"), 3);
    w.frames(3);
    EXPECT_EQ(w.count("test_debris(Clone)"), 0);
}

// Each piece gets one push of up to forceRange per axis: over one 0.02 s step on a mass of
// 1 that is up to 0.02 x forceRange units per second, and nothing on an axis of range 0.
TEST(ExplosionObjectDebris, PiecesArePushedWithinTheForceRange) {
    CombatWorld w(5);
    w.build({{"name", "blast"},
             {"components",
              {{{"type", "ExplosionObject"},
                {"debrisTemplate", "test_debris"},
                {"debrisCount", 12},
                {"debrisScale", 0},
                {"forceRange", {50, 0, 20}}}}}});
    // Four frames are 0.067 s, enough for the physics step that applies the push.
    w.frames(4);
    float widest = 0.0f;
    for (ts::Object* o : w.scene().allObjects()) {
        if (o->name() != "test_debris(Clone)")
            continue;
        const ts::Vec3 v = o->getComponent<ts::Body>()->velocity();
        // 50 x 0.02 gives the limit of 1.0 on x, and 20 x 0.02 the 0.4 on z.
        EXPECT_LE(std::abs(v.x), 1.0f + ts::test::kClose);
        // The exact zero also requires that gravity does not act on the debris.
        EXPECT_EQ(v.y, 0.0f);
        EXPECT_LE(std::abs(v.z), 0.4f + ts::test::kClose);
        widest = std::max(widest, std::abs(v.x));
    }
    EXPECT_GT(widest, 0.3f) << "twelve random pushes, none of them sideways";
}

} // namespace
