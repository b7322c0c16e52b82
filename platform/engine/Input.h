#pragma once
// Input: the named axes and buttons game code reads ("Horizontal", "Vertical",
// "Joystick Look X", "Joystick Look Y", "Mouse X", "Mouse Y") and the vehicle
// controls ("throttle", "brake", "steer", "handbrake", "lift", "yaw").
//
// Three writers, one reader:
//  - device back ends (keyboard, mouse, game controller) write with
//    SetDeviceAxis once per frame at FrameBegin;
//  - on-screen sticks and pedals write with SetTouchAxis while held;
//  - scripts and tests hold a value with SetOverride until ClearOverride.
// GetAxis returns the override when one is held, else the touch value when it
// is held, else the device value; values are in [-1, 1] (mouse deltas may be
// larger). Unknown names read 0. Main thread only.
#include <string>
#include <string_view>

namespace cd {

namespace axis {
inline constexpr const char* kHorizontal = "Horizontal";
inline constexpr const char* kVertical = "Vertical";
inline constexpr const char* kLookX = "Joystick Look X";
inline constexpr const char* kLookY = "Joystick Look Y";
inline constexpr const char* kMouseX = "Mouse X";
inline constexpr const char* kMouseY = "Mouse Y";
inline constexpr const char* kThrottle = "throttle";
inline constexpr const char* kBrake = "brake";
inline constexpr const char* kSteer = "steer";
inline constexpr const char* kHandbrake = "handbrake";
inline constexpr const char* kLift = "lift";
inline constexpr const char* kYaw = "yaw";
}  // namespace axis

class Input {
  public:
    static float GetAxis(std::string_view name);
    static void SetDeviceAxis(std::string_view name, float value);
    static void SetTouchAxis(std::string_view name, float value);
    static void ReleaseTouchAxis(std::string_view name);
    static void SetOverride(std::string_view name, float value);
    static void ClearOverride(std::string_view name);
    // Forgets every device, touch and override value.
    static void Reset();

    // Buttons by name ("Pause", "Fire"): pressed this frame.
    static bool GetButtonDown(std::string_view name);
    static void PressButton(std::string_view name);  // for the current frame
    static void EndFrame();                          // clears this frame's presses

    // While blocked (a full-window ad or alert box is up) every axis reads 0
    // and no button is down; the values written meanwhile are kept for after.
    static void SetBlocked(bool blocked);
    static bool Blocked();
};

}  // namespace cd
