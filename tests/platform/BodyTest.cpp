// Rigid bodies: force modes, the explosion force, drag, gravity and sleep, and the velocity of a
// kinematic body.
#include "CaseName.h"
#include "PhysicsTestKit.h"

#include <cmath>
#include <functional>

namespace ts::physics_test {

namespace {

Json BallJson(Vec3 position, Json body) {
    return {{"name", "Ball"},
            {"position", {position.x, position.y, position.z}},
            {"components", {{{"type", "SphereShape"}, {"radius", 0.5f}}, body}}};
}

} // namespace

class BodyTest : public PhysicsWorldTest {
protected:
    ts::Body* ball(Vec3 position = Vec3(0.0f), float mass = 2.0f, bool kinematic = false) {
        Object* o = build(BallJson(
            position,
            {{"type", "Body"}, {"mass", mass}, {"useGravity", false}, {"isKinematic", kinematic}}));
        return o->getComponent<ts::Body>();
    }
};

TEST_F(BodyTest, ForceModesChangeVelocityAsDocumented) {
    // Mass 2, a push of 10 along the body's x; one step of 0.02 s.
    struct Case {
        ForceMode mode;
        bool relative;
        Vec3 expected;
    };
    const Case cases[] = {
        {ForceMode::Force, false, {0.1f, 0, 0}},
        {ForceMode::Impulse, false, {5.0f, 0, 0}},
        {ForceMode::Acceleration, false, {0.2f, 0, 0}},
        {ForceMode::VelocityChange, false, {10.0f, 0, 0}},
        // The body is turned 90 degrees right: its own x is the world's -z.
        {ForceMode::VelocityChange, true, {0, 0, -10.0f}},
        {ForceMode::Force, true, {0, 0, -0.1f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode) * 10 + c.relative);
        ts::Body* body = ball();
        body->object().setEulerAngles({0, 90, 0});
        if (c.relative)
            body->addRelativeForce({10, 0, 0}, c.mode);
        else
            body->addForce({10, 0, 0}, c.mode);
        steps(1);
        const Vec3 v = body->velocity();
        EXPECT_NEAR(v.x, c.expected.x, ts::test::kClose);
        EXPECT_NEAR(v.y, c.expected.y, ts::test::kClose);
        EXPECT_NEAR(v.z, c.expected.z, ts::test::kClose);
        scene().destroyImmediate(&body->object());
    }
}

TEST_F(BodyTest, ExplosionForceFallsOffToZeroAtTheRadius) {
    // Strength 100 as a velocity change, radius 10, the blast at the origin; the body at `at`.
    struct Case {
        const char* name;
        Vec3 at;
        float upwards;
        bool kinematic;
        Vec3 expected;
    };
    const float s = 100.0f * 0.5f; // strength x (1 - 5 / 10)
    const Case cases[] = {
        {"inside", {5, 0, 0}, 0.0f, false, {s, 0, 0}},
        {"inside, raised by the upward modifier",
         {5, 0, 0},
         5.0f,
         false,
         Vec3(s / std::sqrt(2.0f), s / std::sqrt(2.0f), 0)},
        {"at the centre: straight up", {0, 0, 0}, 0.0f, false, {0, 100, 0}},
        {"at the radius", {10, 0, 0}, 0.0f, false, {0, 0, 0}},
        {"beyond", {0, 0, -12}, 0.0f, false, {0, 0, 0}},
        {"kinematic", {5, 0, 0}, 0.0f, true, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ts::Body* body = ball(c.at, 2.0f, c.kinematic);
        body->addExplosionForce(100.0f, {0, 0, 0}, 10.0f, c.upwards, ForceMode::VelocityChange);
        const Vec3 v = body->velocity();
        EXPECT_NEAR(v.x, c.expected.x, ts::test::kNear);
        EXPECT_NEAR(v.y, c.expected.y, ts::test::kNear);
        EXPECT_NEAR(v.z, c.expected.z, ts::test::kNear);
        scene().destroyImmediate(&body->object());
    }
}

TEST_F(BodyTest, DragGravityAndSleep) {
    ts::Body* dragged = ball({0, 0, 0});
    dragged->drag = 1.0f;
    dragged->setVelocity({10, 0, 0});
    steps(50); // one second
    EXPECT_NEAR(dragged->velocity().x, 10.0f * std::exp(-1.0f), 0.01f);

    ts::Body* falling = ball({10, 0, 0});
    falling->useGravity = true; // applied at the next step
    steps(50);
    EXPECT_NEAR(falling->velocity().y, -9.81f, 0.01f);

    falling->sleep();
    EXPECT_TRUE(falling->sleeping());
    const float y = falling->position().y;
    steps(10);
    EXPECT_EQ(falling->position().y, y);
    falling->wakeUp();
    steps(10);
    EXPECT_FALSE(falling->sleeping());
    EXPECT_LT(falling->position().y, y);

    falling->setKinematic(true);
    falling->setVelocity({0, 0, 0});
    const Vec3 held = falling->position();
    steps(10);
    EXPECT_EQ(falling->position(), held); // a kinematic body moves only by its transform
}

// Gravity is handed to a body only when what it should be changes: each change still reaches
// a body in flight.
struct GravityCase {
    const char* name;
    std::function<void(PhysicsWorld&, ts::Body&)> change; // made after half a second of falling
    float fall;                                           // units per second squared afterwards
};

void PrintTo(const GravityCase& c, std::ostream* os) {
    *os << c.name;
}

class BodyGravity : public BodyTest, public ::testing::WithParamInterface<GravityCase> {};

TEST_P(BodyGravity, FollowsEveryChangeMidFlight) {
    ts::Body* falling = ball();
    falling->useGravity = true;
    steps(25);
    const float before = falling->velocity().y;
    EXPECT_NEAR(before, -9.81f * 0.5f, 0.01f);
    GetParam().change(physics(), *falling);
    steps(25);
    EXPECT_NEAR(falling->velocity().y - before, -GetParam().fall * 0.5f, 0.01f);
}

const GravityCase kGravityCases[] = {
    {"switched off", [](PhysicsWorld&, ts::Body& b) { b.useGravity = false; }, 0.0f},
    {"world gravity upwards",
     [](PhysicsWorld& w, ts::Body&) {
         w.setGravity({0.0f, 4.0f, 0.0f});
     },
     -4.0f},
    {"made heavier", [](PhysicsWorld&, ts::Body& b) { b.mass = 10.0f; }, 9.81f},
};
INSTANTIATE_TEST_SUITE_P(Gravity, BodyGravity, ::testing::ValuesIn(kGravityCases),
                         ts::test::CaseName());

TEST_F(BodyTest, KinematicBodyTellsTheVelocityOfItsMoves) {
    // Also one whose only shape is a trigger, which touches nothing solid.
    for (const bool triggerOnly : {false, true}) {
        SCOPED_TRACE(triggerOnly ? "trigger only" : "solid");
        Json carrier = BallJson({0, 0, 0}, {{"type", "Body"}, {"isKinematic", true}});
        carrier["components"][0]["isTrigger"] = triggerOnly;
        ts::Body* carried = build(carrier)->getComponent<ts::Body>();
        steps(1);
        for (int i = 0; i < 10; ++i) {
            carried->object().translate({0.1f, 0, 0}, Space::World); // 5 units per second
            steps(1);
        }
        EXPECT_NEAR(carried->velocity().x, 5.0f, 0.01f);
        steps(1);
        EXPECT_EQ(carried->velocity(), Vec3(0.0f)); // standing still again
        steps(5);
        carried->setVelocity({3, 0, 0});
        steps(1);
        EXPECT_EQ(carried->velocity(), Vec3(0.0f)); // it keeps to its moves
        scene().destroyImmediate(&carried->object());
    }
}

TEST_F(BodyTest, KinematicBodyGivenItsFirstSolidShapeLaterShovesABox) {
    const Json blade = {{"name", "Blade"},
                        {"active", false},
                        {"components", {{{"type", "BoxShape"}, {"size", {1, 1, 1}}}}}};
    Object* pusher = build({{"name", "Pusher"},
                            {"position", {-3, 0, 0}},
                            {"components", {{{"type", "Body"}, {"isKinematic", true}}}},
                            {"children", {blade}}});
    ts::Body* crate = ball({0, 0, 0});
    steps(1);
    for (int i = 0; i < 60; ++i) {
        ts::Body* body = pusher->getComponent<ts::Body>();
        body->setPosition(body->position() + Vec3(0.1f, 0, 0)); // moved at once
        if (i == 0)
            pusher->findChild("Blade")->setActive(true); // its box joins the moving body
        steps(1);
    }
    EXPECT_GT(crate->position().x, 3.4f);
    EXPECT_NEAR(pusher->getComponent<ts::Body>()->velocity().x, 5.0f, 0.01f);

    // Gone while it moves: the steps after it carry on with the bodies left.
    pusher->translate({0.1f, 0, 0}, Space::World);
    scene().destroyImmediate(pusher);
    ts::Body* other = ball({0, 5, 0}, 1.0f, true);
    steps(1);
    other->object().translate({0, 0.1f, 0}, Space::World);
    steps(1);
    EXPECT_NEAR(other->velocity().y, 5.0f, 0.01f);
}

} // namespace ts::physics_test
