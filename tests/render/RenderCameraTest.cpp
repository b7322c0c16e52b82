// Camera conventions: x right, y up, z forward, as the scene files use them.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "platform/render/RenderCamera.h"

namespace cd {
namespace {

glm::vec3 Ndc(const RenderCamera& c, glm::vec3 world) {
    glm::vec4 clip = c.projection * c.view * glm::vec4(world, 1);
    return glm::vec3(clip) / clip.w;
}

TEST(RenderCamera, LeftHandedAxesProjectAsTheyLook) {
    RenderCamera c = RenderCamera::LookAt({0, 0, 0}, {0, 0, 1}, 60, 16.0f / 9.0f, 0.3f, 100);
    EXPECT_NEAR(Ndc(c, {0, 0, 10}).x, 0, 1e-5f);
    EXPECT_GT(Ndc(c, {1, 0, 10}).x, 0) << "+x is to the right";
    EXPECT_GT(Ndc(c, {0, 1, 10}).y, 0) << "+y is up";
    EXPECT_LT(Ndc(c, {0, 0, 1}).z, Ndc(c, {0, 0, 50}).z) << "nearer is less deep";
    EXPECT_NEAR(Ndc(c, {0, 0, 0.3f}).z, -1, 1e-4f);
    EXPECT_NEAR(Ndc(c, {0, 0, 100}).z, 1, 1e-4f);
    // The vertical field of view: a point at 30 degrees up sits on the top edge.
    EXPECT_NEAR(Ndc(c, {0, std::tan(glm::radians(30.0f)) * 10, 10}).y, 1, 1e-4f);
}

TEST(RenderCamera, PoseYawTurnsTheViewAboutUp) {
    // Yaw +90 degrees about y turns forward (+z) to +x.
    glm::quat yaw = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    RenderCamera c = RenderCamera::FromPose({0, 0, 0}, yaw, 60, 1, 0.3f, 100);
    glm::vec3 ahead = Ndc(c, {10, 0, 0});
    EXPECT_NEAR(ahead.x, 0, 1e-5f);
    EXPECT_NEAR(ahead.y, 0, 1e-5f);
    EXPECT_GT(Ndc(c, {10, 0, -1}).x, 0) << "after turning right, -z is on the right";
}

TEST(RenderCamera, DegenerateInputsStayUsable) {
    // Looking straight down, a zero-length look, a zero aspect and crossed clip planes.
    RenderCamera down = RenderCamera::LookAt({0, 10, 0}, {0, 0, 0}, 60, 1, 0.3f, 100);
    EXPECT_NEAR(Ndc(down, {0, 0, 0}).x, 0, 1e-5f);
    RenderCamera odd = RenderCamera::LookAt({1, 1, 1}, {1, 1, 1}, 0, 0, 5, 1);
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            EXPECT_TRUE(std::isfinite(odd.view[c][r]));
            EXPECT_TRUE(std::isfinite(odd.projection[c][r]));
        }
    EXPECT_GT(odd.farClip, odd.nearClip);
}

}  // namespace
}  // namespace cd
