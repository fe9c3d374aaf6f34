// The self-contained twin missile rack: trigger, magazine, and a pair with the rack's
// orientation, no owner and no push.
#include "CaseName.h"
#include "PlayerTestKit.h"

#include "combat/DamageBase.h"
#include "player/MissileCS.h"

#include "audio/AudioPlayer.h"
#include "physics/Body.h"

namespace player_test {
namespace {

// A rack looking along +x whose rails are turned other ways: the copies take the rack's turn.
const char* kRack = R"([{"name": "Ship",
  "components": [{"type": "Body", "mass": 1, "drag": 0, "useGravity": false}],
  "children": [{"name": "Rack", "rotation": [0, 90, 0],
    "components": [{"type": "MissileCS", "projectileTemplate": "test_owned",
                    "fireSound": "sounds/rocket_launch.wav",
                    "emptySound": "sounds/empty_click.wav", "muzzles": ["Ship/Rack/L", "Ship/Rack/R"]},
                   {"type": "AudioPlayer"}],
    "children": [{"name": "L", "position": [0, 0, -2], "rotation": [30, 0, 0]},
                 {"name": "R", "position": [0, 0, 2], "rotation": [0, 45, 0]}]}]}])";

// One row is a magazine set-up followed by what it must lead to. ammo and unlimited are written
// into the started rack, presses drives the loop, and the last three fields are compared once the
// loop is over.
struct RackCase {
    const char* name;
    int ammo;
    bool unlimited;
    int presses; // each 0.2 s after the last, released in between
    size_t pairs;
    int ammoAfter;
    // Fire sounds and empty clicks are counted together. One round and three presses give one
    // launch and two clicks, so 3.
    int sounds;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RackCase.
void PrintTo(const RackCase& c, std::ostream* os) {
    *os << c.name;
}

class MissileCSTrigger : public ::testing::TestWithParam<RackCase> {};

TEST_P(MissileCSTrigger, PressFiresAPairUntilTheMagazineIsEmpty) {
    const RackCase& c = GetParam();
    PlayerWorld w;
    w.build(kRack);
    w.frames(20);
    auto* rack = w.component<MissileCS>("Ship/Rack");
    auto* audio = w.component<ts::AudioPlayer>("Ship/Rack");
    // Set after the frames have run, so the row's values replace what the rack started with.
    rack->ammo = c.ammo;
    rack->unlimitedAmmo = c.unlimited;
    int sounds = 0;
    for (int i = 0; i < c.presses; ++i) {
        // The count is taken just before the press and compared before any frame runs, so clips
        // still playing from earlier presses cancel out.
        const int before = audio->oneShotsPlaying();
        rack->SetTriggerState(true);
        rack->SetTriggerState(true); // no change: no second attempt
        sounds += audio->oneShotsPlaying() - before;
        // Released before time moves on: the ten frames last 0.2 s, longer than the 0.18 s
        // interval, so a held trigger would fire again within them.
        rack->SetTriggerState(false);
        w.frames(10);
    }
    EXPECT_EQ(w.clones("test_owned").size(), 2 * c.pairs);
    // A round stands for a whole pair: 40 rounds less three presses leave 37, with six copies in
    // the scene. Unlimited fire leaves the counter at 0.
    EXPECT_EQ(rack->ammo, c.ammoAfter);
    EXPECT_EQ(sounds, c.sounds);
}

INSTANTIATE_TEST_SUITE_P(Magazines, MissileCSTrigger,
                         ::testing::Values(RackCase{"Full", 40, false, 3, 3, 37, 3},
                                           RackCase{"LastPairThenEmpty", 1, false, 3, 1, 0, 3},
                                           RackCase{"Empty", 0, false, 2, 0, 0, 2},
                                           RackCase{"Unlimited", 0, true, 3, 3, 0, 3}),
                         ts::test::CaseName());

TEST(MissileCSPair, CopiesTakeTheRailPositionsAndTheRackTurnWithoutOwnerOrPush) {
    PlayerWorld w;
    w.build(kRack);
    // The ship is moving when the pair leaves, so a copy that inherited its speed would show 5
    // instead of 0 below.
    w.component<ts::Body>("Ship")->setVelocity({0.0f, 0.0f, 5.0f});
    w.frames(20);
    w.component<MissileCS>("Ship/Rack")->SetTriggerState(true);
    const auto copies = w.clones("test_owned");
    ASSERT_EQ(copies.size(), 2u);
    for (const char* rail : {"Ship/Rack/L", "Ship/Rack/R"}) {
        // Read before another frame runs, while the moving rails are still where the copies
        // appeared.
        const ts::Vec3 at = w.scene().find(rail)->position();
        const bool found = std::any_of(copies.begin(), copies.end(), [&](ts::Object* o) {
            return glm::distance(o->position(), at) < ts::test::kClose;
        });
        EXPECT_TRUE(found) << rail;
    }
    w.component<MissileCS>("Ship/Rack")->SetTriggerState(false);
    w.frames(1);
    for (ts::Object* copy : copies) {
        // The rack's 90 degree yaw turns +z to +x. Had a copy taken its rail's turn as well, x
        // would be about 0.87 for L (30 degrees of pitch) and 0.71 for R (45 degrees more yaw).
        EXPECT_NEAR(copy->forward().x, 1.0f, ts::test::kClose);
        EXPECT_FALSE(copy->getComponent<DamageBase>()->owner);
        EXPECT_NEAR(glm::length(copy->getComponent<ts::Body>()->velocity()), 0.0f,
                    ts::test::kTight);
    }
}

TEST(MissileCSPair, HeldTriggerFiresEveryIntervalAtPhysicsSteps) {
    PlayerWorld w;
    w.build(kRack);
    w.frames(20);
    auto* rack = w.component<MissileCS>("Ship/Rack");
    rack->SetTriggerState(true);
    w.frames(50); // shots at 0.4 s, then every 0.18 s: 0.58, 0.76, 0.94, 1.12, 1.30
    // The first pair leaves with the call itself and five more follow within the 50 frames. The
    // next would be due at 1.48 s, after the end at 1.40 s. Six pairs make 12 copies and take the
    // magazine from 40 to 34.
    EXPECT_EQ(w.clones("test_owned").size(), 12u);
    EXPECT_EQ(rack->ammo, 34);
}

} // namespace
} // namespace player_test
