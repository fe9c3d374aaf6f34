#pragma once
// Vector and rotation arithmetic for the game.
//
// Frame: x right, y up, z forward (left-handed). Angles are degrees.
// Euler angles are (x pitch, positive lowering the nose; y heading, positive
// turning right seen from above; z bank), applied as z about forward, then x
// about right, then y about up, and read back in [0, 360).
//
// GLM itself is right-handed only by convention of its helpers; the game never
// uses glm::lookAt or glm::eulerAngles. A rotation here is a unit quaternion
// acting on left-handed vectors, which is the same algebra: only the meaning of
// "positive angle" changes (clockwise seen from the axis' tip). Bullet shares
// these quaternions unchanged; the renderer flips z when it builds GL's
// right-handed view matrix.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace ts {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;

inline constexpr Vec3 kRight{1.0f, 0.0f, 0.0f};
inline constexpr Vec3 kUp{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 kForward{0.0f, 0.0f, 1.0f};

// Rotation by `degrees` about `axis` (unit), positive clockwise seen from the axis' tip.
Quat AngleAxis(float degrees, const Vec3& axis);

// Orientation of Euler angles (degrees): z about forward, then x about right, then y about up.
Quat FromEuler(const Vec3& degrees);

// Euler angles (degrees) of an orientation, each in [0, 360).
Vec3 ToEuler(const Quat& rotation);

// Orientation whose forward axis is `forward` and whose up axis is as close to `up` as possible.
// A zero `forward` gives the identity.
Quat LookRotation(const Vec3& forward, const Vec3& up = kUp);

// Unsigned angle between two vectors in degrees, in [0, 180]; 0 when either is zero.
float Angle(const Vec3& a, const Vec3& b);

// Wraps an angle in degrees into [0, 360).
float Repeat360(float degrees);

// p + (q - p) * t with t clamped to [0, 1].
float Lerp(float p, float q, float t);
Vec3 Lerp(const Vec3& p, const Vec3& q, float t);

// Normalised linear blend of two unit quaternions along the shorter arc, t clamped to [0, 1].
Quat Nlerp(const Quat& a, const Quat& b, float t);

// Spherical blend of two unit quaternions along the shorter arc, t clamped to [0, 1].
Quat Slerp(const Quat& a, const Quat& b, float t);

// Unit vector of v, or zero when v is (nearly) zero.
Vec3 Normalized(const Vec3& v);

float Clamp01(float v);

} // namespace ts
