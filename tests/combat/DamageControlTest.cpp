// The relay of ground targets: "SetDamage" to every receiver of its own object.
#include "CombatTestKit.h"

#include "combat/DamageControl.h"

namespace {

using combat_test::CombatWorld;

class RelayProbe : public ts::Component {
public:
    int total = 0;
    // Adding instead of storing makes a double delivery show up as 24 instead of 12.
    void SetDamage(int amount) { total += amount; }
};

} // namespace

// Registration lets the scene data name the type and ties the message to the method.
TS_COMPONENT(RelayProbe) {
    t.message("SetDamage", &RelayProbe::SetDamage);
}

namespace {

TEST(DamageControlRelay, EveryReceiverGetsTheAmountEvenWhenDisabled) {
    CombatWorld w;
    ts::Object* truck = w.build({{"name", "Truck"},
                                 {"components",
                                  {{{"type", "DamageControl"}, {"enabled", false}},
                                   {{"type", "RelayProbe"}},
                                   {{"type", "RelayProbe"}}}}});
    w.frames(1);
    truck->getComponent<DamageControl>()->ApplyDamage(12);
    // Walks the whole list because getComponent returns a single component, and both probes must
    // be checked.
    for (const auto& c : truck->components())
        if (auto* probe = dynamic_cast<RelayProbe*>(c.get())) {
            EXPECT_EQ(probe->total, 12);
        }
}

TEST(DamageControlRelay, NoReceiverIsLogged) {
    CombatWorld w;
    ts::Object* rock = w.build({{"name", "Rock"}, {"components", {{{"type", "DamageControl"}}}}});
    w.frames(1);
    rock->getComponent<DamageControl>()->ApplyDamage(3);
    EXPECT_TRUE(ts::Log::Contains(ts::LogLevel::Error, "SetDamage"));
}

} // namespace
