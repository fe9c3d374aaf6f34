#pragma once
// A camera on an object: looks along the object's forward axis.
// Screen points of projections are pixels with the origin at the BOTTOM LEFT of the screen.

#include "engine/Component.h"
#include "engine/Math.h"

namespace ts {

class Scene;

struct Ray {
    Vec3 origin{0.0f};
    Vec3 direction{0.0f, 0.0f, 1.0f}; // unit
};

class Camera : public Component {
public:
    float fieldOfView = 60.0f; // vertical, degrees
    float nearPlane = 0.3f;    // units
    float farPlane = 3000.0f;  // units
    Vec4 clearColor{0.45f, 0.62f, 0.82f, 1.0f};
    bool isMain = true; // a candidate for the main camera

    // The main camera of a scene: the first enabled camera marked isMain on an active object
    // (prefers the object named "Main Camera"), or nullptr.
    static Camera* Main(const Scene& scene);

    // World point to screen: x, y in pixels from the bottom left, z the distance in front of
    // the camera along its forward axis (negative behind it).
    Vec3 worldToScreenPoint(const Vec3& world) const;
    // The ray through a screen point (pixels from the bottom left), from the near plane outwards.
    Ray screenPointToRay(const Vec2& screen) const;
    // Aspect ratio of the screen (width / height).
    float aspect() const;
    glm::mat4 viewMatrix() const;       // GL convention (right-handed, looking down -z)
    glm::mat4 projectionMatrix() const; // GL convention
};

} // namespace ts
