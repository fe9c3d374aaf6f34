// The self-contained twin gun: trigger, interval, magazine, empty clicks, spread, owner and push.
#include "CaseName.h"
#include "PlayerTestKit.h"

#include "combat/DamageBase.h"
#include "player/BulletCS.h"

#include "audio/AudioPlayer.h"
#include "physics/Body.h"

#include <cmath>

namespace player_test {
namespace {

// A gunship moving at 5 units per second along +z; its gun looks along +x.
const char* kGunship = R"([{"name": "Gunship",
  "components": [{"type": "Body", "mass": 1, "drag": 0, "useGravity": false}],
  "children": [{"name": "Gun", "rotation": [0, 90, 0],
    "components": [{"type": "BulletCS", "projectileTemplate": "test_owned",
                    "fireSound": "sounds/gun_burst.wav", "emptySound": "sounds/empty_click.wav",
                    "reloadSound": "sounds/reload_end.wav", "launchForce": 100,
                    "muzzles": ["Gunship/Gun/L", "Gunship/Gun/R"]},
                   {"type": "AudioPlayer", "loop": true}],
    "children": [{"name": "L", "position": [-1, 0, 0]}, {"name": "R", "position": [1, 0, 0]}]}]}])";

struct Gun {
    PlayerWorld w;
    BulletCS* gun = nullptr;
    ts::AudioPlayer* audio = nullptr;

    explicit Gun(const char* objects = kGunship, int warmUpFrames = 20) {
        w.build(objects);
        w.frames(warmUpFrames);
        gun = w.component<BulletCS>("Gunship/Gun");
        audio = w.component<ts::AudioPlayer>("Gunship/Gun");
    }
    // Two barrels make two copies per shot. An odd count would round down, so the single-barrel
    // test counts copies directly.
    size_t pairs() { return w.clones("test_owned").size() / 2; }
};

// --- trigger and interval ---

// SetTriggerState(down) calls, each after `frames` frames of 0.02 s.
struct Press {
    int frames;
    bool down;
};

struct TriggerCase {
    const char* name;
    std::vector<Press> presses;
    size_t pairs;
};
void PrintTo(const TriggerCase& c, std::ostream* os) {
    *os << c.name;
}

class BulletCSTrigger : public ::testing::TestWithParam<TriggerCase> {};

TEST_P(BulletCSTrigger, PressFiresAtOnceWhenTheIntervalAllows) {
    const TriggerCase& c = GetParam();
    Gun g;
    for (const Press& p : c.presses) {
        // The wait comes before the call, so {5, true} means a press 0.1 s after the previous
        // entry.
        g.w.frames(p.frames);
        g.gun->SetTriggerState(p.down);
    }
    EXPECT_EQ(g.pairs(), c.pairs);
    // A magazine starts with 40 rounds, and a pair costs one round, not two.
    EXPECT_EQ(g.gun->ammo, 40 - static_cast<int>(c.pairs));
}

// The interval is 0.175 s and a frame 0.02 s: 5 frames make 0.1 s, too soon, while 9 make 0.18 s,
// enough. Held for a second, the gun fires at 0, 0.18, 0.36, 0.54, 0.72 and 0.9 s, six pairs; the
// second press finds the trigger already down and adds nothing.
INSTANTIATE_TEST_SUITE_P(
    Presses, BulletCSTrigger,
    ::testing::Values(TriggerCase{"PressedTwiceFiresOnce", {{0, true}, {0, true}}, 1},
                      TriggerCase{"PressedAgainTooSoon", {{0, true}, {0, false}, {5, true}}, 1},
                      TriggerCase{
                          "PressedAgainAfterInterval", {{0, true}, {0, false}, {9, true}}, 2},
                      TriggerCase{"ReleaseFiresNothing", {{0, false}}, 0},
                      // Held for a second: at the press, then at the first step 0.175 s after
                      // each shot (every 0.18 s).
                      TriggerCase{"HeldForOneSecond", {{0, true}, {50, true}}, 6}),
    ts::test::CaseName());

class BulletCSExactInterval : public ::testing::TestWithParam<std::pair<int, bool>> {};

// Frames of 1/16 s and an interval of 1/4 s are exact in binary: a tie is a tie.
TEST_P(BulletCSExactInterval, AttemptExactlyOneIntervalLaterFires) {
    const auto [frames, fires] = GetParam();
    // No default warm-up here: its 0.02 s steps are not exact in binary and would leave the clock
    // on a rounded value. The 8 frames below give 0.5 s instead, two whole intervals.
    Gun g(kGunship, 0);
    g.gun->fireInterval = 0.25f;
    g.w.frames(8, 0.0625f);
    g.gun->SetTriggerState(true);
    // Released at once, so the frames that follow cannot fire by themselves and the second press
    // alone decides the count.
    g.gun->SetTriggerState(false);
    g.w.frames(frames, 0.0625f);
    g.gun->SetTriggerState(true);
    EXPECT_EQ(g.pairs(), fires ? 2u : 1u);
}

// 3 frames make 0.1875 s and are refused, 4 make exactly 0.25 s and must fire, and 5 are past it.
// The middle case tells "at least" from "more than".
INSTANTIATE_TEST_SUITE_P(Gaps, BulletCSExactInterval,
                         ::testing::Values(std::pair{3, false}, std::pair{4, true},
                                           std::pair{5, true}),
                         ts::test::CaseName());

// --- magazine ---

struct AmmoCase {
    int ammo;
    bool unlimited;
    bool emptySound;
    int attempts; // presses, each 0.2 s after the last
    size_t pairs;
    int ammoAfter;
    // Counts firing sounds as well as empty clicks: one round and two presses give one of each, so
    // 2.
    int clicks; // one-shots played
};
void PrintTo(const AmmoCase& c, std::ostream* os) {
    *os << "ammo " << c.ammo << (c.unlimited ? " unlimited" : "")
        << (c.emptySound ? " empty sound" : " silent");
}

class BulletCSMagazine : public ::testing::TestWithParam<AmmoCase> {};

TEST_P(BulletCSMagazine, EmptyMagazineClicksUnlimitedNeverSpends) {
    const AmmoCase& c = GetParam();
    Gun g;
    g.gun->ammo = c.ammo;
    g.gun->unlimitedAmmo = c.unlimited;
    if (!c.emptySound)
        g.gun->emptySound = {};
    int clicks = 0;
    for (int i = 0; i < c.attempts; ++i) {
        // Counted right around the press, before any frame runs, so earlier sounds that end during
        // the wait cannot lower the number.
        const int before = g.audio->oneShotsPlaying();
        g.gun->SetTriggerState(true);
        clicks += g.audio->oneShotsPlaying() - before;
        g.gun->SetTriggerState(false);
        // 10 frames are 0.2 s, longer than the interval, so each press is judged by the ammunition
        // alone.
        g.w.frames(10);
    }
    EXPECT_EQ(g.pairs(), c.pairs);
    EXPECT_EQ(g.gun->ammo, c.ammoAfter);
    EXPECT_EQ(clicks, c.clicks);
    // The scene sets loop to true, and it must be off afterwards even in the case where no pair
    // was fired.
    EXPECT_FALSE(g.audio->loop);
}

// Without the empty sound the second press on a spent magazine is silent, so one sound remains of
// two. Unlimited ammunition fires even from 0 and leaves the count where it was, at 0 or at 40.
INSTANTIATE_TEST_SUITE_P(Magazines, BulletCSMagazine,
                         ::testing::Values(AmmoCase{1, false, true, 2, 1, 0, 2},
                                           AmmoCase{1, false, false, 2, 1, 0, 1},
                                           AmmoCase{0, false, true, 3, 0, 0, 3},
                                           AmmoCase{0, true, true, 3, 3, 0, 3},
                                           AmmoCase{40, true, true, 3, 3, 40, 3}),
                         ts::test::CaseName());

TEST(BulletCSMagazine, ReloadRefillsAndPlaysOnce) {
    Gun g;
    g.gun->ammo = 0;
    // Differs from the starting 40, so the refill is seen to come from magazineSize.
    g.gun->magazineSize = 25;
    const int before = g.audio->oneShotsPlaying();
    g.gun->Reload();
    EXPECT_EQ(g.gun->ammo, 25);
    EXPECT_EQ(g.audio->oneShotsPlaying() - before, 1);
    EXPECT_FALSE(g.audio->loop);
}

// --- the pair ---

TEST(BulletCSPair, CopiesCarryTheOwnerTheGunshipsVelocityAndThePush) {
    Gun g;
    g.w.component<ts::Body>("Gunship")->setVelocity({0.0f, 0.0f, 5.0f});
    g.w.frames(1);
    g.gun->SetTriggerState(true);
    const auto copies = g.w.clones("test_owned");
    ASSERT_EQ(copies.size(), 2u);
    g.gun->SetTriggerState(false);
    // The push acts during a physics step, so the velocities can only be checked after one.
    g.w.frames(1);
    for (ts::Object* copy : copies) {
        // The owner is the gunship at the root, not the Gun object that holds the component.
        EXPECT_EQ(copy->getComponent<DamageBase>()->owner.get(), g.w.scene().find("Gunship"));
        // The gun is turned 90 degrees about y, which takes its forward direction from +z to +x.
        EXPECT_NEAR(copy->forward().x, 1.0f, ts::test::kClose);
        // Push 100 over one 0.02 s step on mass 1: 2 units per second along the gun.
        const ts::Vec3 v = copy->getComponent<ts::Body>()->velocity();
        EXPECT_NEAR(v.x, 2.0f, ts::test::kNear);
        EXPECT_NEAR(v.z, 5.0f, ts::test::kNear);
    }
}

TEST(BulletCSPair, SpreadDrawsOneDirectionForBothBarrels) {
    Gun g;
    g.gun->spread = 50.0f; // up to 0.1 off per axis
    g.gun->SetTriggerState(true);
    const auto copies = g.w.clones("test_owned");
    ASSERT_EQ(copies.size(), 2u);
    // For unit vectors a dot product of 1 means the same direction, so the barrels share one
    // random draw.
    EXPECT_NEAR(glm::dot(copies[0]->forward(), copies[1]->forward()), 1.0f, 1e-6f);
    // The gun looks along +x, so the x part of forward is the cosine of the error. Rounding may
    // take it just above 1, where acos gives NaN, hence the min.
    const float off = glm::degrees(std::acos(std::min(1.0f, copies[0]->forward().x)));
    // The worst draw is 0.1 on all three axes, a length of 0.173, and sideways that is at most
    // about 9.8 degrees.
    EXPECT_LE(off, glm::degrees(std::atan(0.1f * std::sqrt(3.0f))) + ts::test::kNear);
}

TEST(BulletCSPair, SingleBarrelFiresOneCopy) {
    // This gunship has neither a Body nor an AudioPlayer, so firing must also work without a
    // velocity to pass on or a player for its sounds.
    Gun g(R"([{"name": "Gunship", "children": [{"name": "Gun",
      "components": [{"type": "BulletCS", "projectileTemplate": "test_owned",
                      "muzzles": ["Gunship/Gun/L"]}],
      "children": [{"name": "L"}]}]}])");
    g.gun->SetTriggerState(true);
    EXPECT_EQ(g.w.clones("test_owned").size(), 1u);
    // One shot costs one round whatever the number of barrels: 40 becomes 39 here too.
    EXPECT_EQ(g.gun->ammo, 39);
}

} // namespace
} // namespace player_test
