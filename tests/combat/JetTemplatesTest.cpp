// The game's jet and carrier templates: what each jet carries and which parts start switched
// off, the carrier's pieces, and a jet at full speed that outruns its own rounds and rockets.
#include "CaseName.h"
#include "JetTestKit.h"
#include "TestKit.h"

#include "combat/DamageControl.h"
#include "combat/DamageManager.h"
#include "combat/FlightOnHit.h"
#include "combat/SetFlyF16_Carrier.h"
#include "combat/SetFlyFlag.h"
#include "enemies/ShipDestroyer.h"
#include "enemies/enemyHealthBar.h"
#include "player/WeaponController.h"
#include "player/WeaponLauncher.h"

#include "engine/Scene.h"
#include "physics/Body.h"
#include "physics/Shape.h"
#include "render/Light.h"
#include "render/Renderer.h"

#include <algorithm>
#include <cstdio>
#include <set>

namespace {

using namespace jet_test;

// A world on the game's own templates with nothing else in it.
struct GameWorld : CombatWorld {
    GameWorld() : CombatWorld(ts::test::TestConfig(ts::test::FixturesOverGame("core")), "empty") {}
};

bool Holds(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// --- the jets ---

struct JetCase {
    const char* name;
    const char* wreck;
    bool flightOn; // as placed
    bool pilotOn;
    bool carrierLaunch;
};

class JetTemplate : public ::testing::TestWithParam<JetCase> {};

TEST_P(JetTemplate, CarriesItsFlightPilotWeaponsDamageAndLooks) {
    const JetCase& c = GetParam();
    GameWorld w;
    ts::Object* jet = w.build({{"template", c.name}, {"position", {0, 500, 0}}});
    ASSERT_NE(jet, nullptr);
    // Shots find the jet's health pool by the name of the collider they touch.
    EXPECT_EQ(jet->name(), c.name);
    EXPECT_EQ(jet->tag(), "AirEnemy");
    EXPECT_NE(jet->getComponent<ts::Body>(), nullptr);
    EXPECT_NE(jet->getComponent<ts::Shape>(), nullptr);

    EXPECT_EQ(jet->getComponent<FlightSystem>()->enabled(), c.flightOn);
    EXPECT_EQ(jet->getComponent<AIController>()->enabled(), c.pilotOn);
    EXPECT_EQ(jet->getComponent<SetFlyF16_Carrier>() != nullptr, c.carrierLaunch);

    const WeaponController* weapons = jet->getComponent<WeaponController>();
    ASSERT_NE(weapons, nullptr);
    std::set<std::string> rounds;
    for (const auto& launcher : weapons->launchers) {
        ASSERT_TRUE(launcher) << "a launcher entry of " << c.name << " is empty";
        rounds.insert(launcher->projectileTemplate.name);
    }
    EXPECT_EQ(rounds, (std::set<std::string>{"bullet_enemy air", "bullet_rocket enemy"}));

    const DamageManager* health = jet->getComponent<DamageManager>();
    ASSERT_NE(health, nullptr);
    EXPECT_EQ(health->wreckTemplate.name, c.wreck);
    EXPECT_EQ(health->damageEffects.size(), 5u);
    const FlightOnHit* crash = jet->getComponent<FlightOnHit>();
    ASSERT_NE(crash, nullptr);
    EXPECT_TRUE(Holds(crash->crashTags, "Terrain"));
    EXPECT_TRUE(Holds(crash->crashTags, "water"));
    EXPECT_NE(jet->getComponent<enemyHealthBar>(), nullptr);

    EXPECT_NE(jet->getComponent<ts::Renderer>(), nullptr);
    const ts::Object* glow = w.scene().find(std::string(c.name) + "/Afterburner");
    ASSERT_NE(glow, nullptr);
    EXPECT_NE(glow->getComponent<ts::Renderer>(), nullptr);
    EXPECT_NE(glow->getComponent<ts::Light>(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Game, JetTemplate,
                         ::testing::Values(JetCase{"f16a", "f16a_Dead", true, true, false},
                                           JetCase{"f16a_off", "f16a_Dead_off", false, true, false},
                                           JetCase{"f16a_carrier", "f16a_Dead", false, false,
                                                   true}),
                         ts::test::CaseName());

TEST(JetTemplate, AreWhatAFreshRunOfTheirGeneratorWrites) {
    const std::string command =
        "python3 '" + std::string(TS_SOURCE_ROOT) + "/tools/make_jets.py' --check 2>&1";
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe))
        output += buffer;
    EXPECT_EQ(pclose(pipe), 0) << output;
}

// --- the carrier ---

TEST(CarrierTemplate, AShipWithItsDeckAndATriggerOverThreeParkedJets) {
    GameWorld w;
    ASSERT_NE(w.build({{"template", "carrier"}, {"position", {0, 0, 0}}}), nullptr);
    // Shots hitting the collider named "Destroyer" send their damage to its parent ship.
    const ts::Object* hull = w.scene().find("Carrier/Ship/Destroyer");
    ASSERT_NE(hull, nullptr);
    EXPECT_NE(hull->getComponent<ts::Shape>(), nullptr);
    EXPECT_NE(hull->parent()->getComponent<DamageControl>(), nullptr);
    EXPECT_NE(w.scene().find("Carrier/Ship/Deck"), nullptr);

    const ts::Object* trigger = w.scene().find("Carrier/LaunchTrigger");
    ASSERT_NE(trigger, nullptr);
    const SetFlyFlag* launch = trigger->getComponent<SetFlyFlag>();
    ASSERT_NE(launch, nullptr);
    ASSERT_EQ(launch->jets.size(), 3u);
    std::set<const ts::Object*> distinct;
    for (const auto& entry : launch->jets) {
        const ts::Object* jet = entry.get();
        ASSERT_NE(jet, nullptr);
        distinct.insert(jet);
        const SetFlyF16_Carrier* carrierJet = jet->getComponent<SetFlyF16_Carrier>();
        ASSERT_NE(carrierJet, nullptr);
        EXPECT_TRUE(carrierJet->climbTarget) << jet->path();
        EXPECT_FALSE(jet->getComponent<FlightSystem>()->enabled());
        EXPECT_FALSE(jet->getComponent<AIController>()->enabled());
        // Parked on the deck: above its top, within its length.
        EXPECT_GT(jet->position().y, 11.0f) << jet->path();
        EXPECT_LT(jet->position().y, 13.0f) << jet->path();
    }
    EXPECT_EQ(distinct.size(), 3u);
}

TEST(CarrierTemplate, GunRoundsOnTheHullSinkTheShipAndLeaveItsJets) {
    GameWorld w;
    ASSERT_NE(w.build({{"template", "carrier"}, {"position", {0, 0, 0}}}), nullptr);
    ts::Object* ship = w.scene().find("Carrier/Ship");
    ASSERT_NE(ship, nullptr);
    const ShipDestroyer* health = ship->getComponent<ShipDestroyer>();
    ASSERT_NE(health, nullptr);
    const float full = health->health;
    Steps(w, 1);
    // The player's gun rounds, fired at the hull's side from 30 units off.
    const ts::Quat towardsHull = ts::LookRotation({-1, 0, 0});
    const int rounds = static_cast<int>(full / 10.0f) + 1; // 10 damage each
    for (int i = 0; i < rounds; ++i) {
        w.scene().spawn({"bullet_normal"}, {48, 2, -40 + static_cast<float>(i % 40) * 2},
                        towardsHull);
        Steps(w, 1);
    }
    Steps(w, 5);
    EXPECT_LT(health->health, 0.0f);
    EXPECT_TRUE(health->sinking);
    Steps(w, 600); // 12 s: well below -10
    EXPECT_EQ(w.scene().find("Carrier/Ship"), nullptr);
    EXPECT_NE(w.scene().find("Carrier/LaunchTrigger"), nullptr);
    for (int jet = 1; jet <= 3; ++jet)
        EXPECT_NE(w.scene().find("Carrier/Jet " + std::to_string(jet) + "/f16a_carrier"), nullptr);
}

// --- own fire ---

// The jet flies level at full speed (about 420 units per second, twice as fast as its rounds
// and four times as fast as its rockets) and fires both weapons; it overtakes every shot.
TEST(JetOwnFire, AJetAtFullSpeedIsNeverHitByItsOwnShots) {
    GameWorld w;
    ts::Object* jet = w.build({{"template", "f16a"}, {"position", {0, 500, 0}}});
    ASSERT_NE(jet, nullptr);
    jet->getComponent<AIController>()->setEnabled(false);
    FlightSystem* flight = jet->getComponent<FlightSystem>();
    flight->flying = true;
    flight->extraSpeed = flight->boostSpeed;
    flight->targetPosition = {0, 500, 1.0e6f};
    WeaponController* weapons = jet->getComponent<WeaponController>();
    // Firing for 1.2 s, then 0.2 s more of flight in which it overtakes the last volley.
    for (int frame = 0; frame < 70; ++frame) {
        flight->SpeedUp();
        if (frame < 60)
            weapons->LaunchWeapon(frame % 2);
        Steps(w, 1);
    }
    const float jetSpeed = glm::length(jet->getComponent<ts::Body>()->velocity());
    EXPECT_GT(jetSpeed, 400.0f);
    const int rounds = w.count("bullet_enemy air(Clone)");
    const int rockets = w.count("bullet_rocket enemy(Clone)");
    EXPECT_GE(rounds, 10);
    EXPECT_GE(rockets, 2);
    // Every shot is still in the air behind the jet, and nothing went off on it.
    for (ts::Object* o : w.scene().allObjects()) {
        if (o->name() != "bullet_enemy air(Clone)" && o->name() != "bullet_rocket enemy(Clone)")
            continue;
        EXPECT_LT(o->position().z, jet->position().z);
        EXPECT_LT(glm::length(o->getComponent<ts::Body>()->velocity()), jetSpeed / 1.5f);
    }
    EXPECT_EQ(w.count("hit_spark(Clone)"), 0);
    EXPECT_EQ(w.count("impact(Clone)"), 0);
    EXPECT_EQ(w.count("explosion(Clone)"), 0);
    EXPECT_EQ(jet->getComponent<DamageManager>()->health, 100);
}

} // namespace
