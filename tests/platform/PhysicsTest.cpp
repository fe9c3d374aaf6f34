// The physics world through a real engine: contacts, triggers, ignored pairs, sweeps of fast
// bodies, compound bodies, destruction during events, and the queries.
#include "CaseName.h"
#include "PhysicsTestKit.h"

#include "engine/TypeRegistry.h"
#include "physics/TerrainShape.h"

#include <functional>

namespace ts::physics_test {

// Notes every contact and trigger event its object receives, and runs a test's reaction.
class PhysicsRecorder : public Component {
public:
    // Keeps names and values instead of pointers, so a note can still be read after a handler has
    // destroyed the objects it speaks of.
    struct Seen {
        // "contact", "enter" or "exit", the words count() is asked for.
        std::string kind;
        std::string collider, object, ownCollider;
        std::vector<ContactPoint> points;
        Vec3 relativeVelocity{0.0f};
    };
    std::vector<Seen> seen;
    // Runs after each event of any kind has been noted; left empty, the recorder just notes.
    std::function<void(PhysicsRecorder&, const Contact&)> react;

    void onCollisionEnter(const Contact& c) override { note("contact", c); }
    void onTriggerEnter(const Contact& c) override { note("enter", c); }
    void onTriggerExit(const Contact& c) override { note("exit", c); }

    size_t count(const std::string& kind) const {
        return std::count_if(seen.begin(), seen.end(),
                             [&](const Seen& s) { return s.kind == kind; });
    }

private:
    // The note is taken before the reaction runs, because the reaction may destroy the very
    // objects the contact refers to.
    void note(const std::string& kind, const Contact& c) {
        seen.push_back({kind, c.collider->name(), c.object->name(), c.ownCollider->name(), c.points,
                        c.relativeVelocity});
        // Calling an empty std::function throws, and most recorders have no reaction.
        if (react)
            react(*this, c);
    }
};

TS_COMPONENT(PhysicsRecorder) {}

namespace {

Json Recorder() {
    return {{"type", "PhysicsRecorder"}};
}

// The shape is always component 0, the recorder comes next and a test's extras last; the trigger
// tests rely on this when they set isTrigger on components[0]. The size is the full edge length,
// so a floor 1 high at y = 0 has its top at 0.5.
Json Box(const std::string& name, Vec3 position, Vec3 size, Json extra = Json::array()) {
    Json components =
        Json::array({{{"type", "BoxShape"}, {"size", {size.x, size.y, size.z}}}, Recorder()});
    for (const Json& c : extra)
        components.push_back(c);
    return {{"name", name},
            {"position", {position.x, position.y, position.z}},
            {"components", components}};
}

Json BodyJson(float mass = 1.0f, bool gravity = true, bool continuous = false) {
    return {{"type", "Body"}, {"mass", mass}, {"useGravity", gravity}, {"continuous", continuous}};
}

// Keeps the same component order as Box, so a sphere's shape can be made a trigger through
// components[0] too.
Json Sphere(const std::string& name, Vec3 position, float radius, Json extra = Json::array()) {
    Json components = Json::array({{{"type", "SphereShape"}, {"radius", radius}}, Recorder()});
    for (const Json& c : extra)
        components.push_back(c);
    return {{"name", name},
            {"position", {position.x, position.y, position.z}},
            {"components", components}};
}

// The object must carry a recorder, as the result is dereferenced unchecked. Box and Sphere add
// one by themselves; objects described by hand need Recorder() among their components.
PhysicsRecorder& RecorderOf(Object* o) {
    return *o->getComponent<PhysicsRecorder>();
}

} // namespace

// --- contacts ---

TEST_F(PhysicsWorldTest, BodyFallingOntoTerrainStopsOnItWithOneContact) {
    // Heights of 0, 0.05 and 0.1 alternate along the diagonals, so the crate lands on slightly
    // uneven ground and may touch it at several points, yet one contact event is expected. The 25
    // values fill the 5 by 5 grid named by the resolution.
    Json heights = Json::array();
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c)
            heights.push_back(0.05f * ((r + c) % 3));
    Object* ground = build({{"name", "Ground"},
                            {"components",
                             {{{"type", "TerrainShape"},
                               {"heights", heights},
                               {"resolution", 5},
                               {"size", {40, 10, 40}}},
                              Recorder()}}});
    Object* crate = build(Box("Crate", {3, 8, -2}, Vec3(1.0f), {BodyJson()}));
    steps(200);

    const float surface = ground->getComponent<TerrainShape>()->heightAt(3.0f, -2.0f);
    // The crate's centre rests half its edge above the surface; the tolerance leaves room for it
    // lying tilted on the bumps.
    EXPECT_NEAR(crate->position().y, surface + 0.5f, 0.15f);
    EXPECT_LT(glm::length(crate->getComponent<ts::Body>()->velocity()), 0.05f);
    const PhysicsRecorder& mine = RecorderOf(crate);
    ASSERT_EQ(mine.count("contact"), 1u);
    EXPECT_EQ(mine.seen[0].collider, "Ground");
    EXPECT_EQ(mine.seen[0].object, "Ground"); // a static shape is its own object
    EXPECT_EQ(mine.seen[0].ownCollider, "Crate");
    ASSERT_FALSE(mine.seen[0].points.empty());
    EXPECT_GT(mine.seen[0].points[0].normal.y, 0.7f); // from the ground towards the crate
    EXPECT_GT(mine.seen[0].relativeVelocity.y, 5.0f); // the ground rises at the falling crate
    const PhysicsRecorder& theirs = RecorderOf(ground);
    ASSERT_EQ(theirs.count("contact"), 1u);
    EXPECT_EQ(theirs.seen[0].collider, "Crate");
    // Each side gets the normal pointing towards itself, so the ground sees the crate's normal
    // reversed.
    EXPECT_LT(theirs.seen[0].points[0].normal.y, -0.7f);
}

TEST_F(PhysicsWorldTest, IgnoredShapesPassThroughEachOther) {
    for (const bool ignored : {false, true}) {
        SCOPED_TRACE(ignored ? "ignored" : "touching");
        Object* floor = build(Box("Floor", {0, 0, 0}, {10, 1, 10}));
        Object* ball = build(Sphere("Ball", {0, 3, 0}, 0.5f, {BodyJson()}));
        if (ignored)
            physics().ignore(*floor->getComponent<Shape>(), *ball->getComponent<Shape>());
        steps(100);
        // Left unhindered, 100 steps (2 s) take the ball far below the floor; otherwise it rests
        // on top at y = 1.
        EXPECT_EQ(ball->position().y < 0.0f, ignored);
        EXPECT_EQ(RecorderOf(ball).count("contact"), ignored ? 0u : 1u);
        EXPECT_EQ(RecorderOf(floor).count("contact"), ignored ? 0u : 1u);
        // Both passes build in the same place, so the first pair has to be gone before the second
        // is dropped.
        scene().destroyImmediate(floor);
        scene().destroyImmediate(ball);
    }
}

// Enemies' shots pass through enemies, also when the enemy is a compound body and when the
// shot is fast enough to be swept, and wreck pieces pass through one another; other layers
// meet as ever.
struct LayerCase {
    const char* name;
    const char* shotLayer;
    const char* targetLayer;
    // Every compound case also has a speed, since the truck is placed at the height and distance a
    // flying shot needs.
    bool compound; // the target's shape sits on a child of a kinematic body
    float speed;   // units per second towards the target (0: falls onto it)
    bool touches;
};

void PrintTo(const LayerCase& c, std::ostream* os) {
    *os << c.name;
}

// Each pair that passes through is set against cases where one of its layers meets a different
// one, so that a layer switched off altogether would also fail.
const LayerCase kLayerCases[] = {
    {"EnemyShotPassesThroughAnEnemy", "EnemyShot", "Enemy", false, 0, false},
    {"FastEnemyShotPassesThroughAnEnemy", "EnemyShot", "Enemy", false, 500, false},
    {"EnemyShotPassesThroughAnEnemysPart", "EnemyShot", "Enemy", true, 500, false},
    {"EnemyShotHitsThePlayer", "EnemyShot", "Player", false, 500, true},
    {"EnemyShotHitsTheGround", "EnemyShot", "Default", false, 0, true},
    {"PlayersShotHitsAnEnemy", "Default", "Enemy", false, 500, true},
    {"PlayersShotHitsAnEnemysPart", "Default", "Enemy", true, 500, true},
    {"DebrisFallsThroughDebris", "Debris", "Debris", false, 0, false},
    {"DebrisLandsOnTheGround", "Debris", "Default", false, 0, true},
    {"ShotHitsDebris", "Default", "Debris", false, 500, true},
};

class PhysicsLayers : public PhysicsWorldTest, public ::testing::WithParamInterface<LayerCase> {};

TEST_P(PhysicsLayers, MeetOrPassByTheLayerTable) {
    const LayerCase& c = GetParam();
    // The speed picks the layout. At 0 the target is a wide floor and the shot drops from y = 3.
    // Otherwise the target is an upright plate spanning z 4.8 to 5.3, and the shot starts at the
    // origin and would cover 10 units in a 0.02 s step, from one side of the plate to the other.
    const bool falls = c.speed == 0.0f;
    Json target =
        Box("Target", {0, 0, falls ? 0.0f : 5.05f}, falls ? Vec3(10, 1, 10) : Vec3(4, 4, 0.5f));
    target["layer"] = c.targetLayer;
    // The target becomes a child at the truck's centre and the truck takes over its place in the
    // world. The cab gives the body a second shape; it begins at y = 2.5, well above the shot's
    // path at y = 0.
    if (c.compound) {
        target["name"] = "Part";
        target["position"] = {0, 0, 0};
        target = {{"name", "Truck"},
                  {"layer", c.targetLayer},
                  {"position", {0, 0, 5.05f}},
                  {"components", {{{"type", "Body"}, {"isKinematic", true}}, Recorder()}},
                  {"children", {target, Box("Cab", {0, 3, 0}, Vec3(1.0f))}}};
        // The cab is described apart from the target and needs its own layer entry.
        target["children"][1]["layer"] = c.targetLayer;
    }
    Object* targetObject = build(target);
    // A dropped shot has gravity and is not continuous; a fired one flies level and is continuous.
    Json shot = Sphere("Shot", {0, falls ? 3.0f : 0.0f, 0}, 0.2f, {BodyJson(0.1f, falls, !falls)});
    shot["layer"] = c.shotLayer;
    Object* shotObject = build(shot);
    shotObject->getComponent<ts::Body>()->setVelocity({0, 0, c.speed});
    steps(falls ? 100 : 5);
    EXPECT_EQ(RecorderOf(shotObject).count("contact"), c.touches ? 1u : 0u);
    // In the compound cases this is the truck's recorder and not the part's, so the event must
    // also reach the object that owns the body.
    EXPECT_EQ(RecorderOf(targetObject).count("contact"), c.touches ? 1u : 0u);
    // What the table says has to agree with what the simulation just did.
    EXPECT_EQ(physics().layersCollide(LayerFromName(c.shotLayer), LayerFromName(c.targetLayer)),
              c.touches);
}

INSTANTIATE_TEST_SUITE_P(Layers, PhysicsLayers, ::testing::ValuesIn(kLayerCases),
                         ts::test::CaseName());

TEST_F(PhysicsWorldTest, LayerPairsCanBeSwitchedOffAndOn) {
    const int a = LayerFromName("Player"), b = LayerFromName("Terrain");
    EXPECT_TRUE(physics().layersCollide(a, b));
    // Written as (b, a) and read as (a, b), then the other way round: a pair has one setting,
    // whichever layer is named first.
    physics().setLayersCollide(b, a, false);
    EXPECT_FALSE(physics().layersCollide(a, b));
    physics().setLayersCollide(a, b, true);
    EXPECT_TRUE(physics().layersCollide(b, a));
}

TEST_F(PhysicsWorldTest, FastSphereCrossingThinBoxWithinOneStepTouchesIt) {
    // 10 units per step against a target 0.1 thick: Bullet's discrete step alone misses it.
    for (const bool continuous : {true, false}) {
        // In the second pass the body is not marked continuous. It must be caught all the same,
        // because its 10 units of travel per step are a hundred times its diameter.
        SCOPED_TRACE(continuous ? "continuous" : "small and fast");
        // Centred at 5.05 and 0.1 thick, the target has its near face at exactly z = 5, the limit
        // checked for the shot below.
        Object* target = build(Box("Target", {0, 0, 5.05f}, {4, 4, 0.1f}));
        Object* shot = build(Sphere("Shot", {0, 0, 0}, 0.05f, {BodyJson(0.1f, false, continuous)}));
        shot->getComponent<ts::Body>()->setVelocity({0, 0, 500});
        steps(3);
        ASSERT_EQ(RecorderOf(shot).count("contact"), 1u);
        EXPECT_EQ(RecorderOf(shot).seen[0].collider, "Target");
        EXPECT_LT(RecorderOf(shot).seen[0].points[0].normal.z, -0.9f);
        // Taken as the other side's velocity minus the shot's own, 0 - 500, and from before the
        // impact, although the shot has been stopped by then.
        EXPECT_NEAR(RecorderOf(shot).seen[0].relativeVelocity.z, -500.0f, 1.0f);
        EXPECT_EQ(RecorderOf(target).count("contact"), 1u);
        EXPECT_LT(shot->position().z, 5.0f); // stopped at the surface, not past it
        scene().destroyImmediate(target);
        scene().destroyImmediate(shot);
    }
}

TEST_F(PhysicsWorldTest, SlowContinuousShotStopsAtTheSurfaceItMeets) {
    // 0.42 units a step, less than half its size: only its being continuous has it swept, and the
    // sweep stops it at the wall's face (z 4.5) where a discrete step lets it sink in first.
    build(Box("Wall", {0, 0, 5}, {4, 4, 1}));
    Object* shot = build(Sphere("Shot", {0, 0, 0}, 0.5f, {BodyJson(0.1f, false, true)}));
    shot->getComponent<ts::Body>()->setVelocity({0, 0, 21});
    float deepest = 0.0f;
    // Looked at after each step, because a shot that sank in could be pushed out again and its
    // final position would not show it. At 0.42 a step it arrives in the tenth of the 20 steps.
    for (int i = 0; i < 20; ++i) {
        steps(1);
        deepest = std::max(deepest, shot->position().z);
    }
    ASSERT_EQ(RecorderOf(shot).count("contact"), 1u);
    // The wall's face at 4.5 less the radius of 0.5 is the furthest the centre may get.
    EXPECT_LE(deepest, 4.0f);
}

TEST_F(PhysicsWorldTest, ShotPushedFromRestThroughThinBoxWithinOneStepTouchesIt) {
    // At rest when the step begins, so only the force carries it 8 units past the target:
    // the broadphase saw no travel, the sweep must still look.
    Object* target = build(Box("Target", {0, 0, 5.05f}, {4, 4, 0.1f}));
    Object* shot = build(Sphere("Shot", {0, 0, 0}, 0.05f, {BodyJson(0.1f, false)}));
    // An acceleration of 20000 over one step of 0.02 s gives 400 units per second, and that speed
    // over the same step gives the 8 units.
    shot->getComponent<ts::Body>()->addForce({0, 0, 20000}, ForceMode::Acceleration);
    steps(1);
    ASSERT_EQ(RecorderOf(shot).count("contact"), 1u);
    EXPECT_EQ(RecorderOf(shot).seen[0].collider, "Target");
    EXPECT_LT(shot->position().z, 5.0f);
    EXPECT_EQ(RecorderOf(target).count("contact"), 1u);
}

TEST_F(PhysicsWorldTest, CompoundBodyReportsTheChildShapeAndTellsBothObjects) {
    // A plank on two feet; only the left foot lands on the pedestal.
    build(Box("Pedestal", {-2, 0, 0}, {1, 1, 1}));
    // The plank has a body but no shape of its own; its collision comes from the two feet. The
    // pedestal spans x -2.5 to -1.5, right under the left foot, and there is nothing under the
    // right one.
    Object* plank = build(
        {{"name", "Plank"},
         {"position", {0, 3, 0}},
         {"components", {BodyJson(), Recorder()}},
         {"children",
          {Box("LeftFoot", {-2, 0, 0}, Vec3(0.5f)), Box("RightFoot", {2, 0, 0}, Vec3(0.5f))}}});
    const auto hit = physics().raycast({2, 10, 0}, {0, -1, 0}, 20.0f);
    ASSERT_TRUE(hit);
    // A hit names the child that holds the shape as its object, while the body is the one on the
    // parent.
    EXPECT_EQ(hit->object, plank->findChild("RightFoot"));
    EXPECT_EQ(hit->body, plank->getComponent<ts::Body>());
    EXPECT_EQ(hit->shape->attachedBody(), plank->getComponent<ts::Body>());

    steps(60);
    Object* left = plank->findChild("LeftFoot");
    for (Object* receiver : {left, plank}) {
        SCOPED_TRACE(receiver->name());
        const PhysicsRecorder& r = RecorderOf(receiver);
        // More than one contact is allowed, as the plank tips over its single support and the foot
        // may leave and touch again.
        ASSERT_GE(r.count("contact"), 1u);
        // The plank's own recorder also names the foot, so a handler on the body can tell which
        // part was struck.
        EXPECT_EQ(r.seen[0].ownCollider, "LeftFoot");
        EXPECT_EQ(r.seen[0].collider, "Pedestal");
    }
    EXPECT_EQ(RecorderOf(plank->findChild("RightFoot")).count("contact"), 0u);
}

TEST_F(PhysicsWorldTest, HandlersMayDestroyAndSpawnDuringContacts) {
    Object* floor = build(Box("Floor", {0, 0, 0}, {20, 1, 20}));
    // Held by Ref because the handler uses both again when "Late" lands, after the balls have been
    // destroyed.
    const Ref<Object> first = build(Sphere("First", {-1, 2, 0}, 0.5f, {BodyJson()}));
    const Ref<Object> second = build(Sphere("Second", {1, 2, 0}, 0.5f, {BodyJson()}));
    // The floor's handler removes both balls at once and drops a new one in their place.
    int spawned = 0;
    RecorderOf(floor).react = [&](PhysicsRecorder&, const Contact& c) {
        scene().destroyImmediate(first.get());
        scene().destroyImmediate(second.get());
        // Just the first contact spawns a ball; without the count, each landing would drop yet
        // another.
        if (spawned++ == 0)
            build(Sphere("Late", {0, 2, 0}, 0.5f, {BodyJson()}));
    };
    steps(100);
    // Both balls fall from the same height and land together. The handler for one destroys the
    // other as well, so the other's contact, though found in the same step, must not be delivered.
    EXPECT_EQ(RecorderOf(floor).count("contact"), 2u); // one of the first two, then "Late"
    EXPECT_EQ(RecorderOf(floor).seen[1].collider, "Late");
    EXPECT_EQ(scene().find("First"), nullptr);
    EXPECT_EQ(scene().find("Second"), nullptr);
    // Cast down where the second ball was: a shape left behind in the world would be hit before
    // the floor.
    const auto hit = physics().raycast({1, 5, 0}, {0, -1, 0}, 10.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name(), "Floor");
}

TEST_F(PhysicsWorldTest, DestroyedObjectLeavesTheWorldAtTheEndOfTheFrame) {
    Object* wall = build(Box("Wall", {0, 0, 5}, {4, 4, 1}));
    // Unlike destroyImmediate, destroy waits for the end of the frame, so handlers and queries
    // still find the wall until then.
    scene().destroy(wall);
    EXPECT_TRUE(physics().raycast({0, 0, 0}, {0, 0, 1}, 10.0f)); // still there this frame
    steps(1);
    EXPECT_FALSE(physics().raycast({0, 0, 0}, {0, 0, 1}, 10.0f));
}

// --- triggers ---

TEST_F(PhysicsWorldTest, TriggerEnterAndLeaveEachOnce) {
    Json zone = Box("Zone", {0, 0, 5}, {4, 4, 2});
    zone["components"][0]["isTrigger"] = true;
    Object* trigger = build(zone);
    Object* ball = build(Sphere("Ball", {0, 0, 0}, 0.5f, {BodyJson(1.0f, false)}));
    // At 0.1 units a step the ball covers 15 units in 150 steps. It overlaps the zone while its
    // centre is between z 3.5 and 6.5, that is, over many steps, and still may report just one
    // enter and one exit.
    ball->getComponent<ts::Body>()->setVelocity({0, 0, 5});
    steps(150); // through the zone and well past it
    for (Object* o : {trigger, ball}) {
        SCOPED_TRACE(o->name());
        EXPECT_EQ(RecorderOf(o).count("enter"), 1u);
        EXPECT_EQ(RecorderOf(o).count("exit"), 1u);
        EXPECT_EQ(RecorderOf(o).count("contact"), 0u);
    }
    EXPECT_EQ(RecorderOf(ball).seen[0].collider, "Zone");
    EXPECT_GT(ball->position().z, 10.0f); // a trigger does not stop anything
}

TEST_F(PhysicsWorldTest, TriggerRidingAFallingBodyEntersWhatItFallsInto) {
    Object* ground = build(Box("Ground", {0, 0, 0}, {6, 1, 6}));
    Json faller = Sphere("Faller", {0, 0, 0}, 0.5f);
    faller["components"][0]["isTrigger"] = true;
    // The trigger on the child is the only shape this body has, so nothing solid holds it up and
    // it falls through the ground from y = 8 to about -12.
    Object* carrier = build({{"name", "Carrier"},
                             {"position", {0, 8, 0}},
                             {"components", {BodyJson()}},
                             {"children", {faller}}});
    steps(100); // about 20 units of fall: through the ground, which a trigger does not stop
    EXPECT_LT(carrier->position().y, -5.0f);
    // The ground has no body and is no trigger itself, but it is told about both events.
    EXPECT_EQ(RecorderOf(ground).count("enter"), 1u);
    EXPECT_EQ(RecorderOf(ground).count("exit"), 1u);
}

// --- queries ---

TEST_F(PhysicsWorldTest, RaycastHitsTheNearestShapeOnTheMask) {
    Object* near = build(Box("Near", {0, 0, 3}, Vec3(1.0f)));
    // The boxes are one unit deep, so their near faces lie half a unit before their centres, at
    // 2.5, 5.5 and 8.5. Each has a different layer, which lets the mask alone decide which one is
    // hit.
    near->setLayer(layer::kIgnoreRaycast);
    build(Box("Middle", {0, 0, 6}, Vec3(1.0f)))->setLayer(layer::kEnemy);
    build(Box("Far", {0, 0, 9}, Vec3(1.0f)));
    Json zone = Box("Zone", {0, 0, 1}, Vec3(1.0f));
    // The zone is nearer than all the boxes and on no special layer, yet no case expects it: a ray
    // passes through triggers.
    zone["components"][0]["isTrigger"] = true;
    build(zone);
    steps(1);
    struct Case {
        const char* name;
        uint32_t mask;
        const char* expected; // "" for no hit
        float distance;
    };
    const Case cases[] = {
        {"default mask skips Ignore Raycast", kDefaultRaycastMask, "Middle", 5.5f},
        {"every layer", ~0u, "Near", 2.5f},
        {"one layer", LayerMask({"Enemy"}), "Middle", 5.5f},
        {"a layer nobody is on", LayerMask({"Water"}), "", 0.0f},
        {"Default only", LayerMask({"Default"}), "Far", 8.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The direction has length 2 on purpose. Distances still come back in world units, 5.5 and
        // not 2.75, so the ray must normalise it.
        const auto hit = physics().raycast({0, 0, 0}, {0, 0, 2}, 20.0f, c.mask);
        ASSERT_EQ(hit.has_value(), *c.expected != '\0');
        if (!hit)
            continue;
        EXPECT_EQ(hit->object->name(), c.expected);
        EXPECT_EQ(hit->tag, "Untagged");
        EXPECT_EQ(hit->layer, hit->object->layer());
        EXPECT_NEAR(hit->distance, c.distance, ts::test::kNear);
        EXPECT_NEAR(hit->point.z, c.distance, ts::test::kNear);
        EXPECT_NEAR(hit->normal.z, -1.0f, ts::test::kNear);
        // These boxes are static, so there is no body to report.
        EXPECT_EQ(hit->body, nullptr);
    }
    // The nearest face is at 2.5, beyond the ray's length of 2, even with every layer included.
    EXPECT_FALSE(physics().raycast({0, 0, 0}, {0, 0, 1}, 2.0f, ~0u)); // too short
}

TEST_F(PhysicsWorldTest, LinecastIgnoresTheShapeContainingItsStart) {
    build(Box("Inside", {0, 0, 0}, Vec3(4.0f)));
    build(Box("Beyond", {0, 0, 6}, Vec3(2.0f)));
    struct Case {
        const char* name;
        Vec3 from, to;
        const char* expected;
    };
    // "Inside" spans z -2 to 2 and "Beyond" 5 to 7. A line to z = 4 therefore ends before the
    // second box, and one that merely ends inside a box, as in the third case, does hit it.
    const Case cases[] = {
        {"from inside, out to the next shape", {0, 0, 0}, {0, 0, 10}, "Beyond"},
        {"from inside, ending before the next", {0, 0, 0}, {0, 0, 4}, ""},
        {"from outside into the box", {0, 0, -5}, {0, 0, 0}, "Inside"},
        {"from inside the far box backwards", {0, 0, 6}, {0, 0, -10}, "Inside"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto hit = physics().linecast(c.from, c.to);
        ASSERT_EQ(hit.has_value(), *c.expected != '\0');
        if (hit) {
            EXPECT_EQ(hit->object->name(), c.expected);
        }
    }
}

TEST_F(PhysicsWorldTest, OverlapSphereListsEveryShapeInJoinOrder) {
    // Deliberately not in alphabetical order, so that sorting by name cannot pass for join order.
    const char* names[] = {"C", "A", "B", "Outside"};
    const Vec3 places[] = {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, 30}};
    for (int i = 0; i < 4; ++i)
        build(Box(names[i], places[i], Vec3(1.0f)));
    // The ray tests skip this layer and triggers; the overlap query lists both, so "A" and "Zone"
    // are expected below.
    scene().find("A")->setLayer(layer::kIgnoreRaycast);
    Json zone = Box("Zone", {0, 1, 0}, Vec3(1.0f));
    zone["components"][0]["isTrigger"] = true;
    build(zone);
    // Its lowest point is at y = 2.5, inside the radius of 3 although its centre is right on the
    // edge.
    build(Sphere("Ball", {0, 3, 0}, 0.5f, {BodyJson(1.0f, true)}));
    const std::vector<std::string> expected = {"C", "A", "B", "Zone", "Ball"};
    for (int query = 0; query < 3; ++query) {
        SCOPED_TRACE(query);
        std::vector<std::string> seen;
        for (Shape* s : physics().overlapSphere({0, 0, 0}, 3.0f))
            seen.push_back(s->object().name());
        EXPECT_EQ(seen, expected);
        steps(5); // the ball falls onto the boxes; the order stays
    }
    // This sphere lies wholly within the box at z = 30 and touches none of its faces, but the box
    // counts as overlapped.
    EXPECT_TRUE(physics().overlapSphere({0, 0, 30}, 0.1f).size() == 1);
    EXPECT_TRUE(physics().overlapSphere({0, 0, 15}, 1.0f).empty());
}

// --- transforms ---

TEST_F(PhysicsWorldTest, TransformsAndBodiesStayInStep) {
    Object* ball = build(Sphere("Ball", {0, 10, 0}, 0.5f, {BodyJson(1.0f, false)}));
    ball->getComponent<ts::Body>()->setVelocity({1, 0, 0});
    // Fifty steps of 0.02 s are one second, so a speed of 1 moves the ball one unit.
    steps(50);
    EXPECT_NEAR(ball->position().x, 1.0f, ts::test::kNear); // written back by the steps
    ball->setPosition({20, 10, 0});                         // a teleport keeps the velocity
    steps(50);
    EXPECT_NEAR(ball->position().x, 21.0f, ts::test::kNear);

    // A kinematic body follows its transform and shoves a resting box aside.
    Json pusher =
        Box("Pusher", {-3, 0, 0}, Vec3(1.0f), {{{"type", "Body"}, {"isKinematic", true}}});
    Object* kinematic = build(pusher);
    Object* crate = build(Box("Crate", {0, 0, 0}, Vec3(1.0f), {BodyJson(1.0f, false)}));
    for (int i = 0; i < 60; ++i) {
        // The transform is moved first and the step then carries the body after it. Sixty moves of
        // 0.1 take the pusher from x = -3 to 3.
        kinematic->translate({0.1f, 0, 0}, Space::World);
        steps(1);
    }
    EXPECT_NEAR(kinematic->position().x, 3.0f, ts::test::kClose);
    // The pusher's leading face ends at 3.5, so a crate properly pushed ahead has its centre near
    // 4; the lower limit allows for some overlap. With gravity off neither needs a floor.
    EXPECT_GT(crate->position().x, 3.4f);
    EXPECT_GE(RecorderOf(crate).count("contact"), 1u);
}

} // namespace ts::physics_test
