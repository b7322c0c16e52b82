// The walking character: moves and turns by the stick, relative to the main
// camera's heading, with one step of delay on the speed move.
#include "ActorsFixture.h"

namespace cd::test {
namespace {

class Walking : public ActorsFixture {
  protected:
    void Hold(float vertical, float horizontal) {
        Input::SetOverride(axis::kVertical, vertical);
        Input::SetOverride(axis::kHorizontal, horizontal);
    }
    float SpeedParam(Character_Controller* cc) {
        return cc->GetComponent<Animator>()->GetFloat("Speed");
    }
};

TEST_F(Walking, NoInputNoMoveAndNoSpeedMoveFromTheNextStep) {
    Ground();
    MainCamera(40);
    // Held a little above the ground: only the speed move applies gravity, so
    // the character drops on the first step and hangs still once it stops.
    Character_Controller* cc = Walker({3, 0.3f, 4});
    const Quaternion before = cc->transform().rotation();
    Frames(1);
    EXPECT_FALSE(cc->simM) << "no input: the speed move is off from the next step";
    const Vector3 afterFirst = cc->transform().position();
    EXPECT_LT(afterFirst.y, 0.3f) << "the first step's speed move still ran (gravity)";
    Frames(20);
    const Vector3 p = cc->transform().position();
    EXPECT_FLOAT_EQ(p.y, afterFirst.y) << "no speed move, so no gravity";
    EXPECT_NEAR(p.x, 3.f, 1e-4f);
    EXPECT_NEAR(p.z, 4.f, 1e-4f);
    EXPECT_LT(AngleDiff(Yaw(cc->transform().rotation()), Yaw(before)), 1e-3f) << "no turn";
    EXPECT_EQ(SpeedParam(cc), 0.f);
    EXPECT_EQ(cc->vec, Vector3(0));
}

TEST_F(Walking, CancellingStickCountsAsNoInputButStillMovesThatStep) {
    Ground();
    MainCamera(90);
    Character_Controller* cc = Walker({0, 0, 0}, 300);
    Frames(3);  // settle on the ground, heading 0
    const Vector3 start = cc->transform().position();
    Hold(0.5f, -0.5f);
    Frames(1);
    // s = |0.5| + |-0.5| = 1: one step of 1 x 0.02 x 300 / 100 = 0.06 along
    // the current heading (world forward), but no turn towards the camera.
    EXPECT_NEAR(glm::length(cc->vec), 0.06f, 1e-5f);
    EXPECT_GT(cc->transform().position().z - start.z, 0.055f) << "the displacement move ran";
    EXPECT_LT(AngleDiff(Yaw(cc->transform().rotation()), 0), 1e-3f) << "no turn";
    EXPECT_FALSE(cc->simM);
    EXPECT_FLOAT_EQ(SpeedParam(cc), 1.f);
}

TEST_F(Walking, TurnsAFifthOfTheRemainingWayPerStep) {
    Ground();
    MainCamera(0);
    Character_Controller* cc = Walker({0, 0, 0});
    Hold(0, 1);  // full right: the camera's yaw + 90
    Frames(1);
    EXPECT_NEAR(Yaw(cc->transform().rotation()), 18.f, 1e-3f);  // 0.2 x 90
    Frames(1);
    EXPECT_NEAR(Yaw(cc->transform().rotation()), 18.f + 0.2f * 72.f, 1e-3f);
}

TEST_F(Walking, HeadingFollowsTheCameraYawByStickDirection) {
    struct Case {
        float vertical, horizontal, cameraYaw, heading;
    };
    const Case cases[] = {
        {1, 0, 30, 30},              // forward: along the camera
        {-1, 0, 30, 210},            // full backward: turned around
        {0, 1, 30, 120},             // right: +90
        {0, -1, 30, 300},            // left: -90
        {1, 0.5f, 0, 45},            // forward and half right
        {-1, 0.5f, 0, 135},          // backward: the sideways part is mirrored (180 - 45)
        {-0.5f, -0.25f, 0, 202.5f},  // backward, a quarter left: 180 + 22.5
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stick " << c.vertical << ", " << c.horizontal
                                        << " camera " << c.cameraYaw);
        World w;
        PhysicsWorld pw(w);
        GameObject* ground = w.CreateObject("Ground");
        ground->transform().SetPosition({0, -0.5f, 0});
        ground->SetActive(false);
        ground->AddComponent<BoxCollider>()->size = {400, 1, 400};
        ground->SetActive(true);
        GameObject* cam = w.CreateObject("Cam");
        cam->tag = "MainCamera";
        cam->transform().SetRotation(math::Euler({0, c.cameraYaw, 0}));
        cam->AddComponent<Camera>();
        GameObject* g = w.CreateObject("Character");
        g->SetActive(false);
        g->AddComponent<CharacterController>()->center = {0, 1, 0};
        g->AddComponent<cnController>();
        auto* cc = g->AddComponent<Character_Controller>();
        cc->smoothMove = 300;
        g->SetActive(true);
        Hold(c.vertical, c.horizontal);
        for (int i = 0; i < 60; ++i)
            w.Frame(0.02f);
        EXPECT_LT(AngleDiff(Yaw(g->transform().rotation()), c.heading), 0.05f);
        // It walks the way it faces, at (|v| + |h|) x 3 units per second.
        const Vector3 before = g->transform().position();
        w.Frame(0.02f);
        const Vector3 step = g->transform().position() - before;
        const float rad = c.heading * math::kDeg2Rad;
        const float len = (std::fabs(c.vertical) + std::fabs(c.horizontal)) * 0.06f;
        EXPECT_NEAR(step.x, std::sin(rad) * len, 0.01f);
        EXPECT_NEAR(step.z, std::cos(rad) * len, 0.01f);
    }
}

TEST_F(Walking, SpeedParameterIsTheStickSumClampedToOne) {
    Ground();
    Character_Controller* cc = Walker({0, 0, 0});
    const std::pair<Vector2, float> cases[] = {
        {{0.3f, 0}, 0.3f}, {{-0.2f, 0.1f}, 0.3f}, {{1, 1}, 1.f}, {{0, -0.6f}, 0.6f}};
    for (const auto& [stick, speed] : cases) {
        Hold(stick.x, stick.y);
        Frames(1);
        EXPECT_NEAR(SpeedParam(cc), speed, 1e-6f) << stick.x << ", " << stick.y;
    }
}

TEST_F(Walking, WithoutACameraForwardIsWorldNorth) {
    Ground();
    Character_Controller* cc = Walker({0, 0, 0});
    cc->transform().SetRotation(math::Euler({0, 100, 0}));
    Hold(1, 0);
    Frames(60);
    EXPECT_LT(AngleDiff(Yaw(cc->transform().rotation()), 0), 0.05f);
}

TEST_F(Walking, StopsAtAWallAlongItsWay) {
    Ground();
    GameObject* wall = Object("Wall", {0, 1, 3});
    wall->SetActive(false);
    wall->AddComponent<BoxCollider>()->size = {10, 2, 1};
    wall->SetActive(true);
    MainCamera(0);
    Character_Controller* cc = Walker({0, 0, 0});
    Hold(1, 0);
    Frames(100);  // 3 m/s for 2 s: it would be at z 6 without the wall
    EXPECT_LT(cc->transform().position().z, 2.5f - 0.35f + 0.01f);
    EXPECT_GT(cc->transform().position().z, 2.f);
}

}  // namespace
}  // namespace cd::test
