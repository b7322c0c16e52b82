// The look camera: the look stick's acceleration and dead zone, the yaw and
// pitch limits, the smoothing of the pivot's turn, and the pause.
#include "ActorsFixture.h"

namespace cd::test {
namespace {

class Look : public ActorsFixture {
  protected:
    // The pivot as the character prefab lays it out: under the third-person
    // camera root, with InputControl, SmoothMouseLook and smoothFollowPosition.
    SmoothMouseLook* Pivot(GameObject* target = nullptr) {
        GameObject* root = Object("TPCCamera");
        GameObject* pivot = Object("Pivot", {0, 0, 0}, root);
        pivot->SetActive(false);
        pivot->AddComponent<InputControl>();
        auto* look = pivot->AddComponent<SmoothMouseLook>();
        auto* follow = pivot->AddComponent<smoothFollowPosition>();
        follow->target = target;
        follow->distance = 0;
        follow->height = 1.5f;
        pivot->SetActive(true);
        return look;
    }
    // Frames of 1/60 s: the smoothed frame time settles on 1/60.
    void Frames60(int n) { Frames(n, 1.f / 60.f); }
};

TEST_F(Look, DeadZoneAppliesToTheAcceleratedStick) {
    struct Case {
        float x, y;    // look stick
        float lx, ly;  // published look deltas
    };
    // With a smoothed frame time of 1/60 s the acceleration is v x |v|.
    const float d = (std::sqrt(2.f) * 0.25f - 0.2f) / 0.8f / std::sqrt(2.f);
    const Case cases[] = {
        {0.4f, 0, 0, 0},                             // 0.16: inside the dead zone
        {1, 0, 1, 0},                                // 1 stays 1 after the rescaling
        {0, -1, 0, -1},      {0.5f, 0, 0.0625f, 0},  // 0.25 -> (0.25 - 0.2) / 0.8
        {0.5f, 0.5f, d, d},                          // radial: the pair's length counts
        {0.44f, 0.1f, 0, 0},                         // length of the accelerated pair below 0.2
    };
    SmoothMouseLook* look = Pivot();
    InputControl* in = look->GetComponent<InputControl>();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stick " << c.x << ", " << c.y);
        Input::SetOverride(axis::kLookX, c.x);
        Input::SetOverride(axis::kLookY, c.y);
        Frames60(4);  // at least two physics steps
        EXPECT_NEAR(in->lookX, c.lx, 1e-4f);
        EXPECT_NEAR(in->lookY, c.ly, 1e-4f);
    }
}

TEST_F(Look, AccelerationTakesTheSmoothedFrameTime) {
    SmoothMouseLook* look = Pivot();
    InputControl* in = look->GetComponent<InputControl>();
    Frames(6, 1.f / 30.f);  // smoothed frame time 1/30: the stick counts double
    EXPECT_NEAR(in->AccelerateInput(0.5f), 0.5f, 1e-4f);
    EXPECT_NEAR(in->AccelerateInput(-0.5f), -0.5f, 1e-4f);
}

TEST_F(Look, DesktopAddsThePointerTouchAddsTheStickTerm) {
    SmoothMouseLook* look = Pivot();
    InputControl* in = look->GetComponent<InputControl>();
    Input::SetOverride(axis::kMouseX, 0.3f);
    Input::SetOverride(axis::kMouseY, -0.2f);
    Input::SetOverride(axis::kLookX, 0.4f);  // in the dead zone
    Frames60(4);
    EXPECT_NEAR(in->lookX, 0.3f, 1e-5f);
    EXPECT_NEAR(in->lookY, -0.2f, 1e-5f);

    in->mobileInput = true;  // the pointer is not read; 0.4 x (1/60) x 60 x 10 is added
    Frames60(4);
    EXPECT_NEAR(in->lookX, 4.f, 1e-3f);
    EXPECT_NEAR(in->lookY, 0.f, 1e-5f);
}

TEST_F(Look, ClampAngleWrapsByTheRemainderThenClamps) {
    struct Case {
        float angle, min, max, out;
    };
    const Case cases[] = {
        {370, -360, 360, 10},  {-370, -360, 360, -10}, {720, -360, 360, 0},
        {359, -360, 360, 359}, {100, -85, 85, 85},     {-100, -85, 85, -85},
        {445, -85, 85, 85},    {-275, -85, 85, -85},   {40, -85, 85, 40},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(SmoothMouseLook::ClampAngle(c.angle, c.min, c.max), c.out)
            << c.angle << " in [" << c.min << ", " << c.max << "]";
}

TEST_F(Look, PitchNeverLeavesItsLimitsAndYawWraps) {
    SmoothMouseLook* look = Pivot();
    look->playerMovedTime = 1e6f;         // unsmoothed, so the pivot shows the angles at once
    Input::SetOverride(axis::kLookY, 1);  // 4 degrees per look unit per frame
    Frames60(120);
    EXPECT_FLOAT_EQ(look->rotationY, 85.f);
    const float pitch = math::EulerAngles(look->transform().rotation()).x;
    EXPECT_NEAR(pitch, 360.f - 85.f, 0.01f) << "looking up 85 degrees";

    Input::SetOverride(axis::kLookY, -1);
    Frames60(240);
    EXPECT_FLOAT_EQ(look->rotationY, -85.f);

    Input::ClearOverride(axis::kLookY);
    Frames(2);  // one physics step per frame from here: the deltas are this frame's
    look->rotationX = 350;
    Input::SetOverride(axis::kMouseX, 5);  // 20 degrees of yaw in one frame
    Frames(1);
    EXPECT_NEAR(look->rotationX, 10.f, 1e-3f) << "370 wraps to 10";
    EXPECT_NEAR(look->horizontalDelta, 20.f, 1e-3f);
    EXPECT_NEAR(Yaw(look->transform().rotation()), 10.f, 0.01f);
}

TEST_F(Look, TurnIsSmoothedUnlessThePlayerJustMoved) {
    SmoothMouseLook* look = Pivot();
    Frames60(5);
    look->playerMovedTime = -10;
    look->rotationX = 40;  // no input: the accumulated yaw stays 40
    Frames60(1);
    // 0.35 x (1/60) x 60 / 1 of the way from 0 to 40.
    EXPECT_NEAR(Yaw(look->transform().rotation()), 14.f, 0.05f);
    Frames60(1);
    EXPECT_NEAR(Yaw(look->transform().rotation()), 14.f + 0.35f * 26.f, 0.05f);

    look->playerMovedTime = static_cast<float>(Time::time);  // within 0.1 s: direct
    look->rotationX = 80;
    Frames60(1);
    EXPECT_NEAR(Yaw(look->transform().rotation()), 80.f, 0.01f);
}

TEST_F(Look, RollIsRemovedAndPitchIsSignedUp) {
    SmoothMouseLook* look = Pivot();
    Frames60(2);
    look->playerMovedTime = 1e6f;
    look->originalRotation = math::Euler({0, 30, 25});  // a rolled base
    look->rotationY = 20;                               // looking up
    Frames60(1);
    const Vector3 e = math::EulerAngles(look->transform().rotation());
    EXPECT_NEAR(AngleDiff(e.z, 0), 0, 0.01f) << "no roll";
    EXPECT_GT(look->transform().forward().y, 0.2f) << "a positive pitch looks up";
}

TEST_F(Look, InvertedVerticalLookAndAimingHold) {
    SmoothMouseLook* look = Pivot();
    look->invertVerticalLook = true;
    Input::SetOverride(axis::kMouseY, 1);
    Frames60(2);
    EXPECT_LT(look->rotationY, 0.f);
    const float held = look->rotationY;
    look->dzAiming = true;
    Frames60(3);
    EXPECT_FLOAT_EQ(look->rotationY, held);
}

TEST_F(Look, PausedCameraDoesNotTurnAndReleasesThePointer) {
    SmoothMouseLook* look = Pivot();
    Frames60(3);
    look->playerMovedTime = 1e6f;
    Cursor::lockState = CursorLockMode::Locked;
    Cursor::visible = false;
    Time::timeScale = 0;
    Input::SetOverride(axis::kMouseX, 3);
    const Quaternion before = look->transform().rotation();
    const float yaw = look->rotationX;
    Frames60(30);
    EXPECT_FLOAT_EQ(look->rotationX, yaw);
    EXPECT_EQ(look->transform().rotation(), before);
    EXPECT_EQ(Cursor::lockState, CursorLockMode::None);
    EXPECT_TRUE(Cursor::visible);

    Time::timeScale = 1;
    Frames(1);  // one physics step publishes the held pointer motion
    EXPECT_NEAR(look->rotationX, yaw + 12.f, 1e-3f) << "turns again once resumed";
}

TEST_F(Look, FirstLookTakesTheCharactersHeadingAndKeepsTheAngles) {
    GameObject* character = Object("Character", {5, 0, 5});
    character->transform().SetRotation(math::Euler({0, 135, 0}));
    SmoothMouseLook* look = Pivot(character);
    look->rotationX = 12;
    look->rotationY = -7;
    look->SetCameraFirstLook();
    EXPECT_NEAR(Yaw(look->originalRotation), 135.f, 1e-3f);
    EXPECT_FLOAT_EQ(look->rotationX, 12.f);
    EXPECT_FLOAT_EQ(look->rotationY, -7.f);
}

TEST_F(Look, FirstFrameTakesTheParentsAnglesAndFreezesABody) {
    GameObject* root = Object("TPCCamera");
    root->transform().SetRotation(math::Euler({10, 50, 0}));
    GameObject* pivot = Object("Pivot", {0, 0, 0}, root);
    pivot->SetActive(false);
    auto* body = pivot->AddComponent<Rigidbody>();
    body->isKinematic = true;
    auto* look = pivot->AddComponent<SmoothMouseLook>();
    look->sensitivity = 2.5f;
    pivot->SetActive(true);
    Frames(1);
    EXPECT_TRUE(body->freezeRotation);
    EXPECT_FLOAT_EQ(look->sensitivityAmt, 2.5f);
    const Vector3 e = math::EulerAngles(look->originalRotation);
    EXPECT_NEAR(e.x, 10.f, 1e-3f);
    EXPECT_NEAR(e.y, 50.f, 1e-3f);
}

TEST_F(Look, FollowKeepsThePivotAtTheTargetWithADampedHeight) {
    GameObject* character = Object("Character", {4, 2, 6});
    character->transform().SetRotation(math::Euler({0, 90, 0}));  // heading plays no part
    SmoothMouseLook* look = Pivot(character);
    auto* follow = look->GetComponent<smoothFollowPosition>();
    follow->distance = 3;
    follow->height = 1.5f;
    follow->heightDamping = 5;
    Frames(1);  // from height 0 towards 3.5 by 5 x 0.02 = a tenth
    Vector3 p = look->transform().position();
    EXPECT_NEAR(p.x, 4.f, 1e-5f);
    EXPECT_NEAR(p.z, 3.f, 1e-5f) << "moved back along the world's forward axis";
    EXPECT_NEAR(p.y, 0.35f, 1e-4f);
    Frames(200);
    EXPECT_NEAR(look->transform().position().y, 3.5f, 1e-3f);
}

}  // namespace
}  // namespace cd::test
