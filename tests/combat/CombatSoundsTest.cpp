// The sounds of combat: a hit on a flying enemy, an aircraft's crash and a blast each start
// one of their clips at the spot.
#include "CaseName.h"
#include "CombatTestKit.h"

#include "combat/DamageManager.h"
#include "combat/FlightOnHit.h"

#include "audio/AudioPlayer.h"
#include "engine/Contact.h"

#include <functional>

namespace {

using combat_test::CombatWorld;

// Runs three causes of a combat sound through one test: each case supplies the components of a
// source object and a function that sets the sound off. The test builds the source, lets one frame
// pass, calls the function and then looks for the separate object on which the clip plays. Each
// list names a single clip, so the choice of clip has only one outcome.
struct SoundCase {
    const char* name;
    ts::Json components;                                  // on an object at (5, 30, -8)
    std::function<void(ts::Object&, CombatWorld&)> cause; // what makes the sound
};

// ctest shows the case by its name.
void PrintTo(const SoundCase& c, std::ostream* os) {
    *os << c.name;
}

class CombatSounds : public ::testing::TestWithParam<SoundCase> {};

TEST_P(CombatSounds, StartTheirClipAtTheSpot) {
    const SoundCase& c = GetParam();
    CombatWorld w;
    ts::Object* source =
        w.build({{"name", "f16a"}, {"position", {5, 30, -8}}, {"components", c.components}});
    // The components get a frame before the cause acts on them.
    w.frames(1);
    c.cause(*source, w);
    const ts::AudioPlayer* playing = nullptr;
    // The clip plays on an object of its own, found by name, so the check does not depend on the
    // source outliving its hit or crash.
    for (ts::Object* o : w.scene().allObjects())
        if (o->name() == "One shot audio")
            playing = o->getComponent<ts::AudioPlayer>();
    ASSERT_NE(playing, nullptr) << "no clip started";
    EXPECT_EQ(playing->clip.path, "sounds/hit.wav");
    EXPECT_TRUE(playing->isPlaying());
    // Compared exactly, which works because the source has no body that could move it.
    EXPECT_EQ(playing->object().position(), ts::Vec3(5, 30, -8));
}

// The hit case lists five empty effects because DamageManager drops a hit when its list is
// shorter. The blast needs nothing but another frame.
INSTANTIATE_TEST_SUITE_P(
    Sources, CombatSounds,
    ::testing::Values(
        SoundCase{"Hit",
                  {{{"type", "DamageManager"},
                    {"health", 100},
                    {"damageEffects", {nullptr, nullptr, nullptr, nullptr, nullptr}},
                    {"hitSounds", {"sounds/hit.wav"}}}},
                  [](ts::Object& o, CombatWorld&) {
                      // 10 of 100 health leaves the target alive, so the sound belongs to the hit
                      // and not to a death.
                      o.getComponent<DamageManager>()->ApplyDamage(10, nullptr);
                  }},
        SoundCase{"Crash",
                  {{{"type", "FlightOnHit"}, {"crashSounds", {"sounds/hit.wav"}}}},
                  [](ts::Object& o, CombatWorld& w) {
                      ts::Object* ground = w.build({{"name", "ground"}, {"tag", "Terrain"}});
                      ts::Contact contact;
                      // Both fields name the ground, as the object hit is also the one that owns
                      // the collider.
                      contact.collider = ground;
                      contact.object = ground;
                      o.getComponent<FlightOnHit>()->onCollisionEnter(contact);
                  }},
        SoundCase{"Blast",
                  {{{"type", "Explosion"}, {"blastSounds", {"sounds/hit.wav"}}}},
                  [](ts::Object&, CombatWorld& w) { w.frames(1); }}),
    ts::test::CaseName());

} // namespace
