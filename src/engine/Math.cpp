/*
 * Implements the game's rotation conventions on top of GLM: Euler angles to and from quaternions,
 * look rotations, blends and angle wrapping. Inputs that would divide by zero or leave the range
 * of asin and acos are caught, so that they do not turn into NaN.
 */
#include "engine/Math.h"

#include <algorithm>
#include <cmath>

namespace ts {

Quat AngleAxis(float degrees, const Vec3& axis) {
    return glm::angleAxis(glm::radians(degrees), axis);
}

Quat FromEuler(const Vec3& degrees) {
    // Applied z first, then x, then y: q = qy * qx * qz.
    return AngleAxis(degrees.y, kUp) * AngleAxis(degrees.x, kRight) *
           AngleAxis(degrees.z, kForward);
}

float Repeat360(float degrees) {
    float r = std::fmod(degrees, 360.0f);
    if (r < 0.0f)
        r += 360.0f;
    // A tiny negative angle plus 360 can round to exactly 360, which lies outside the range. An
    // ordinary one such as -90 has already become 270.
    if (r >= 360.0f)
        r -= 360.0f;
    return r + 0.0f; // folds -0 into 0
}

Vec3 ToEuler(const Quat& q) {
    // For R = Ry * Rx * Rz, the matrix element m[2][1] (row 1, column 2) is -sin(x).
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // glm is column-major: m[col][row].
    const float sinX = std::clamp(-m[2][1], -1.0f, 1.0f);
    // asin gives a pitch within 90 degrees of level, so other angles may come back for the same
    // orientation: (100, 0, 0) reads back as (80, 180, 180).
    float x = std::asin(sinX);
    float y = 0.0f;
    float z = 0.0f;
    // Within about 0.8 degrees of straight up or down, heading and bank turn about nearly the same
    // axis, and the terms used here come too close to zero to separate them.
    if (std::abs(sinX) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold the bank into the heading.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {Repeat360(glm::degrees(x)), Repeat360(glm::degrees(y)), Repeat360(glm::degrees(z))};
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
    const float len = glm::length(forward);
    if (len < 1e-6f)
        return Quat(1, 0, 0, 0);
    const Vec3 f = forward / len;
    Vec3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) {
        // Looking straight along `up`: pick any perpendicular right axis.
        r = glm::cross(std::abs(f.x) < 0.9f ? kRight : kForward, f);
        r = glm::cross(f, r);
    }
    r = glm::normalize(r);
    const Vec3 u = glm::cross(f, r);
    glm::mat3 m;
    // The columns are the images of the right, up and forward axes, in that order.
    m[0] = r;
    m[1] = u;
    m[2] = f;
    return glm::normalize(glm::quat_cast(m));
}

float Angle(const Vec3& a, const Vec3& b) {
    const float la = glm::length(a);
    const float lb = glm::length(b);
    if (la < 1e-12f || lb < 1e-12f)
        return 0.0f;
    // Rounding can push the cosine of parallel vectors just past 1, where acos gives NaN.
    const float c = std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f);
    return glm::degrees(std::acos(c));
}

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

float Lerp(float p, float q, float t) {
    return p + (q - p) * Clamp01(t);
}

Vec3 Lerp(const Vec3& p, const Vec3& q, float t) {
    return p + (q - p) * Clamp01(t);
}

Quat Nlerp(const Quat& a, const Quat& b, float t) {
    t = Clamp01(t);
    // `b` and `-b` are the same rotation; taking the one on the same side as `a` blends along the
    // shorter arc.
    Quat bb = glm::dot(a, b) < 0.0f ? -b : b;
    Quat r = a * (1.0f - t) + bb * t;
    return glm::normalize(r);
}

Quat Slerp(const Quat& a, const Quat& b, float t) {
    t = Clamp01(t);
    Quat bb = glm::dot(a, b) < 0.0f ? -b : b;
    return glm::normalize(glm::slerp(a, bb, t));
}

Vec3 Normalized(const Vec3& v) {
    const float len = glm::length(v);
    return len > 1e-5f ? v / len : Vec3(0.0f);
}

} // namespace ts
