/*
 * Builds a camera's view and projection matrices from a pose or from a target point. Both
 * factories reduce their input to an eye, a forward and an up vector, and Make bounds the lens
 * values before glm sees them.
 */
#include "platform/render/RenderCamera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace cd {
namespace {

RenderCamera Make(const glm::vec3& eye, const glm::vec3& forward, const glm::vec3& up, float fov,
                  float aspect, float nearClip, float farClip) {
    RenderCamera c;
    c.position = eye;
    c.fieldOfView = std::clamp(fov, 1.0f, 179.0f);
    c.nearClip = std::max(nearClip, 1e-3f);
    // Keeps the depth range from being empty or reversed: near 0.3 with far 0.1 gives far 0.6.
    c.farClip = std::max(farClip, c.nearClip * 2);
    // A zero, negative, infinite or NaN aspect falls back to a square view.
    float a = aspect > 0 && std::isfinite(aspect) ? aspect : 1.0f;
    c.view = glm::lookAtLH(eye, eye + forward, up);
    c.projection = glm::perspectiveLH_NO(glm::radians(c.fieldOfView), a, c.nearClip, c.farClip);
    return c;
}

}  // namespace

RenderCamera RenderCamera::FromPose(const glm::vec3& position, const glm::quat& rotation, float fov,
                                    float aspect, float nearClip, float farClip) {
    return Make(position, rotation * glm::vec3(0, 0, 1), rotation * glm::vec3(0, 1, 0), fov, aspect,
                nearClip, farClip);
}

RenderCamera RenderCamera::LookAt(const glm::vec3& eye, const glm::vec3& target, float fov,
                                  float aspect, float nearClip, float farClip) {
    glm::vec3 forward = target - eye;
    // With eye and target within a micrometre there is no direction to normalise, so the camera
    // looks along +z.
    if (glm::dot(forward, forward) < 1e-12f) forward = {0, 0, 1};
    forward = glm::normalize(forward);
    // Looking straight up or down: any up that is not parallel will do.
    glm::vec3 up = std::fabs(forward.y) > 0.999f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    return Make(eye, forward, up, fov, aspect, nearClip, farClip);
}

}  // namespace cd
