// The projectile's hit: contact handling, the routing table, blasts, the fuse and the 5 s cap.
#include "CaseName.h"
#include "CombatTestKit.h"

#include "combat/Damage.h"
#include "combat/DamageManager.h"
#include "physics/Body.h"

#include <vector>

namespace {

using combat_test::CombatWorld;
using combat_test::kFrame;

// Test-only receiver of "SetDamage": remembers every amount.
class SetDamageProbe : public ts::Component {
public:
    // Each call adds one entry in call order, so a test can check the number of hits by size and
    // their amounts by value.
    std::vector<int> amounts;
    void SetDamage(int amount) { amounts.push_back(amount); }
};

} // namespace

// The entry ties the message name "SetDamage" to the method, so a relay that sends the message
// reaches the probe. The component lists below name the type by the same string.
TS_COMPONENT(SetDamageProbe) {
    t.message("SetDamage", &SetDamageProbe::SetDamage);
}

namespace {

// Small against the pool's 100 so that hits can be told apart: one leaves 93, two leave 86.
constexpr int kHit = 7;

// The Damage component is the sole entry of "components". Later tests change its fields through
// ["components"][0], so it has to stay first. There is no shape or Body here; a test that wants
// contacts from the physics world adds both itself.
ts::Json Projectile(bool explosive, const std::string& tag = "Bullet") {
    return {{"name", "shot"},
            {"tag", tag},
            {"components",
             {{{"type", "Damage"},
               {"damage", kHit},
               {"explosive", explosive},
               {"explosionRadius", 20},
               {"effectTemplate", "test_impact"},
               {"effectLifetime", 1.0}}}}};
}

// The order must match kReceivers in PrintTo, which is indexed by the numeric value.
enum class Receiver { None, Relay, Pool };

// Relay pairs DamageControl with the probe that records what arrives, while Pool is a
// DamageManager that loses health. None gives an empty list, so a hit has nowhere to land.
ts::Json ReceiverComponents(Receiver receiver, bool collider) {
    ts::Json list = ts::Json::array();
    if (receiver == Receiver::Relay) {
        list.push_back({{"type", "DamageControl"}});
        list.push_back({{"type", "SetDamageProbe"}});
    } else if (receiver == Receiver::Pool) {
        // The pool is the first entry, which lets a blast test lower its health through
        // ["components"][0]. The five null effects leave it with nothing of its own to show.
        list.push_back({{"type", "DamageManager"},
                        {"health", 100},
                        {"damageEffects", {nullptr, nullptr, nullptr, nullptr, nullptr}}});
    }
    // The shape goes in after the receivers so that they keep their places at the front of the
    // list.
    if (collider)
        list.push_back({{"type", "SphereShape"}, {"radius", 1.0}});
    return list;
}

// A target whose collider object carries `name`; ships put it under a parent carrying the
// receiver, as the game's ships do.
struct Target {
    ts::Object* body = nullptr;     // the object hit (the ship, or the collider's own object)
    ts::Object* collider = nullptr; // the touched collider's object
};

// With underParent the result is two objects: "Ship" holds the receiver and the Body, and its
// child holds `name` and the optional shape. Otherwise one object carries everything and both
// Target pointers are equal. Without `colliders` the target has no shape, so the test has to hand
// the contact over itself.
Target BuildTarget(CombatWorld& w, const std::string& name, bool underParent, Receiver receiver,
                   bool colliders, const ts::Vec3& at) {
    const ts::Json pos{at.x, at.y, at.z};
    Target t;
    if (underParent) {
        ts::Json shipComponents = ReceiverComponents(receiver, false);
        // With gravity off the target stays at rest until something pushes it, so any speed
        // measured later comes from the blast.
        shipComponents.push_back({{"type", "Body"}, {"useGravity", false}});
        const ts::Json hull{{"name", name},
                            {"components", ReceiverComponents(Receiver::None, colliders)}};
        t.body = w.build({{"name", "Ship"},
                          {"position", pos},
                          {"components", shipComponents},
                          {"children", ts::Json::array({hull})}});
        // The hull is the one child given to the ship, so the front of the list is the touched
        // object.
        t.collider = t.body->children().front();
    } else {
        ts::Json components = ReceiverComponents(receiver, colliders);
        components.push_back({{"type", "Body"}, {"useGravity", false}});
        t.body = w.build({{"name", name}, {"position", pos}, {"components", components}});
        t.collider = t.body;
    }
    return t;
}

// Hits delivered to the target: "SetDamage" amounts on the ship or relay, or health lost.
std::vector<int> HitsOn(const Target& t) {
    // A target without a receiver gives an empty list. The probe reports hit by hit, but a pool
    // can only report the sum: two hits of 7 come back as {14}, which still fails a comparison
    // with {7}. The pool branch assumes a starting health of 100.
    std::vector<int> hits;
    if (auto* probe = t.body->getComponent<SetDamageProbe>())
        hits = probe->amounts;
    if (auto* pool = t.body->getComponent<DamageManager>())
        if (pool->health < 100)
            hits.push_back(100 - pool->health);
    return hits;
}

// `damaged` expects exactly one hit of kHit, for contact and blast alike. `pushed` is read by the
// blast test alone, since a contact hit is not checked for a push.
struct RouteCase {
    const char* colliderName;
    bool underParent;
    Receiver receiver;
    bool damaged;
    bool pushed; // blasts push ships and other objects, never aircraft
};
// Gives texts such as "Destroyer child Relay" and "f16a Pool". The word "child" is all that
// separates the two Destroyer rows with a relay, so dropping it would make them look the same.
void PrintTo(const RouteCase& c, std::ostream* os) {
    static const char* const kReceivers[] = {"None", "Relay", "Pool"};
    *os << c.colliderName << (c.underParent ? " child " : " ")
        << kReceivers[static_cast<int>(c.receiver)];
}

// Each row of the routing table, with and without the receiving component, and receivers the
// row does not use.
const RouteCase kRoutes[] = {
    {"Destroyer", true, Receiver::Relay, true, true},
    {"Destroyer", true, Receiver::None, false, true},
    {"Destroyer", false, Receiver::Relay, false, false}, // no parent: the hit is lost
    {"PatrolBoat", true, Receiver::Relay, true, true},
    {"PatrolBoat", true, Receiver::None, false, true},
    {"f16a", false, Receiver::Pool, true, false},
    {"f16a", false, Receiver::None, false, false},
    {"f16a", false, Receiver::Relay, false, false}, // aircraft rows ignore relays
    {"HelicopterEnemy", false, Receiver::Pool, true, false},
    {"Drone", false, Receiver::Pool, true, false},
    {"f16a_off", false, Receiver::Pool, true, false},
    {"f16a_carrier", false, Receiver::Pool, true, false},
    {"f16a_carrier", false, Receiver::None, false, false},
    {"Truck", false, Receiver::Relay, true, true},
    {"Truck", false, Receiver::None, false, true},
    {"Truck", false, Receiver::Pool, false, true}, // other names ignore health pools
};

// The plain TESTs named DamageRouting do not use this class: GoogleTest puts them in a suite of
// that name, and the parameterized ones in "Rows/DamageRouting".
class DamageRouting : public ::testing::TestWithParam<RouteCase> {};

// The target is built without a shape and the contact is filled in by hand, so the single call
// below is the one source of damage.
TEST_P(DamageRouting, ContactDamageFollowsTheTable) {
    const RouteCase& c = GetParam();
    CombatWorld w;
    ts::Object* shot = w.build(Projectile(false));
    const Target target =
        BuildTarget(w, c.colliderName, c.underParent, c.receiver, false, {0, 0, 5});
    w.frames(1);
    ts::Contact contact;
    contact.collider = target.collider;
    contact.object = target.body;
    shot->getComponent<Damage>()->onCollisionEnter(contact);
    // The damage is compared before another frame runs, so it has to be delivered inside the call.
    // The removal of the shot and its impact copy are looked at one frame later.
    EXPECT_EQ(HitsOn(target), c.damaged ? std::vector<int>{kHit} : std::vector<int>{});
    w.frames(1);
    EXPECT_EQ(w.count("shot"), 0) << "the shot goes off whatever it hit";
    EXPECT_EQ(w.count("test_impact(Clone)"), 1);
}

// ExplosionDamage is called directly, so no contact takes part and the shot itself does not have
// to go off. The target needs its sphere here: at distance 5 it lies well inside the radius of 20.
TEST_P(DamageRouting, BlastDamageAndPushFollowTheTable) {
    const RouteCase& c = GetParam();
    CombatWorld w;
    ts::Object* shot = w.build(Projectile(true));
    const Target target =
        BuildTarget(w, c.colliderName, c.underParent, c.receiver, true, {0, 0, 5});
    w.frames(1);
    shot->getComponent<Damage>()->ExplosionDamage();
    EXPECT_EQ(HitsOn(target), c.damaged ? std::vector<int>{kHit} : std::vector<int>{});
    // The hit counts at once, but the push is read from the body's velocity after another frame.
    w.frames(1);
    const ts::Body* body = target.body->getComponent<ts::Body>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(glm::length(body->velocity()) > 0.0f, c.pushed);
}

INSTANTIATE_TEST_SUITE_P(Rows, DamageRouting, ::testing::ValuesIn(kRoutes), ts::test::CaseName());

TEST(DamageRouting, ShipColliderWithoutParentIsLoggedAndLost) {
    CombatWorld w;
    ts::Object* shot = w.build(Projectile(false));
    // The relay sits on the boat itself, yet the hit must not reach it: for a ship's name the
    // receiver is looked for on the parent, and there is none.
    const Target target = BuildTarget(w, "PatrolBoat", false, Receiver::Relay, false, {0, 0, 5});
    w.frames(1);
    ts::Contact contact;
    contact.collider = target.collider;
    contact.object = target.body;
    shot->getComponent<Damage>()->onCollisionEnter(contact);
    EXPECT_TRUE(HitsOn(target).empty());
    EXPECT_TRUE(ts::Log::Contains(ts::LogLevel::Error, "has no parent ship"));
}

// The route comes from the touched collider's name, the receiver from the body's object: a
// jet or truck whose collider sits on a child object is still hit.
TEST(DamageRouting, ColliderOnAChildRoutesByItsNameToTheBodysReceiver) {
    // The body's object is called "Vehicle". Routing by that name would treat the f16a case like
    // any other object and ignore its pool. Looking for the receiver on the touched child would
    // fail too, as the child has no components.
    for (const auto& [colliderName, receiver] :
         {std::pair{"f16a", Receiver::Pool}, std::pair{"Truck", Receiver::Relay}}) {
        SCOPED_TRACE(colliderName);
        CombatWorld w;
        ts::Object* shot = w.build(Projectile(false));
        ts::Json components = ReceiverComponents(receiver, false);
        components.push_back({{"type", "Body"}, {"useGravity", false}});
        Target target;
        target.body = w.build({{"name", "Vehicle"},
                               {"position", {0, 0, 5}},
                               {"components", components},
                               {"children", ts::Json::array({{{"name", colliderName}}})}});
        target.collider = target.body->children().front();
        w.frames(1);
        ts::Contact contact;
        contact.collider = target.collider;
        contact.object = target.body;
        shot->getComponent<Damage>()->onCollisionEnter(contact);
        EXPECT_EQ(HitsOn(target), std::vector<int>{kHit});
    }
}

// --- contact handling, in its order ---

struct ContactCase {
    // The name is what PrintTo shows, so each row needs its own.
    const char* name;
    const char* otherTag;
    // An explosive shot leaves the damage to its blast, so a row with this set expects no contact
    // damage even on a truck.
    bool explosive;
    bool detonateOnContact;
    // Adds a waterEffectTemplate to the shot. Without one, touching water still removes the shot
    // but shows neither a splash nor an impact.
    bool withSplash;
    // Means that the shot's object is gone one frame after the touch.
    bool wentOff;
    bool contactDamage;
    int impacts;
    int splashes;
};
void PrintTo(const ContactCase& c, std::ostream* os) {
    *os << c.name;
}

// The rows pair up to show which check wins. The shot's tag is "Bullet", so a "Bullet" surface
// counts as its own kind and leaves it alone. Water replaces the impact by a splash, but with
// detonateOnContact off even water does nothing: the last row keeps its shot and shows no splash.
const ContactCase kContacts[] = {
    {"TruckTakesContactDamage", "Untagged", false, true, false, true, true, 1, 0},
    {"ExplosiveDealsNoContactDamage", "Untagged", true, true, false, true, false, 1, 0},
    {"PlayerOnlySeesTheImpact", "Player", false, true, false, true, false, 1, 0},
    {"ExplosiveOnPlayerOnlySeesTheImpact", "Player", true, true, false, true, false, 1, 0},
    {"OwnTagIsIgnored", "Bullet", false, true, false, false, false, 0, 0},
    {"ParticleIsIgnored", "Particle", false, true, false, false, false, 0, 0},
    {"NoDetonationOnContact", "Untagged", false, false, false, false, false, 0, 0},
    {"WaterSplashes", "water", false, true, true, true, false, 0, 1},
    {"WaterWithoutSplashTemplate", "water", false, true, false, true, false, 0, 0},
    {"WaterBeforeDetonationSwitch", "water", false, false, true, false, false, 0, 0},
};

class DamageContact : public ::testing::TestWithParam<ContactCase> {};

TEST_P(DamageContact, HandlesTheTouchInOrder) {
    const ContactCase& c = GetParam();
    CombatWorld w;
    ts::Json shotJson = Projectile(c.explosive);
    // Both settings go into entry 0, the Damage component that Projectile puts there.
    shotJson["components"][0]["detonateOnContact"] = c.detonateOnContact;
    if (c.withSplash)
        shotJson["components"][0]["waterEffectTemplate"] = "test_splash";
    ts::Object* shot = w.build(shotJson);
    // The name and the relay stay the same in every row, a pair that takes damage in the routing
    // table. Differences therefore come from the tag and the shot's settings. With no shape on the
    // truck, an explosive shot's blast finds nothing to hit and cannot blur the contact count.
    ts::Object* other = w.build({{"name", "Truck"},
                                 {"tag", c.otherTag},
                                 {"components", ReceiverComponents(Receiver::Relay, false)}});
    w.frames(1);
    ts::Contact contact;
    contact.collider = other;
    contact.object = other;
    shot->getComponent<Damage>()->onCollisionEnter(contact);
    w.frames(1);
    EXPECT_EQ(w.count("shot"), c.wentOff ? 0 : 1);
    EXPECT_EQ(other->getComponent<SetDamageProbe>()->amounts.size(), c.contactDamage ? 1u : 0u);
    EXPECT_EQ(w.count("test_impact(Clone)"), c.impacts);
    EXPECT_EQ(w.count("test_splash(Clone)"), c.splashes);
}

INSTANTIATE_TEST_SUITE_P(Cases, DamageContact, ::testing::ValuesIn(kContacts),
                         ts::test::CaseName());

// Both contacts and the call to Active happen within one frame, before the shot's object is gone.
// One hit and one impact are expected, so having gone off must be remembered by the component and
// not left to the removal.
TEST(DamageContact, GoesOffOnlyOnce) {
    CombatWorld w;
    ts::Object* shot = w.build(Projectile(false));
    ts::Object* truck =
        w.build({{"name", "Truck"}, {"components", ReceiverComponents(Receiver::Relay, false)}});
    w.frames(1);
    ts::Contact contact;
    contact.collider = truck;
    contact.object = truck;
    Damage* damage = shot->getComponent<Damage>();
    damage->onCollisionEnter(contact);
    damage->onCollisionEnter(contact);
    damage->Active();
    w.frames(1);
    EXPECT_EQ(truck->getComponent<SetDamageProbe>()->amounts.size(), 1u);
    EXPECT_EQ(w.count("test_impact(Clone)"), 1);
}

TEST(DamageEffect, ImpactCopyLivesEffectLifetime) {
    CombatWorld w;
    ts::Object* shot = w.build(Projectile(false));
    w.frames(1);
    shot->getComponent<Damage>()->ActiveE();
    w.frames(50); // 0.85 s of the 1 s lifetime
    EXPECT_EQ(w.count("test_impact(Clone)"), 1);
    // Together with the 50 frames before, this is 62 frames after the copy was made, or 1.03 s at
    // 60 frames per second, just past its lifetime.
    w.frames(12);
    EXPECT_EQ(w.count("test_impact(Clone)"), 0);
}

// --- blasts ---

ts::Json ShapedTarget(const std::string& name, const ts::Json& at, const ts::Json& components) {
    // The shape and Body are appended to a copy, so the receiver stays at index 0 and the caller's
    // list is unchanged.
    ts::Json list = components;
    list.push_back({{"type", "SphereShape"}, {"radius", 1.0}});
    list.push_back({{"type", "Body"}, {"useGravity", false}});
    return {{"name", name}, {"position", at}, {"components", list}};
}

// The blast radius is 20 with the shot at the origin. The jet at 2 and the truck at 15 lie inside,
// while the second truck's sphere spans 39 to 41 and lies outside.
TEST(DamageBlast, ExplosiveMissileOnJetAndTruck) {
    CombatWorld w;
    ts::Object* shot = w.build(Projectile(true, "missile"));
    ts::Object* jet =
        w.build(ShapedTarget("f16a", {0, 0, 2}, ReceiverComponents(Receiver::Pool, false)));
    ts::Object* truck =
        w.build(ShapedTarget("Truck", {0, 0, 15}, ReceiverComponents(Receiver::Relay, false)));
    ts::Object* far =
        w.build(ShapedTarget("Truck", {0, 0, 40}, ReceiverComponents(Receiver::Relay, false)));
    w.frames(1);
    ts::Contact contact;
    contact.collider = jet;
    contact.object = jet;
    shot->getComponent<Damage>()->onCollisionEnter(contact);
    // A contact hit on top of the blast would leave 86 instead of 93.
    EXPECT_EQ(jet->getComponent<DamageManager>()->health, 100 - kHit)
        << "one blast hit, no contact hit";
    EXPECT_EQ(truck->getComponent<SetDamageProbe>()->amounts, std::vector<int>{kHit});
    EXPECT_TRUE(far->getComponent<SetDamageProbe>()->amounts.empty());
}

// Damage is counted per collider, not per object: two shapes on one jet take 7 twice, so the
// health runs 5, -2, -9 without stopping at zero.
TEST(DamageBlast, OneHitPerColliderInTheSphere) {
    CombatWorld w;
    ts::Object* shot = w.build(Projectile(true, "missile"));
    ts::Json jet = ShapedTarget("f16a", {0, 0, 2}, ReceiverComponents(Receiver::Pool, false));
    // Entry 0 is the DamageManager, because ShapedTarget adds its own components behind the given
    // ones.
    jet["components"][0]["health"] = 5;
    jet["components"][0]["wreckTemplate"] = "test_wreck";
    // The centre is relative to the object at z 2, so this second sphere sits at z 4, still deep
    // inside the blast.
    jet["components"].push_back({{"type", "SphereShape"}, {"radius", 1.0}, {"center", {0, 0, 2}}});
    ts::Object* plane = w.build(jet);
    w.frames(1);
    shot->getComponent<Damage>()->ExplosionDamage();
    // Killed by its first collider, the jet is still hit through its second.
    EXPECT_EQ(plane->getComponent<DamageManager>()->health, 5 - 2 * kHit);
    w.frames(1);
    // Both hits leave the health below zero and each spawns a wreck, while the jet itself is gone
    // after one frame.
    EXPECT_EQ(w.count("test_wreck(Clone)"), 2);
    EXPECT_EQ(w.count("f16a"), 0);
}

// The three ways to go off with an explosive projectile: Active and WaterActive blast,
// ActiveE only shows its effect.
struct GoOffCase {
    const char* name;
    // The test calls this pointer to member with ->* on the shot's component, so each way must
    // keep its signature without arguments.
    void (Damage::*goOff)();
    bool blasts;
    const char* effect;
};

// ctest shows the case by its name.
void PrintTo(const GoOffCase& c, std::ostream* os) {
    *os << c.name;
}

class DamageGoOff : public ::testing::TestWithParam<GoOffCase> {};

// The truck stands 10 away, inside the radius of 20, and no contact is made. Any amount at its
// probe can therefore only come from the blast.
TEST_P(DamageGoOff, ExplosiveBlastsOnlyWhereTheWayAsks) {
    const GoOffCase& c = GetParam();
    CombatWorld w;
    ts::Json shotJson = Projectile(true, "missile");
    shotJson["components"][0]["waterEffectTemplate"] = "test_splash";
    ts::Object* shot = w.build(shotJson);
    ts::Object* truck =
        w.build(ShapedTarget("Truck", {0, 0, 10}, ReceiverComponents(Receiver::Relay, false)));
    w.frames(1);
    (shot->getComponent<Damage>()->*c.goOff)();
    w.frames(1);
    EXPECT_EQ(truck->getComponent<SetDamageProbe>()->amounts,
              c.blasts ? std::vector<int>{kHit} : std::vector<int>{});
    EXPECT_EQ(w.count(std::string(c.effect) + "(Clone)"), 1);
    EXPECT_EQ(w.count("shot"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, DamageGoOff,
    ::testing::Values(GoOffCase{"Active", &Damage::Active, true, "test_impact"},
                      GoOffCase{"ActiveE", &Damage::ActiveE, false, "test_impact"},
                      GoOffCase{"WaterActive", &Damage::WaterActive, true, "test_splash"}),
    ts::test::CaseName());

// Through the physics world: a shot that starts inside its shooter never touches it, and the
// same shot without an owner goes off on it at once.
TEST(DamageContact, ShooterAndItsShotIgnoreEachOther) {
    // The second pass is the control: it shows that this placement does produce a contact, so the
    // silence of the owned shot is due to its owner.
    for (const bool owned : {true, false}) {
        SCOPED_TRACE(owned ? "owned" : "no owner");
        CombatWorld w;
        ts::Json truck =
            ShapedTarget("Truck", {0, 0, 0}, ReceiverComponents(Receiver::Relay, false));
        // ShapedTarget gives radius 1. At 3 the shooter's sphere fully encloses the shot, which
        // spans z 0.5 to 1.5.
        for (ts::Json& c : truck["components"])
            if (c["type"] == "SphereShape")
                c["radius"] = 3.0;
        ts::Object* shooter = w.build(truck);
        ts::Json shotJson = Projectile(false);
        if (owned)
            shotJson["components"][0]["owner"] = "Truck";
        shotJson["position"] = {0, 0, 1};
        shotJson["components"].push_back({{"type", "SphereShape"}, {"radius", 0.5}});
        // Here the contact comes from the physics world, so the shot needs its own Body and shape,
        // unlike in the tests that call onCollisionEnter.
        shotJson["components"].push_back({{"type", "Body"}, {"mass", 0.1}, {"useGravity", false}});
        w.build(shotJson);
        w.frames(10);
        EXPECT_EQ(w.count("shot"), owned ? 1 : 0);
        EXPECT_EQ(shooter->getComponent<SetDamageProbe>()->amounts.size(), owned ? 0u : 1u);
    }
}

// --- fuse and cap ---

TEST(DamageFuse, RandomFuseGoesOffBetweenHalfAndFull) {
    CombatWorld w(7);
    std::vector<Damage*> shots;
    for (int i = 0; i < 20; ++i) {
        ts::Json json = Projectile(true);
        json["components"][0]["fuseTime"] = 2.0;
        json["components"][0]["randomFuse"] = true;
        // The earliest shot may go off near 1 s and the effects are counted at 2.05 s. With
        // Projectile's lifetime of 1 s the first copies could already be gone by then.
        json["components"][0]["effectLifetime"] = 5.0;
        shots.push_back(w.build(json)->getComponent<Damage>());
    }
    w.frames(1);
    // Each starts at the opposite end of the range so that the draws pull them into place. If all
    // fuses were equal, both would end on the same value and the comparison below would fail.
    float lowest = 2.0f, highest = 1.0f;
    for (const Damage* d : shots) {
        EXPECT_GE(d->fuseTime, 1.0f);
        EXPECT_LE(d->fuseTime, 2.0f);
        lowest = std::min(lowest, d->fuseTime);
        highest = std::max(highest, d->fuseTime);
    }
    EXPECT_LT(lowest, highest) << "each shot draws its own fuse";
    // With the first frame this makes 58 frames, still short of 1 s, the shortest fuse possible.
    // The next 65 bring it to 123, past the longest of 2 s.
    w.frames(57); // 0.97 s
    EXPECT_EQ(w.count("shot"), 20);
    w.frames(65); // 2.05 s
    EXPECT_EQ(w.count("shot"), 0);
    EXPECT_EQ(w.count("test_impact(Clone)"), 20);
}

TEST(DamageFuse, FuseTimeKeepsItsValueWithoutRandomFuse) {
    CombatWorld w;
    ts::Json json = Projectile(false);
    json["components"][0]["fuseTime"] = 0.5;
    ts::Object* shot = w.build(json);
    w.frames(1);
    EXPECT_FLOAT_EQ(shot->getComponent<Damage>()->fuseTime, 0.5f);
    w.frames(28); // 0.48 s
    EXPECT_EQ(w.count("shot"), 1);
    // Frame 31 is at 0.52 s, just after the fuse of 0.5 s.
    w.frames(2);
    EXPECT_EQ(w.count("shot"), 0);
}

TEST(DamageCap, ShotIsGoneFiveSecondsAfterItsFirstFrame) {
    CombatWorld w;
    ts::Json json = Projectile(false);
    // The mover's lifetime of 10 lies far beyond the five seconds, so the removal seen here is due
    // to the cap.
    json["components"].push_back({{"type", "MoverBullet"}, {"lifetime", 10}});
    w.build(json);
    // 299 frames are 4.98 s and three more make 5.03 s, which brackets the cap closely.
    w.frames(299);
    EXPECT_EQ(w.count("shot"), 1);
    w.frames(3);
    EXPECT_EQ(w.count("shot"), 0);
    EXPECT_EQ(w.count("test_impact(Clone)"), 0) << "the cap removes without an effect";
}

} // namespace
