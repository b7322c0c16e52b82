// On-screen sticks and pedals: pointers drive the Input table's touch values.
#include "platform/ui/OnScreenPedal.h"
#include "platform/ui/OnScreenStick.h"
#include "tests/ui/UiFixture.h"

namespace cd::test {
namespace {

const char* kControls =
    R"([{"name": "Controls", "components": [{"component": "Canvas"}], "children": [
  {"name": "Stick", "position": [-450, -180, 0], "components": [{"component": "RectTransform", "sizeDelta": [200, 200]},
    {"component": "OnScreenStick", "movementRange": 50}]},
  {"name": "Gas", "position": [500, -200, 0], "components": [{"component": "RectTransform", "sizeDelta": [120, 160]},
    {"component": "OnScreenPedal", "axis": "throttle", "label": "GAS"}]},
  {"name": "Brake", "position": [350, -200, 0], "components": [{"component": "RectTransform", "sizeDelta": [120, 160]},
    {"component": "OnScreenPedal", "axis": "brake"}]}]}])";

class Sticks : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        Load(kControls);
        Frame();
        // The stick is 450 left of and 180 below the screen centre, which puts this point at (190,
        // 540). Tests add pixel offsets to it, and one pixel is one unit at this screen size.
        stick = CentreOf("Controls/Stick");
    }
    Vector2 stick;
};

TEST_F(Sticks, TheStickFollowsItsPointerWithinItsRange) {
    FrameWith({Finger(SDL_FINGERDOWN, 4, stick)});
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    // 25 units right and 25 up (screen y down): half the range each way.
    FrameWith({Finger(SDL_FINGERMOTION, 4, stick + Vector2(25, -25))});
    // The range is 50 units, so an offset of 25 reads as 25 / 50 = 0.5.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.5f, 0.02f);
    EXPECT_NEAR(Input::GetAxis("Vertical"), 0.5f, 0.02f);
    // Far out: clamped to the edge of the range, direction kept.
    FrameWith({Finger(SDL_FINGERMOTION, 4, stick + Vector2(0, 400))});
    // 400 pixels down is y = 940, below the 720 high window. The finger keeps the stick it
    // pressed, and the value stops at -1.
    EXPECT_NEAR(Input::GetAxis("Vertical"), -1.0f, 0.02f);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.0f, 0.02f);
    FrameWith({Finger(SDL_FINGERUP, 4, stick + Vector2(0, 400))});
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f);
    EXPECT_FALSE(At("Controls/Stick")->GetComponent<OnScreenStick>()->held());
}

TEST_F(Sticks, TwoFingersDriveTheStickAndAPedalAtOnce) {
    const Vector2 gas = CentreOf("Controls/Gas");
    // Finger 1 lands 50 units left of the centre and reads -1 with no motion event. The value is
    // measured from the middle of the stick, not from where the touch began.
    FrameWith({Finger(SDL_FINGERDOWN, 1, stick + Vector2(-50, 0)), Finger(SDL_FINGERDOWN, 2, gas)});
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -1.0f, 0.02f);
    EXPECT_EQ(Input::GetAxis("throttle"), 1.0f);
    EXPECT_EQ(Input::GetAxis("brake"), 0.0f);
    // The gas finger slides onto the brake: the pedal it took stays held.
    FrameWith({Finger(SDL_FINGERMOTION, 2, CentreOf("Controls/Brake"))});
    EXPECT_EQ(Input::GetAxis("throttle"), 1.0f);
    FrameWith({Finger(SDL_FINGERUP, 2, CentreOf("Controls/Brake"))});
    // The release happens over the brake, but it frees the pedal the finger first pressed.
    EXPECT_EQ(Input::GetAxis("throttle"), 0.0f);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -1.0f, 0.02f) << "the stick finger is still down";
}

TEST_F(Sticks, HidingControlsWhileHeldReleasesThem) {
    const Vector2 gas = CentreOf("Controls/Gas");
    FrameWith({Mouse(SDL_MOUSEBUTTONDOWN, stick + Vector2(50, 0)), Finger(SDL_FINGERDOWN, 9, gas)});
    // These are ASSERTs because the zero checks below would prove nothing if the controls had
    // never been held.
    ASSERT_NEAR(Input::GetAxis("Horizontal"), 1.0f, 0.02f);
    ASSERT_EQ(Input::GetAxis("throttle"), 1.0f);
    At("Controls")->SetActive(false);  // the control scheme switches away
    // No frame runs between hiding and this check, so the release has to happen during
    // deactivation. Left to a later update, the old values would still be readable here.
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    EXPECT_EQ(Input::GetAxis("throttle"), 0.0f);
    // The pointers go up only after their controls are gone, and these late events must not bring
    // a value back.
    FrameWith({Mouse(SDL_MOUSEBUTTONUP, stick + Vector2(50, 0)), Finger(SDL_FINGERUP, 9, gas)});
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
}

TEST_F(Sticks, ScriptOverridesStillWinOverTheSticks) {
    FrameWith({Finger(SDL_FINGERDOWN, 1, stick + Vector2(50, 0))});
    Input::SetOverride("Horizontal", -0.25f);
    EXPECT_EQ(Input::GetAxis("Horizontal"), -0.25f);
    Input::ClearOverride("Horizontal");
    // The finger never moved or lifted, and no frame has run since. The override only hid the
    // touch value, which shows again once it is cleared.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 1.0f, 0.02f);
}

}  // namespace
}  // namespace cd::test
