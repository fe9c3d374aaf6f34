// Triangle-mesh colliders: built-in meshes in their object's scale, containment, a moving body's
// hull, and unknown meshes.
#include "PhysicsTestKit.h"

#include "physics/MeshShape.h"

namespace ts::physics_test {

namespace {

// Puts mesh colliders into a scene and reads them back through physics queries and a simulated
// fall. MeshJson writes the object description, with the MeshShape as first component and a test's
// extra components after it; build turns it into an object, and rays, containment checks or steps
// then show what the collider became.
Json MeshJson(const std::string& name, const std::string& mesh, Vec3 position, Vec3 scale,
              Json extra = Json::array()) {
    Json components = Json::array({{{"type", "MeshShape"}, {"mesh", mesh}}});
    for (const Json& c : extra)
        components.push_back(c);
    return {{"name", name},
            {"position", {position.x, position.y, position.z}},
            {"scale", {scale.x, scale.y, scale.z}},
            {"components", components}};
}

} // namespace

class MeshShapeTest : public PhysicsWorldTest {};

TEST_F(MeshShapeTest, BuiltinMeshesCollideInTheirObjectsScale) {
    struct Case {
        const char* mesh;
        Vec3 scale;
        float top; // world height a ray from above meets at x = z = 0.2
    };
    // The expected heights follow from meshes one unit high and centred on their object: a box
    // scaled by 4 in y tops out at 2, a cylinder scaled by 2 at 1, and the flat plane stays at 0.
    const Case cases[] = {
        {"box", {2, 4, 2}, 2.0f},
        {"plane", {10, 1, 10}, 0.0f},
        {"cylinder", {1, 2, 1}, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mesh);
        Object* o = build(MeshJson("Mesh", c.mesh, {0, 0, 0}, c.scale));
        const auto hit = physics().raycast({0.2f, 20, 0.2f}, {0, -1, 0}, 40.0f);
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->object, o);
        EXPECT_NEAR(hit->point.y, c.top, ts::test::kNear);
        EXPECT_GT(hit->normal.y, 0.99f);
        // Each mesh sits at the origin, so the last one must go before the next ray is cast.
        scene().destroyImmediate(o);
    }
}

TEST_F(MeshShapeTest, ContainsItsSolidAndLinecastsLeaveIt) {
    const Shape& box = *build(MeshJson("Box", "box", {0, 0, 0}, Vec3(4.0f)))->getComponent<Shape>();
    const Shape& plane =
        *build(MeshJson("Plane", "plane", {0, -5, 0}, Vec3(20.0f)))->getComponent<Shape>();
    EXPECT_TRUE(box.contains({1.9f, -1.9f, 0}));
    EXPECT_FALSE(box.contains({2.1f, 0, 0}));
    // A point right on the plane is still outside, since a flat sheet encloses nothing.
    EXPECT_FALSE(plane.contains({0, -5, 0}));
    const auto hit = physics().linecast({0, 0, 0}, {0, -10, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name(), "Plane");
}

TEST_F(MeshShapeTest, OnAMovingBodyItFallsAsItsHullAndRests) {
    build(MeshJson("Floor", "plane", {0, 0, 0}, Vec3(50.0f)));
    Object* ball = build(MeshJson("Ball", "sphere", {0, 5, 0}, Vec3(1.0f), {{{"type", "Body"}}}));
    steps(150);
    // The ball is one unit across, so at rest its centre is half a unit above the floor.
    EXPECT_NEAR(ball->position().y, 0.5f, 0.1f);
}

TEST_F(MeshShapeTest, UnknownMeshIsReportedAndCollidesAsNothing) {
    build(MeshJson("Odd", "teapot", {0, 0, 0}, Vec3(1.0f)));
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "MeshShape on 'Odd': unknown mesh 'teapot'"));
    EXPECT_FALSE(physics().raycast({0, 5, 0}, {0, -1, 0}, 10.0f));
}

} // namespace ts::physics_test
