/*
 * Checks how a camera maps world points to screen pixels and back to rays, and how the main camera
 * is chosen. The first test compares worldToScreenPoint with hand-computed pixels; the next two
 * use it as the reference for rays and for the drawing matrices. Those three get their cameras
 * from one helper that adds an object to the engine's current scene, while the last test builds
 * its own from JSON.
 */
#include "RenderTestKit.h"

#include "render/Camera.h"

#include <cmath>

namespace ts::test {
namespace {

constexpr float kPixels = 0.01f; // tolerance of projected points, pixels
// Half of the 60-degree field of view set in cameraAt: the view reaches this many units up and
// down per unit of depth, so the two must change together.
const float kTan30 = std::tan(glm::radians(30.0f));

class CameraTest : public RenderTest {
protected:
    // A 60-degree camera at `position` with Euler angles `rotation` on a 1280 x 720 screen.
    Camera& cameraAt(const Vec3& position, const Vec3& rotation) {
        Object* o = engine->scene()->createObject("Main Camera");
        o->setPosition(position);
        o->setEulerAngles(rotation);
        Camera* c = o->addComponent<Camera>();
        c->fieldOfView = 60.0f;
        return *c;
    }
};

struct ProjectionCase {
    const char* what;
    Vec3 cameraPosition, cameraRotation, world;
    Vec3 expected; // pixels from the bottom left, depth in units
};

TEST_F(CameraTest, WorldToScreenMatchesHandComputedPixels) {
    // At depth 10 the half height is 10 * 0.577 = 5.77 units, and the 16:9 screen widens it to
    // 10.26, so points at these offsets lie exactly on an edge.
    const float depth = 10.0f, halfH = depth * kTan30, halfW = halfH * 1280.0f / 720.0f;
    // A yaw of 90 turns forward to +x and the camera's right to -z, which is why z = halfW lands
    // on pixel 0 in the last case.
    const ProjectionCase cases[] = {
        {"straight ahead: screen centre", {0, 0, 0}, {0, 0, 0}, {0, 0, depth}, {640, 360, depth}},
        {"top edge", {0, 0, 0}, {0, 0, 0}, {0, halfH, depth}, {640, 720, depth}},
        {"bottom-left corner", {0, 0, 0}, {0, 0, 0}, {-halfW, -halfH, depth}, {0, 0, depth}},
        {"right edge, half way down",
         {0, 0, 0},
         {0, 0, 0},
         {halfW, -halfH / 2, depth},
         {1280, 180, depth}},
        {"behind: negative depth", {0, 0, 0}, {0, 0, 0}, {0, 0, -5}, {640, 360, -5}},
        {"turned right: +x ahead", {0, 0, 0}, {0, 90, 0}, {depth, 0, 0}, {640, 360, depth}},
        {"moved and pitched down", {0, 20, 0}, {90, 0, 0}, {0, 20 - depth, 0}, {640, 360, depth}},
        {"turned right: +z lies left", {0, 0, 0}, {0, 90, 0}, {depth, 0, halfW}, {0, 360, depth}},
    };
    for (const ProjectionCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Vec3 p = cameraAt(c.cameraPosition, c.cameraRotation).worldToScreenPoint(c.world);
        EXPECT_NEAR(p.x, c.expected.x, kPixels);
        EXPECT_NEAR(p.y, c.expected.y, kPixels);
        EXPECT_NEAR(p.z, c.expected.z, kClose);
    }
}

TEST_F(CameraTest, RayThroughCentrePointsForwardAndRaysRoundTrip) {
    const Vec3 rotations[] = {{0, 0, 0}, {0, 90, 0}, {30, 45, 10}, {-20, 200, 0}};
    const Vec2 screenPoints[] = {{640, 360}, {0, 0}, {1280, 720}, {100, 650}};
    for (const Vec3& rotation : rotations) {
        Camera& cam = cameraAt({3, 4, 5}, rotation);
        const Ray centre = cam.screenPointToRay({640, 360});
        EXPECT_NEAR(glm::distance(centre.direction, cam.object().forward()), 0.0f, kTight);
        // Rays start on the near plane, not at the camera's position.
        EXPECT_NEAR(glm::distance(centre.origin,
                                  cam.object().position() + cam.object().forward() * cam.nearPlane),
                    0.0f, kClose);
        for (const Vec2& s : screenPoints) {
            const Ray r = cam.screenPointToRay(s);
            EXPECT_NEAR(glm::length(r.direction), 1.0f, kTight);
            // A point 50 units along the ray must fall back on the pixel the ray was made from.
            const Vec3 back = cam.worldToScreenPoint(r.origin + r.direction * 50.0f);
            EXPECT_NEAR(back.x, s.x, kPixels);
            EXPECT_NEAR(back.y, s.y, kPixels);
            EXPECT_GT(back.z, 0.0f);
        }
        // Removes this camera before the next rotation adds its own; cam dangles afterwards, so
        // this stays last in the loop.
        cam.object().scene().destroyImmediate(&cam.object());
    }
}

TEST_F(CameraTest, GlMatricesDrawWherePointsProject) {
    // The renderer draws with viewMatrix and projectionMatrix; a point must land on the pixel
    // that worldToScreenPoint names, or the game aims at places it does not show.
    Camera& cam = cameraAt({5, 10, -20}, {15, 30, 5});
    const Vec3 points[] = {{6, 9, 0}, {-10, 12, 10}, {20, 0, 30}, {5, 10, 100}};
    for (const Vec3& w : points) {
        const glm::vec4 clip = cam.projectionMatrix() * cam.viewMatrix() * glm::vec4(w, 1.0f);
        // The divide below needs a positive w, which a point behind the camera would not give.
        ASSERT_GT(clip.w, 0.0f);
        const Vec3 ndc = Vec3(clip) / clip.w;
        const Vec3 expected = cam.worldToScreenPoint(w);
        // Maps -1..1 to pixels: an ndc.x of 0 gives 640 and 1 gives 1280.
        EXPECT_NEAR((ndc.x * 0.5f + 0.5f) * 1280.0f, expected.x, 0.05f);
        EXPECT_NEAR((ndc.y * 0.5f + 0.5f) * 720.0f, expected.y, 0.05f);
        EXPECT_NEAR(clip.w, expected.z, kNear); // GL's eye depth is the distance ahead
        EXPECT_GT(ndc.z, -1.0f);
        EXPECT_LT(ndc.z, 1.0f);
    }
}

TEST_F(CameraTest, MainCameraPrefersTheNamedOneAndSkipsDisabled) {
    build(R"({"objects": [
        {"name": "Other", "components": [{"type": "Camera"}]},
        {"name": "Main Camera", "components": [{"type": "Camera"}]},
        {"name": "Not main", "components": [{"type": "Camera", "isMain": false}]}]})");
    Scene& s = *engine->scene();
    EXPECT_EQ(Camera::Main(s)->object().name(), "Main Camera");
    s.find("Main Camera")->getComponent<Camera>()->setEnabled(false);
    EXPECT_EQ(Camera::Main(s)->object().name(), "Other");
    // The camera left enabled has isMain false, so it must not step in and the result is null.
    s.find("Other")->setActive(false);
    EXPECT_EQ(Camera::Main(s), nullptr);
}

} // namespace
} // namespace ts::test
