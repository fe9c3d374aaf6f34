// Crash damage of aircraft touching tagged surfaces.
#include "CaseName.h"
#include "CombatTestKit.h"

#include "combat/DamageManager.h"
#include "combat/FlightOnHit.h"

namespace {

using combat_test::CombatWorld;

// Health starts at 100, so healthAfter is either 0 for a crash or 100 for a touch that does not
// count.
struct CrashCase {
    const char* surfaceTag;
    std::vector<std::string> crashTags;
    int healthAfter;
    int terrainCrashes;
    int waterCrashes;
};
void PrintTo(const CrashCase& c, std::ostream* os) {
    *os << "on " << c.surfaceTag << " crashing on";
    // Lists all crash tags, giving for example "on water crashing on Terrain water". This keeps
    // the two water rows apart.
    for (const std::string& tag : c.crashTags)
        *os << " " << tag;
}

class FlightOnHitCrash : public ::testing::TestWithParam<CrashCase> {};

// The effects list holds the water crash at index 0 and the terrain crash at index 1, so the
// expected counts show that the surface's tag chose the effect. The surface has no shape; the
// contact is passed in by hand.
TEST_P(FlightOnHitCrash, AppliesCrashDamageWithTheSurfaceAsSource) {
    const CrashCase& c = GetParam();
    CombatWorld w;
    ts::Object* jet =
        w.build({{"name", "f16a"},
                 {"components",
                  {{{"type", "DamageManager"},
                    {"health", 100},
                    {"wreckTemplate", "test_wreck"},
                    {"damageEffects",
                     {"test_crash_water", "test_crash_terrain", nullptr, nullptr, "test_spark"}}},
                   {{"type", "FlightOnHit"}, {"crashTags", c.crashTags}}}}});
    ts::Object* surface = w.build({{"name", "surface"}, {"tag", c.surfaceTag}});
    w.frames(1);
    ts::Contact contact;
    contact.collider = surface;
    contact.object = surface;
    jet->getComponent<FlightOnHit>()->onCollisionEnter(contact);
    EXPECT_EQ(jet->getComponent<DamageManager>()->health, c.healthAfter);
    w.frames(1);
    EXPECT_EQ(w.count("test_crash_terrain(Clone)"), c.terrainCrashes);
    EXPECT_EQ(w.count("test_crash_water(Clone)"), c.waterCrashes);
    // A wreckTemplate is set, yet a crash shows its own effect and leaves no wreck.
    EXPECT_EQ(w.count("test_wreck(Clone)"), 0);
}

// The third row touches water with just "Terrain" listed: a surface counts only when its tag is in
// crashTags, so the jet keeps its 100.
INSTANTIATE_TEST_SUITE_P(Surfaces, FlightOnHitCrash,
                         ::testing::Values(CrashCase{"Terrain", {"Terrain"}, 0, 1, 0},
                                           CrashCase{"water", {"Terrain", "water"}, 0, 0, 1},
                                           CrashCase{"water", {"Terrain"}, 100, 0, 0},
                                           CrashCase{"Untagged", {"Terrain"}, 100, 0, 0}),
                         ts::test::CaseName());

// Without a DamageManager there is no health to take, so the contact must pass without removing
// the jet.
TEST(FlightOnHitCrash, AircraftWithoutHealthPoolIgnoresTheCrash) {
    CombatWorld w;
    ts::Object* jet = w.build({{"name", "jet"}, {"components", {{{"type", "FlightOnHit"}}}}});
    ts::Object* ground = w.build({{"name", "ground"}, {"tag", "Terrain"}});
    w.frames(1);
    ts::Contact contact;
    contact.collider = ground;
    contact.object = ground;
    jet->getComponent<FlightOnHit>()->onCollisionEnter(contact);
    w.frames(1);
    EXPECT_EQ(w.count("jet"), 1);
}

} // namespace
