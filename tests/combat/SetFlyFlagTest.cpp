// The carrier's launch trigger: within 700 units of the player it sends "SetStart" to its
// jets 4 s apart, once.
#include "CaseName.h"
#include "CombatTestKit.h"

#include "combat/SetFlyFlag.h"

#include "engine/Engine.h"

#include <vector>

namespace {

// Measures when a launch trigger reaches its jets by giving each jet a component that notes the
// game time of every "SetStart" it hears. BuildDeck places the player out of range and hands back
// the trigger and the probes; a test then moves the player, runs frames and compares the noted
// times. Those times come from the engine clock, so they advance in steps of kStep.
class LaunchProbe : public ts::Component {
public:
    std::vector<double> heardAt; // game seconds of every "SetStart"
    void SetStart() { heardAt.push_back(engine().time().time); }
};

} // namespace

// Registration lets scene JSON name this type and routes the "SetStart" message to the method.
TS_COMPONENT(LaunchProbe) {
    t.message("SetStart", &LaunchProbe::SetStart);
}

namespace {

using combat_test::CombatWorld;
using ts::Json;

constexpr float kStep = 0.02f;

Json Probe(const std::string& name) {
    return {{"name", name}, {"components", {{{"type", "LaunchProbe"}}}}};
}

struct Deck {
    ts::Object* player;
    SetFlyFlag* trigger;
    std::vector<LaunchProbe*> jets;
};

// A trigger at the origin over the given jets ("" leaves an empty entry), the player 800 away.
Deck BuildDeck(CombatWorld& w, const std::vector<std::string>& jets) {
    Deck d;
    d.player = w.build({{"name", "Player"}, {"position", {0, 0, 800}}});
    Json list = Json::array();
    for (const std::string& jet : jets) {
        if (jet.empty()) {
            // The null keeps the slot in the trigger's list but adds no probe, so with "Jet 1",
            // "", "Jet 3" the probe d.jets[1] belongs to list index 2.
            list.push_back(nullptr);
            continue;
        }
        d.jets.push_back(w.build(Probe(jet))->getComponent<LaunchProbe>());
        list.push_back(jet);
    }
    ts::Object* trigger = w.build(
        {{"name", "LaunchTrigger"}, {"components", {{{"type", "SetFlyFlag"}, {"jets", list}}}}});
    d.trigger = trigger->getComponent<SetFlyFlag>();
    return d;
}

struct TriggerCase {
    const char* name;
    float distance;
    bool launches;
};

void PrintTo(const TriggerCase& c, std::ostream* os) {
    *os << c.name;
}

class CarrierTrigger : public ::testing::TestWithParam<TriggerCase> {};

TEST_P(CarrierTrigger, FiresOnlyBelow700) {
    const TriggerCase& c = GetParam();
    CombatWorld w;
    Deck d = BuildDeck(w, {"Jet"});
    // One frame at 800 units gets the scene running before the player comes near.
    w.frames(1, kStep);
    d.player->setPosition({0, 0, c.distance});
    w.frames(2, kStep);
    EXPECT_EQ(d.trigger->triggered, c.launches);
    EXPECT_EQ(d.jets[0]->heardAt.size(), c.launches ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Distances, CarrierTrigger,
                         ::testing::Values(TriggerCase{"AtExactly700", 700.0f, false},
                                           TriggerCase{"At699_9", 699.9f, true}),
                         ts::test::CaseName());

TEST(CarrierTrigger, LaunchesThreeJets4SecondsApartAndOnlyOnce) {
    CombatWorld w;
    Deck d = BuildDeck(w, {"Jet 1", "Jet 2", "Jet 3"});
    w.frames(10, kStep);
    d.player->setPosition({0, 0, 600});
    w.frames(1, kStep);
    const double triggeredAt = w.engine.time().time;
    // 300 frames are 6 s: the jets due at 0 and 4 s have gone, and the third is still waiting when
    // the player leaves.
    w.frames(300, kStep);
    // Away and back again: the trigger fired once for the scene.
    d.player->setPosition({0, 0, 2000});
    w.frames(5, kStep);
    d.player->setPosition({0, 0, 100});
    // 10 s outlasts a whole 8 s sequence, so a second triggering would leave extra entries in the
    // probes.
    w.frames(500, kStep);
    const double expected[] = {0.0, 4.0, 8.0};
    for (size_t i = 0; i < 3; ++i) {
        ASSERT_EQ(d.jets[i]->heardAt.size(), 1u) << "jet " << i + 1;
        EXPECT_NEAR(d.jets[i]->heardAt[0] - triggeredAt, expected[i], kStep + 1e-6)
            << "jet " << i + 1;
    }
    EXPECT_TRUE(d.trigger->launched);
}

TEST(CarrierTrigger, AnEmptyEntryStopsOnlyItsOwnLaunch) {
    CombatWorld w;
    Deck d = BuildDeck(w, {"Jet 1", "", "Jet 3"});
    // Moving the player before the first frame starts the launch at about 0 s, so the heard times
    // need no offset below.
    d.player->setPosition({0, 0, 10});
    w.frames(500, kStep);
    ASSERT_EQ(d.jets.size(), 2u);
    EXPECT_EQ(d.jets[0]->heardAt.size(), 1u);
    ASSERT_EQ(d.jets[1]->heardAt.size(), 1u);
    EXPECT_NEAR(d.jets[1]->heardAt[0], 8.0, 0.1); // still its own slot, index 2
}

TEST(CarrierTrigger, FindsThePlayerByNameWhenNoneIsSet) {
    CombatWorld w;
    Deck d = BuildDeck(w, {"Jet"});
    w.frames(1, kStep);
    // BuildDeck names no player in the trigger's JSON, so this reference was filled by the trigger
    // itself.
    EXPECT_EQ(d.trigger->player.get(), d.player);
}

} // namespace
