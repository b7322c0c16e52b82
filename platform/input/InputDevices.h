#pragma once
// InputDevices: keyboard, mouse, touch and game controllers — the device
// layer under the engine's Input table. It turns SDL events into the named
// axes and the vehicle controls and publishes them as the table's device
// values; game code reads them with Input::GetAxis, and on-screen sticks and
// scripts write the table's touch and override values on top.
// Keys, game-controller buttons and pointers are read here directly.
//
// Frame protocol (main thread only):
//   1. BeginFrame()         clears the per-frame edges and the mouse delta
//   2. HandleEvent(e)       for every SDL event of the frame
//   3. Update(dt)           eases the keyboard axes towards their keys and
//                           publishes every axis with Input::SetDeviceAxis
// Without a window (headless) nothing runs and the device values stay 0.
//
// Axes, all in [-1, 1] unless noted:
//   "Horizontal", "Vertical"            arrows / WASD, left stick (up is +1)
//   "Joystick Move X", "Joystick Move Y" left stick; the on-screen move stick
//   "Joystick Look X", "Joystick Look Y" right stick; the on-screen look stick
//   "Mouse X", "Mouse Y"                pointer motion this frame x 0.1 (up is +)
//   "throttle", "brake"                 in [0, 1]: W/Up, S/Down, triggers
//   "steer"                             as "Horizontal"
//   "handbrake"                         0 or 1: space, pad B
//   "lift"                              shift +1, ctrl -1; pad Y +1, pad A -1
//   "yaw"                               E +1, Q -1; pad shoulders
// The vehicle controls derive from the device values above (an override of
// "Vertical" in the table does not move "throttle": override that by name).
#include <SDL2/SDL_events.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"

namespace cd {

// Keys the game reads directly.
enum class Key {
    Left,
    Right,
    Up,
    Down,
    W,
    A,
    S,
    D,
    Q,
    E,
    H,
    Space,
    LeftShift,
    RightShift,
    LeftCtrl,
    RightCtrl,
    Escape,
    Return,
    F3,
    F11,
    Tab,
    M,
    Count
};

// Game-controller buttons in SDL's layout (A is the bottom face button).
enum class PadButton {
    A,
    B,
    X,
    Y,
    Back,
    Start,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    Count
};

// The controls a vehicle reads each physics step.
struct VehicleControls {
    float throttle = 0;  // [0, 1]
    float brake = 0;     // [0, 1]
    float steer = 0;     // [-1, 1], right is +
    bool handbrake = false;
    float lift = 0;  // [-1, 1], up is +
    float yaw = 0;   // [-1, 1], right is +
};

// A mouse button or a finger on the screen, in window pixels (y down).
struct Pointer {
    long long id = 0;  // kMousePointer for the left mouse button, else the finger id
    glm::vec2 position{0, 0};
    bool held = false;      // down now
    bool pressed = false;   // went down this frame
    bool released = false;  // went up this frame
};

class InputDevices {
  public:
    static constexpr long long kMousePointer = -1;

    // Frame protocol, see the top of this file.
    static void BeginFrame();
    static void HandleEvent(const SDL_Event& event);
    static void Update(float unscaledDeltaTime);

    // Device value of a named axis (keyboard axes ease in and out at 3 units
    // per second); 0 for a name not in the table above.
    static float DeviceAxis(std::string_view name);
    // Unsmoothed device value (keys read -1, 0 or 1).
    static float DeviceAxisRaw(std::string_view name);
    // Every axis name the devices write, in the order of the table above.
    static const std::vector<std::string>& AxisNames();

    // Vehicle controls from the devices alone.
    static VehicleControls Vehicle();

    static bool GetKey(Key key);
    static bool GetKeyDown(Key key);  // went down this frame
    static bool GetKeyUp(Key key);    // went up this frame
    static bool GetPadButton(PadButton button);
    static bool GetPadButtonDown(PadButton button);

    // Pointer position of the mouse in window pixels (y down).
    static glm::vec2 MousePosition();
    // The left mouse button and every finger that is down or changed this frame.
    static const std::vector<Pointer>& Pointers();
    // Window size in pixels, used to turn normalised touch positions into pixels.
    static void SetWindowSize(int width, int height);

    // Game controllers: opened when SDL reports them (the game-controller
    // subsystem must be initialised, which the window does).
    static int ControllerCount();
    // Device vibration: a short rumble on every open game controller; nothing
    // when there is none. Counted either way so tests can see the request.
    static void Vibrate();
    static int VibrationCount();

    // Back to the start-up state: keys up, no pointers, counters 0, and zeros
    // published. Open controllers stay open.
    static void Reset();
};

}  // namespace cd
