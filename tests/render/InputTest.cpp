// The device layer: SDL events to the named axes and vehicle controls, as the
// engine's Input table then serves them. Events are built by hand, so no
// device (and no SDL start-up) is needed.
#include <gtest/gtest.h>

#include "platform/engine/Input.h"
#include "platform/input/InputDevices.h"
#include "platform/services/DevLog.h"

namespace cd {
namespace {

// Feeds hand-built SDL events into InputDevices and checks what comes out, both from InputDevices
// itself and from the Input table that game code reads. The three builders zero the event and fill
// in the fields the tests depend on. The fixture's Frame then runs BeginFrame, HandleEvent per
// event and Update, the step after which the axes are read. InputDevices and Input hold static
// state, so the fixture resets both around a test; without that a held key could leak into the
// next one. Key axes move with dt, so a test picks its frame length to catch a value half way or
// at its end.
SDL_Event KeyEvent(SDL_Scancode sc, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = sc;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

SDL_Event PadAxis(SDL_GameControllerAxis axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = static_cast<Uint8>(axis);
    e.caxis.value = value;
    return e;
}

SDL_Event PadButtonEvent(SDL_GameControllerButton b, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.button = static_cast<Uint8>(b);
    return e;
}

class InputMapping : public ::testing::Test {
  protected:
    // The devices go first because their reset publishes zeros into the Input table; Input::Reset
    // then clears that table last.
    void SetUp() override {
        InputDevices::Reset();
        Input::Reset();
        DevLog::Clear();
    }
    void TearDown() override {
        InputDevices::Reset();
        Input::Reset();
    }
    // One frame of `dt` with these events.
    void Frame(std::initializer_list<SDL_Event> events, float dt = 0.1f) {
        // The order matters: BeginFrame closes the previous frame, so one-frame edges and mouse
        // motion end there or in the steps after it, and Update comes last to turn this frame's
        // events into axis values. An empty event list is still a full frame in which held keys
        // stay held.
        InputDevices::BeginFrame();
        for (const auto& e : events)
            InputDevices::HandleEvent(e);
        InputDevices::Update(dt);
    }
};

// The eased value takes several frames, while DeviceAxisRaw jumps straight to the key's state.
// With W held for four frames of 0.1 s the axis goes 0.3, 0.6, 0.9 and then 1.2, clamped to 1. On
// release it falls at the same rate, 1 - 0.3 = 0.7.
TEST_F(InputMapping, KeysEaseTheAxisInAndOut) {
    Frame({KeyEvent(SDL_SCANCODE_W, true)});
    EXPECT_NEAR(Input::GetAxis("Vertical"), 0.3f, 1e-5f);  // 3 units per second for 0.1 s
    EXPECT_EQ(InputDevices::DeviceAxisRaw("Vertical"), 1.0f);
    EXPECT_TRUE(InputDevices::GetKeyDown(Key::W));
    Frame({});
    Frame({});
    Frame({});
    EXPECT_EQ(Input::GetAxis("Vertical"), 1.0f) << "clamped at full";
    EXPECT_FALSE(InputDevices::GetKeyDown(Key::W)) << "the edge lasts one frame";
    EXPECT_TRUE(InputDevices::GetKey(Key::W));
    Frame({KeyEvent(SDL_SCANCODE_W, false)});
    EXPECT_NEAR(Input::GetAxis("Vertical"), 0.7f, 1e-5f);
    EXPECT_EQ(InputDevices::DeviceAxisRaw("Vertical"), 0.0f);
    EXPECT_TRUE(InputDevices::GetKeyUp(Key::W));
}

// Reversing drops the old value before easing the other way. From 1.0, one frame of 0.1 s gives 0
// - 0.3 = -0.3; easing straight down from 1.0 would give 0.7.
TEST_F(InputMapping, TheOppositeKeyStartsFromRest) {
    Frame({KeyEvent(SDL_SCANCODE_RIGHT, true)}, 1.0f);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 1.0f);
    Frame({KeyEvent(SDL_SCANCODE_RIGHT, false), KeyEvent(SDL_SCANCODE_LEFT, true)}, 0.1f);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.3f, 1e-5f);
    // Both arrows held cancel out.
    Frame({KeyEvent(SDL_SCANCODE_RIGHT, true)}, 1.0f);
    // LEFT is still held from the previous frame, as no key-up was sent for it, so pressing RIGHT
    // again makes -1 + 1 = 0.
    EXPECT_EQ(InputDevices::DeviceAxisRaw("Horizontal"), 0.0f);
}

TEST_F(InputMapping, KeyRepeatIsNotANewPress) {
    Frame({KeyEvent(SDL_SCANCODE_ESCAPE, true)});
    EXPECT_TRUE(InputDevices::GetKeyDown(Key::Escape));
    // The third argument sets SDL's repeat flag, which is what tells this key-down from a first
    // press. The key must count as held without raising a second GetKeyDown edge.
    Frame({KeyEvent(SDL_SCANCODE_ESCAPE, true, true)});
    EXPECT_FALSE(InputDevices::GetKeyDown(Key::Escape));
    EXPECT_TRUE(InputDevices::GetKey(Key::Escape));
}

TEST_F(InputMapping, LosingFocusReleasesHeldKeys) {
    Frame({KeyEvent(SDL_SCANCODE_W, true), KeyEvent(SDL_SCANCODE_SPACE, true)}, 1.0f);
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // No key-up events are sent, so the release has to come from the focus event itself. The frame
    // lasts 1 s, long enough at 3 units per second for the axis to ease from 1 back to 0.
    Frame({focus}, 1.0f);
    EXPECT_FALSE(InputDevices::GetKey(Key::W));
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f);
    EXPECT_FALSE(InputDevices::Vehicle().handbrake);
}

TEST_F(InputMapping, SticksHaveADeadZoneAndUpIsPositive) {
    // The stick range is scaled to -1..1 and the dead zone is 0.15. A value of 3000 is about 0.09
    // and reads as 0. The value 16384 is about 0.5 and is rescaled to (0.5 - 0.15) / 0.85, about
    // 0.41, so output starts from 0 at the edge of the zone. SDL reports stick up as negative, so
    // Y changes sign.
    Frame({PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 3000), PadAxis(SDL_CONTROLLER_AXIS_LEFTY, -32767),
           PadAxis(SDL_CONTROLLER_AXIS_RIGHTX, 16384), PadAxis(SDL_CONTROLLER_AXIS_RIGHTY, 32767)});
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f) << "inside the dead zone";
    EXPECT_EQ(Input::GetAxis("Vertical"), 1.0f) << "stick pushed up";
    EXPECT_EQ(Input::GetAxis("Joystick Move Y"), 1.0f);
    EXPECT_NEAR(Input::GetAxis("Joystick Look X"), (0.5f - 0.15f) / 0.85f, 1e-3f);
    EXPECT_EQ(Input::GetAxis("Joystick Look Y"), -1.0f);
    // Sticks are not eased.
    EXPECT_EQ(InputDevices::DeviceAxisRaw("Vertical"), Input::GetAxis("Vertical"));
}

TEST_F(InputMapping, VehicleControlsFromKeysPadAndTriggers) {
    // Expected values use designated initialisers, which must follow the declaration order of
    // VehicleControls. Fields left out take their defaults, so a case also checks that its input
    // moves no other control.
    struct Case {
        const char* name;
        std::vector<SDL_Event> events;
        VehicleControls expected;
    } cases[] = {
        {"W", {KeyEvent(SDL_SCANCODE_W, true)}, {.throttle = 1}},
        {"S", {KeyEvent(SDL_SCANCODE_S, true)}, {.brake = 1}},
        {"D + space",
         {KeyEvent(SDL_SCANCODE_D, true), KeyEvent(SDL_SCANCODE_SPACE, true)},
         {.steer = 1, .handbrake = true}},
        {"shift", {KeyEvent(SDL_SCANCODE_LSHIFT, true)}, {.lift = 1}},
        {"ctrl + Q",
         {KeyEvent(SDL_SCANCODE_RCTRL, true), KeyEvent(SDL_SCANCODE_Q, true)},
         {.lift = -1, .yaw = -1}},
        {"triggers",
         {PadAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767),
          PadAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767)},
         {.throttle = 1, .brake = 1}},
        {"pad B, Y, RB",
         {PadButtonEvent(SDL_CONTROLLER_BUTTON_B, true),
          PadButtonEvent(SDL_CONTROLLER_BUTTON_Y, true),
          PadButtonEvent(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true)},
         {.handbrake = true, .lift = 1, .yaw = 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the keys and buttons of the case before; otherwise W from the first case would
        // still give throttle in the second.
        InputDevices::Reset();
        InputDevices::BeginFrame();
        for (const auto& e : c.events)
            InputDevices::HandleEvent(e);
        // A full second lets the eased keys reach 1 or -1, so the exact comparisons below hold.
        InputDevices::Update(1.0f);
        VehicleControls v = InputDevices::Vehicle();
        EXPECT_EQ(v.throttle, c.expected.throttle);
        EXPECT_EQ(v.brake, c.expected.brake);
        EXPECT_EQ(v.steer, c.expected.steer);
        EXPECT_EQ(v.handbrake, c.expected.handbrake);
        EXPECT_EQ(v.lift, c.expected.lift);
        EXPECT_EQ(v.yaw, c.expected.yaw);
        // The same throttle must also be published under its name in the Input table, not just in
        // the struct.
        EXPECT_EQ(Input::GetAxis("throttle"), c.expected.throttle);
    }
}

TEST_F(InputMapping, TouchAndOverridesSitOnTopOfTheDevices) {
    Frame({KeyEvent(SDL_SCANCODE_A, true)}, 1.0f);
    ASSERT_EQ(Input::GetAxis("Horizontal"), -1.0f);
    // A touch value takes the place of the device's value instead of adding to it, and it shows at
    // once, with no frame in between: -1 becomes 0.5.
    Input::SetTouchAxis("Horizontal", 0.5f);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.5f);
    Input::SetOverride("Horizontal", 0.25f);
    Frame({}, 0.1f);  // the devices publish again; the override still wins
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.25f);
    // Both layers have to go before the key shows again. A is still held, so the value falls back
    // to -1.
    Input::ClearOverride("Horizontal");
    Input::ReleaseTouchAxis("Horizontal");
    EXPECT_EQ(Input::GetAxis("Horizontal"), -1.0f) << "back to the key";
    // Vehicle controls come from the devices: an override of Vertical leaves throttle alone.
    Input::SetOverride("Vertical", 1);
    // The extra frame gives the override a chance to reach the vehicle controls, which must not
    // happen. Steer stays at -1 from the held A key.
    Frame({}, 0.1f);
    EXPECT_EQ(Input::GetAxis("throttle"), 0.0f);
    EXPECT_EQ(InputDevices::Vehicle().steer, -1.0f);
}

TEST_F(InputMapping, EveryAxisIsPublishedAndOthersReadZero) {
    // One second brings the keys to full, so some of the axes compared below are not zero.
    Frame({KeyEvent(SDL_SCANCODE_D, true), KeyEvent(SDL_SCANCODE_E, true)}, 1.0f);
    for (const auto& name : InputDevices::AxisNames())
        EXPECT_EQ(Input::GetAxis(name), InputDevices::DeviceAxis(name)) << name;
    EXPECT_EQ(Input::GetAxis("steer"), 1.0f);
    EXPECT_EQ(Input::GetAxis("yaw"), 1.0f);
    // An unknown name gives 0 rather than an error, so a misspelt axis looks like an input at
    // rest.
    EXPECT_EQ(InputDevices::DeviceAxis("Jump"), 0.0f);
    EXPECT_EQ(InputDevices::DeviceAxis("horizontal"), 0.0f) << "names are case-sensitive";
    // A reset publishes zeros, so nothing stays held in the table.
    InputDevices::Reset();
    EXPECT_EQ(Input::GetAxis("steer"), 0.0f);
}

TEST_F(InputMapping, MouseMotionIsPerFrame) {
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.xrel = 20;
    move.motion.yrel = -10;
    move.motion.x = 100;
    move.motion.y = 50;
    // The same event twice shows that motion adds up within a frame: 2 x 20 = 40 pixels read as
    // 4.0, a factor of 0.1. The y motion of -20 gives +2.0, because SDL's y grows downwards. The
    // position is absolute and is not summed.
    Frame({move, move});
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 4.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), 2.0f) << "moving up is positive";
    EXPECT_EQ(InputDevices::MousePosition(), glm::vec2(100, 50));
    Frame({});
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);
}

TEST_F(InputMapping, PointersForMouseAndFingers) {
    // Finger positions arrive as fractions of the window, so the size must be known first: 0.5 x
    // 1280 = 640 and 0.25 x 720 = 180. Mouse positions are already in pixels.
    InputDevices::SetWindowSize(1280, 720);
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 30;
    down.button.y = 40;
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 7;
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.25f;
    // SDL's copy of the finger as a mouse click must not make a third pointer.
    SDL_Event synthetic = down;
    synthetic.button.which = SDL_TOUCH_MOUSEID;
    Frame({down, finger, synthetic});
    ASSERT_EQ(InputDevices::Pointers().size(), 2u);
    const Pointer& mouse = InputDevices::Pointers()[0];
    EXPECT_EQ(mouse.id, InputDevices::kMousePointer);
    EXPECT_TRUE(mouse.pressed && mouse.held);
    EXPECT_EQ(mouse.position, glm::vec2(30, 40));
    EXPECT_EQ(InputDevices::Pointers()[1].position, glm::vec2(640, 180));

    SDL_Event up = down;
    up.type = SDL_MOUSEBUTTONUP;
    // A released pointer stays listed for the frame of its release, so readers can see the
    // released flag. The finger sends nothing here and stays held, yet loses its pressed flag.
    Frame({up});
    ASSERT_EQ(InputDevices::Pointers().size(), 2u);
    EXPECT_TRUE(InputDevices::Pointers()[0].released);
    EXPECT_FALSE(InputDevices::Pointers()[0].held);
    EXPECT_FALSE(InputDevices::Pointers()[1].pressed) << "pressed lasts one frame";
    Frame({});
    ASSERT_EQ(InputDevices::Pointers().size(), 1u) << "a released pointer leaves the next frame";
    EXPECT_EQ(InputDevices::Pointers()[0].id, 7);
}

TEST_F(InputMapping, VibrationWithoutAControllerIsCountedOnly) {
    EXPECT_EQ(InputDevices::ControllerCount(), 0);
    // Calls count even when there is no device to shake, which lets a test observe them without
    // hardware.
    InputDevices::Vibrate();
    InputDevices::Vibrate();
    EXPECT_EQ(InputDevices::VibrationCount(), 2);
}

}  // namespace
}  // namespace cd
