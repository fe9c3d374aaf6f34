// Rigid bodies: force modes, the explosion force, drag, gravity and sleep.
#include "PhysicsTestKit.h"

#include <cmath>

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

} // namespace ts::physics_test
