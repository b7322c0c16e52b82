// The guiding arrow facing the viewer: level and towards the target, its
// flat shape turned to the camera wherever the target lies.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "missions/ArrowPointing.h"
#include "platform/engine/World.h"
#include "platform/render/Camera.h"

namespace cd::test {
namespace {

TEST(ArrowPointingFacingTheViewer, TurnsLevelToTheTargetAndNeverShowsItsEdge) {
    World world;
    GameObject* cam = world.CreateObject("Camera");
    cam->transform().SetPosition({0, 3, -8});  // behind and a little above, as the chase camera
    cam->AddComponent<Camera>();
    GameObject* arrow = world.CreateObject("Arrow");
    arrow->transform().SetPosition({0, 3.6f, 1.5f});
    GameObject* shape = world.CreateObject("Shape", arrow);
    auto* pointing = arrow->AddComponent<ArrowPointing>();
    pointing->faceViewer = true;
    GameObject* target = world.CreateObject("Target");
    pointing->SetTarget(target);
    struct Case {
        const char* what;
        Vector3 target;
    };
    for (const Case& c : {Case{"ahead and below", {0, 0, 80}}, Case{"to the left", {-60, 0, 1.5f}},
                          Case{"behind the viewer", {5, 0, -90}}, Case{"up high", {30, 40, 60}}}) {
        SCOPED_TRACE(c.what);
        target->transform().SetPosition(c.target);
        world.Frame(0.02f);
        const Vector3 f = arrow->transform().forward();
        Vector3 flat = c.target - arrow->transform().position();
        flat.y = 0;
        EXPECT_NEAR(f.y, 0, 1e-4) << "turns in the ground plane";
        EXPECT_GT(glm::dot(f, glm::normalize(flat)), 0.999f);
        // The flat shape's face (its up) looks towards the camera.
        const Vector3 toCamera =
            glm::normalize(cam->transform().position() - shape->transform().position());
        EXPECT_GT(glm::dot(shape->transform().up(), toCamera), 0.6f) << "face, not edge";
        // Its point still leads the target's way, as far as the tilt allows.
        EXPECT_GT(glm::dot(shape->transform().forward(), f), 0.f);
    }
}

TEST(ArrowPointingFacingTheViewer, PlainArrowsStillLookStraightAtTheTarget) {
    World world;
    GameObject* arrow = world.CreateObject("Arrow");
    auto* pointing = arrow->AddComponent<ArrowPointing>();
    GameObject* target = world.CreateObject("Target");
    target->transform().SetPosition({0, 10, 10});
    pointing->SetTarget(target);
    world.Frame(0.02f);
    EXPECT_GT(glm::dot(arrow->transform().forward(), glm::normalize(Vector3(0, 1, 1))), 0.999f);
}

}  // namespace
}  // namespace cd::test
