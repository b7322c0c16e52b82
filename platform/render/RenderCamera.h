#pragma once
// RenderCamera: what the renderer needs of a camera. The world is left-handed
// as drawn (x right, y up, z forward), so view and projection come from glm's
// LH functions; the field of view is vertical, in degrees.
#include "platform/render/GlmConfig.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace cd {

struct RenderCamera {
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec3 position{0, 0, 0};
    float fieldOfView = 60;  // degrees, vertical
    float nearClip = 0.3f;   // metres
    float farClip = 1000;    // metres

    // Camera at `position` turned by `rotation` (it looks along rotation * +z).
    static RenderCamera FromPose(const glm::vec3& position, const glm::quat& rotation,
                                 float fieldOfView, float aspect, float nearClip, float farClip);
    // Camera at `eye` looking at `target` with +y up.
    static RenderCamera LookAt(const glm::vec3& eye, const glm::vec3& target, float fieldOfView,
                               float aspect, float nearClip, float farClip);
};

}  // namespace cd
