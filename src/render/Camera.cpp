/*
 * Converts between world space and the screen for a perspective camera and picks the camera a
 * scene is drawn with. The two point conversions work straight from the object's pose and the
 * vertical field of view instead of the matrices, so a change to the projection has to be made in
 * both places. The object's scale plays no part in the pose. Screen sizes are read from the engine
 * on each call, so results follow a resized window.
 */
#include "render/Camera.h"

#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/Scene.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace ts {

TS_COMPONENT(Camera) {
    t.field("fieldOfView", &Camera::fieldOfView);
    t.field("nearPlane", &Camera::nearPlane);
    t.field("farPlane", &Camera::farPlane);
    t.field("clearColor", &Camera::clearColor);
    t.field("isMain", &Camera::isMain);
}

Camera* Camera::Main(const Scene& scene) {
    Camera* first = nullptr;
    for (Camera* c : scene.findComponents<Camera>()) {
        if (!c->enabled() || !c->isMain)
            continue;
        // Returns at once, so this name wins even when another candidate was found earlier.
        if (c->object().name() == "Main Camera")
            return c;
        if (!first)
            first = c;
    }
    return first;
}

float Camera::aspect() const {
    const Engine& e = engine();
    return e.screenHeight() > 0 ? static_cast<float>(e.screenWidth()) / e.screenHeight() : 1.0f;
}

Vec3 Camera::worldToScreenPoint(const Vec3& world) const {
    const Object& o = object();
    const Vec3 local = glm::inverse(o.rotation()) * (world - o.position());
    const float w = static_cast<float>(engine().screenWidth());
    const float h = static_cast<float>(engine().screenHeight());
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    const float depth = local.z;
    // Points on the camera plane project to infinity; keep them finite and far off-screen.
    const float z = std::abs(depth) < 1e-6f ? 1e-6f : depth;
    const float ndcX = local.x / (z * tanHalf * aspect());
    // At 60 degrees tanHalf is 0.577, so a point 10 units ahead and 5.77 up gives 1, the top edge.
    const float ndcY = local.y / (z * tanHalf);
    return {(ndcX * 0.5f + 0.5f) * w, (ndcY * 0.5f + 0.5f) * h, depth};
}

Ray Camera::screenPointToRay(const Vec2& screen) const {
    const float w = static_cast<float>(engine().screenWidth());
    const float h = static_cast<float>(engine().screenHeight());
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    const float ndcX = (w > 0 ? screen.x / w : 0.5f) * 2.0f - 1.0f;
    const float ndcY = (h > 0 ? screen.y / h : 0.5f) * 2.0f - 1.0f;
    // Leaving z at 1 makes local * nearPlane land exactly at near-plane depth; normalising first
    // would pull off-centre origins closer.
    const Vec3 local(ndcX * tanHalf * aspect(), ndcY * tanHalf, 1.0f);
    Ray r;
    r.direction = glm::normalize(object().rotation() * local);
    // The ray starts on the near plane, where the point's pixel lies.
    r.origin = object().position() + object().rotation() * (local * nearPlane);
    return r;
}

glm::mat4 Camera::viewMatrix() const {
    // Scene frame is left-handed (z forward); GL looks down -z. Flip z after the inverse pose.
    const glm::mat4 flip = glm::scale(glm::mat4(1.0f), Vec3(1.0f, 1.0f, -1.0f));
    const glm::mat4 pose =
        glm::translate(glm::mat4(1.0f), object().position()) * glm::mat4_cast(object().rotation());
    return flip * glm::inverse(pose);
}

glm::mat4 Camera::projectionMatrix() const {
    return glm::perspective(glm::radians(fieldOfView), aspect(), nearPlane, farPlane);
}

} // namespace ts
