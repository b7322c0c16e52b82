/*
 * Builds and takes apart the scene's rotations, and adds clamped interpolation and comparison
 * helpers. Euler and EulerAngles share one turning order, so a change to one needs the same change
 * in the other. Inputs that would divide by zero or leave the range of asin or acos are caught
 * first.
 */
#include "platform/engine/Math.h"

#include <algorithm>
#include <cmath>

namespace cd::math {

Quaternion Euler(const Vector3& d) {
    const Quaternion qx = glm::angleAxis(d.x * kDeg2Rad, Vector3(1, 0, 0));
    const Quaternion qy = glm::angleAxis(d.y * kDeg2Rad, Vector3(0, 1, 0));
    const Quaternion qz = glm::angleAxis(d.z * kDeg2Rad, Vector3(0, 0, 1));
    // The rightmost factor acts first on a vector: roll, then pitch, then yaw.
    return qy * qx * qz;
}

static float Wrap360(float deg) {
    float r = std::fmod(deg, 360.f);
    // fmod keeps the sign of its input, so -30 becomes 330.
    if (r < 0) r += 360.f;
    // Adding 360 to a tiny negative such as -0.00001 rounds to 360 itself, which must read as 0.
    if (r >= 360.f - 1e-4f) r = 0;
    return r;
}

Vector3 EulerAngles(const Quaternion& qin) {
    // Inverse of Euler(): R = Ry * Rx * Rz.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(qin));
    // Column-major: m[col][row]. Row 1, col 2 is -sin(x).
    const float sx = std::clamp(-m[2][1], -1.f, 1.f);
    float x = std::asin(sx);
    float y, z;
    // Within about 0.8 degrees of vertical both atan2 pairs below shrink towards zero and lose the
    // angle.
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down: roll folds into yaw.
        y = std::atan2(-m[0][2], m[0][0]);
        // At pitch 90, yaw 30 with roll 10 comes back as yaw 20 and roll 0, the same rotation.
        z = 0;
    }
    return {Wrap360(x * kRad2Deg), Wrap360(y * kRad2Deg), Wrap360(z * kRad2Deg)};
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    if (glm::length(forward) < 1e-6f) return Quaternion(1, 0, 0, 0);
    const Vector3 f = glm::normalize(forward);
    Vector3 r = glm::cross(up, f);
    // With up parallel to forward the cross product vanishes, so z stands in as the hint; if
    // forward lies along z too, x becomes right.
    if (glm::length(r) < 1e-6f) r = glm::cross(Vector3(0, 0, 1), f);
    if (glm::length(r) < 1e-6f) r = Vector3(1, 0, 0);
    r = glm::normalize(r);
    // f and r are perpendicular unit vectors, so u is one as well and the matrix is a pure
    // rotation, as quat_cast needs.
    const Vector3 u = glm::cross(f, r);
    glm::mat3 m;
    m[0] = r;
    m[1] = u;
    m[2] = f;
    return glm::normalize(glm::quat_cast(m));
}

Quaternion AngleAxis(float degrees, const Vector3& axis) {
    return glm::angleAxis(degrees * kDeg2Rad, glm::normalize(axis));
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return glm::normalize(glm::slerp(a, b, Clamp01(t)));
}

Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
    return a + (b - a) * Clamp01(t);
}
float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
float Clamp(float v, float lo, float hi) {
    // The upper bound is applied last, so hi wins if lo is greater.
    return std::min(std::max(v, lo), hi);
}
float Clamp01(float v) {
    return Clamp(v, 0.f, 1.f);
}
float Distance(const Vector3& a, const Vector3& b) {
    return glm::length(a - b);
}

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta) {
    const Vector3 d = target - current;
    const float len = glm::length(d);
    // Stops on the target instead of passing it: from 9 towards 10 with a step of 3 gives 10. It
    // also keeps a zero length out of the division.
    if (len <= maxDelta || len < 1e-9f) return target;
    return current + d / len * maxDelta;
}

float Angle(const Vector3& a, const Vector3& b) {
    const float la = glm::length(a), lb = glm::length(b);
    if (la < 1e-9f || lb < 1e-9f) return 0;
    // Rounding can push the cosine just past 1, where acos gives NaN.
    return std::acos(Clamp(glm::dot(a, b) / (la * lb), -1.f, 1.f)) * kRad2Deg;
}

bool Approximately(float a, float b) {
    // The tolerance is 1e-6 up to magnitude 1 and grows with the values above it, to about 0.001
    // at 1000.
    return std::abs(a - b) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), 1e-6f);
}

}  // namespace cd::math
