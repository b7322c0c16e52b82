#pragma once
// Vectors and rotations of the scene. Axes: x right, y up, z forward.
// Euler angles are in degrees and apply about Z, then X, then Y, so
// Euler(pitch, yaw, roll) turns forward (0,0,1) by yaw about up and tilts it
// down for a positive pitch.
#ifndef GLM_FORCE_XYZW_ONLY
#define GLM_FORCE_XYZW_ONLY
#endif
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace cd {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

namespace math {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.f;
constexpr float kRad2Deg = 180.f / kPi;

inline Vector3 Forward() {
    return {0, 0, 1};
}
inline Vector3 Up() {
    return {0, 1, 0};
}
inline Vector3 Right() {
    return {1, 0, 0};
}

// Rotation from Euler angles in degrees (applied Z, X, Y).
Quaternion Euler(const Vector3& degrees);
// Euler angles in degrees of a rotation, each in [0, 360).
Vector3 EulerAngles(const Quaternion& q);
// Rotation that looks along `forward` with `up` as the up hint.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = {0, 1, 0});
Quaternion AngleAxis(float degrees, const Vector3& axis);
// Spherical interpolation with t clamped to [0, 1].
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
// Linear interpolation with t clamped to [0, 1].
Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
float Lerp(float a, float b, float t);
float Clamp(float v, float lo, float hi);
float Clamp01(float v);
float Distance(const Vector3& a, const Vector3& b);
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta);
// Angle between two directions in degrees.
float Angle(const Vector3& a, const Vector3& b);
bool Approximately(float a, float b);

}  // namespace math
}  // namespace cd
