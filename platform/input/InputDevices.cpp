/*
 * Turns SDL events into held states, one-frame edges, pointers and named axis values. All of it
 * lives in one shared State: HandleEvent writes device input there, and the queries read it on
 * demand. A frame needs BeginFrame first, to drop the last frame's edges and mouse motion, then
 * HandleEvent for each event, then Update, which eases the keyboard axes and publishes every axis
 * to Input. Vehicle axes are not stored; they are derived from the plain axes, buttons and
 * triggers each time they are asked for.
 */
#include "platform/input/InputDevices.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/engine/Input.h"
#include "platform/services/DevLog.h"

namespace cd {
namespace {

// Internal axis ids, in the order of the table in Input.h.
enum Axis {
    kHorizontal,
    kVertical,
    kMoveX,
    kMoveY,
    kLookX,
    kLookY,
    kMouseX,
    kMouseY,
    // Order matters: Value sends this axis and all after it to VehicleValue, and the ones before
    // it to DeviceValue.
    kThrottle,
    kBrake,
    kSteer,
    kHandbrake,
    kLift,
    kYaw,
    kAxisCount
};

// Indexed by Axis, so the order must match the enum. A new axis without a name here would leave a
// null pointer for AxisId to compare against.
const std::array<const char*, kAxisCount> kAxisNames = {"Horizontal",
                                                        "Vertical",
                                                        "Joystick Move X",
                                                        "Joystick Move Y",
                                                        "Joystick Look X",
                                                        "Joystick Look Y",
                                                        "Mouse X",
                                                        "Mouse Y",
                                                        "throttle",
                                                        "brake",
                                                        "steer",
                                                        "handbrake",
                                                        "lift",
                                                        "yaw"};

// Keyboard axes that ease towards their keys (the rest read devices directly).
enum KeyAxis { kKeyHorizontal, kKeyVertical, kKeyLift, kKeyYaw, kKeyAxisCount };

// Units per second a keyboard axis moves towards a held key and back to rest.
constexpr float kSensitivity = 3.0f;
// At 3 units per second a full key press, or a full return to rest, takes a third of a second.
constexpr float kGravity = 3.0f;
// Both zones are fractions of full travel, applied when the axis event arrives, so padAxes already
// holds the cleaned values.
constexpr float kStickDeadZone = 0.15f;
constexpr float kTriggerDeadZone = 0.05f;
constexpr float kMouseScale = 0.1f;  // pixels of motion to axis units
// SDL rumble strength runs to 0xFFFF, so this is about three quarters of full power.
constexpr Uint16 kRumbleStrength = 0xC000;
constexpr Uint32 kRumbleMs = 250;

// The held field is the current level; down and up are edges that last until the next BeginFrame.
// A tap that starts and ends within one frame leaves both edges set and held false.
struct Button {
    bool held = false;
    bool down = false;
    bool up = false;
};

// Everything the devices have reported so far. Buttons and pad axes are one set shared by all open
// controllers, not one set per controller.
struct State {
    std::array<Button, static_cast<size_t>(Key::Count)> keys{};
    std::array<Button, static_cast<size_t>(PadButton::Count)> pad{};
    std::array<float, SDL_CONTROLLER_AXIS_MAX> padAxes{};  // dead-zoned, SDL signs
    std::array<float, kKeyAxisCount> keyAxes{};            // smoothed keyboard values
    glm::vec2 mouseDelta{0, 0};
    glm::vec2 mousePosition{0, 0};
    // Fingers and the mouse while pressed, plus those released since the last BeginFrame.
    std::vector<Pointer> pointers;
    // Scales finger positions; used until SetWindowSize gives the real size.
    int windowWidth = 1280;
    int windowHeight = 720;
    // Open handles, added by OpenController and closed by CloseController.
    std::vector<SDL_GameController*> controllers;
    int vibrations = 0;
};

// Built on the first call, so it is ready whichever function runs first.
State& S() {
    static State state;
    return state;
}

// The match is exact and case-sensitive; an unknown name gives -1, which the callers turn into an
// axis value of 0.
int AxisId(std::string_view name) {
    for (int i = 0; i < kAxisCount; ++i)
        if (name == kAxisNames[static_cast<size_t>(i)]) return i;
    return -1;
}

// These axes run from 0 to 1, while the other bounded ones run from -1 to 1.
bool IsUnitRange(int axis) {
    return axis == kThrottle || axis == kBrake || axis == kHandbrake;
}

// Mouse axes pass through because they carry motion per frame: 30 pixels give 3.0, which a clamp
// would cut to 1.
float ClampToRange(int axis, float v) {
    if (axis == kMouseX || axis == kMouseY) return v;  // motion is not bounded
    return IsUnitRange(axis) ? std::clamp(v, 0.0f, 1.0f) : std::clamp(v, -1.0f, 1.0f);
}

// Scancodes name physical key positions, so W, A, S and D stay in the same place on any keyboard
// layout. Returns -1 for keys the game does not track.
int KeyFromScancode(SDL_Scancode sc) {
    switch (sc) {
        case SDL_SCANCODE_LEFT:
            return static_cast<int>(Key::Left);
        case SDL_SCANCODE_RIGHT:
            return static_cast<int>(Key::Right);
        case SDL_SCANCODE_UP:
            return static_cast<int>(Key::Up);
        case SDL_SCANCODE_DOWN:
            return static_cast<int>(Key::Down);
        case SDL_SCANCODE_W:
            return static_cast<int>(Key::W);
        case SDL_SCANCODE_A:
            return static_cast<int>(Key::A);
        case SDL_SCANCODE_S:
            return static_cast<int>(Key::S);
        case SDL_SCANCODE_D:
            return static_cast<int>(Key::D);
        case SDL_SCANCODE_Q:
            return static_cast<int>(Key::Q);
        case SDL_SCANCODE_E:
            return static_cast<int>(Key::E);
        case SDL_SCANCODE_H:
            return static_cast<int>(Key::H);
        case SDL_SCANCODE_SPACE:
            return static_cast<int>(Key::Space);
        case SDL_SCANCODE_LSHIFT:
            return static_cast<int>(Key::LeftShift);
        case SDL_SCANCODE_RSHIFT:
            return static_cast<int>(Key::RightShift);
        case SDL_SCANCODE_LCTRL:
            return static_cast<int>(Key::LeftCtrl);
        case SDL_SCANCODE_RCTRL:
            return static_cast<int>(Key::RightCtrl);
        case SDL_SCANCODE_ESCAPE:
            return static_cast<int>(Key::Escape);
        case SDL_SCANCODE_RETURN:
        // The main and keypad Enter keys feed the same Key entry.
        case SDL_SCANCODE_KP_ENTER:
            return static_cast<int>(Key::Return);
        case SDL_SCANCODE_F3:
            return static_cast<int>(Key::F3);
        case SDL_SCANCODE_TAB:
            return static_cast<int>(Key::Tab);
        case SDL_SCANCODE_F11:
            return static_cast<int>(Key::F11);
        case SDL_SCANCODE_M:
            return static_cast<int>(Key::M);
        default:
            return -1;
    }
}

// Returns -1 for buttons without a PadButton here, such as the guide button and stick clicks;
// HandleEvent then ignores them.
int PadFromSdl(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return static_cast<int>(PadButton::A);
        case SDL_CONTROLLER_BUTTON_B:
            return static_cast<int>(PadButton::B);
        case SDL_CONTROLLER_BUTTON_X:
            return static_cast<int>(PadButton::X);
        case SDL_CONTROLLER_BUTTON_Y:
            return static_cast<int>(PadButton::Y);
        case SDL_CONTROLLER_BUTTON_BACK:
            return static_cast<int>(PadButton::Back);
        case SDL_CONTROLLER_BUTTON_START:
            return static_cast<int>(PadButton::Start);
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return static_cast<int>(PadButton::LeftShoulder);
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return static_cast<int>(PadButton::RightShoulder);
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return static_cast<int>(PadButton::DpadUp);
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return static_cast<int>(PadButton::DpadDown);
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return static_cast<int>(PadButton::DpadLeft);
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return static_cast<int>(PadButton::DpadRight);
        default:
            return -1;
    }
}

// Sets an edge only when the level really changes, so repeating the same state is harmless. Edges
// are added, not cleared, which lets a quick tap keep both.
void Press(Button& b, bool down) {
    if (down && !b.held) b.down = true;
    if (!down && b.held) b.up = true;
    b.held = down;
}

bool Held(Key k) {
    return S().keys[static_cast<size_t>(k)].held;
}
bool PadHeld(PadButton b) {
    return S().pad[static_cast<size_t>(b)].held;
}

// Two keys for the same direction count once, and opposite directions cancel: D with Right gives
// 1, D with A gives 0.
float KeyPair(Key posA, Key posB, Key negA, Key negB) {
    float v = 0;
    if (Held(posA) || Held(posB)) v += 1;
    if (Held(negA) || Held(negB)) v -= 1;
    return v;
}

// Raw keyboard value of each eased axis.
float KeyTarget(int keyAxis) {
    switch (keyAxis) {
        case kKeyHorizontal:
            return KeyPair(Key::D, Key::Right, Key::A, Key::Left);
        case kKeyVertical:
            return KeyPair(Key::W, Key::Up, Key::S, Key::Down);
        case kKeyLift:
            return KeyPair(Key::LeftShift, Key::RightShift, Key::LeftCtrl, Key::RightCtrl);
        case kKeyYaw:
            // Yaw has one key per direction, so each is passed twice.
            return KeyPair(Key::E, Key::E, Key::Q, Key::Q);
        default:
            return 0;
    }
}

// Rescales what lies beyond the zone so the output grows smoothly from 0 instead of jumping at the
// edge. With zone 0.15, an input of 0.15 gives 0, 0.575 gives 0.425 / 0.85 = 0.5, and 1 gives 1.
// The sign is kept.
float DeadZone(float v, float zone) {
    float a = std::fabs(v);
    if (a <= zone) return 0;
    return std::copysign(std::min(1.0f, (a - zone) / (1.0f - zone)), v);
}

float PadAxis(SDL_GameControllerAxis a) {
    return S().padAxes[static_cast<size_t>(a)];
}

// The larger in magnitude of two sources, so a stick does not cancel a key.
float Stronger(float a, float b) {
    // On a tie the first argument wins, so a key at -1 beats a stick at 1.
    return std::fabs(a) >= std::fabs(b) ? a : b;
}

// Yields 1, 0 or -1; holding both buttons gives 0.
float PadButtonPair(PadButton pos, PadButton neg) {
    return (PadHeld(pos) ? 1.0f : 0.0f) - (PadHeld(neg) ? 1.0f : 0.0f);
}

// The smoothed flag affects only the keyboard part; stick and mouse values are the same either
// way.
float DeviceValue(int axis, bool smoothed) {
    auto& s = S();
    auto key = [&](int k) { return smoothed ? s.keyAxes[static_cast<size_t>(k)] : KeyTarget(k); };
    switch (axis) {
        case kHorizontal:
            return Stronger(key(kKeyHorizontal), PadAxis(SDL_CONTROLLER_AXIS_LEFTX));
        case kVertical:
            // SDL counts stick and mouse Y as positive downwards, so the Y axes are negated to
            // make up positive.
            return Stronger(key(kKeyVertical), -PadAxis(SDL_CONTROLLER_AXIS_LEFTY));
        case kMoveX:
            return PadAxis(SDL_CONTROLLER_AXIS_LEFTX);
        case kMoveY:
            return -PadAxis(SDL_CONTROLLER_AXIS_LEFTY);
        case kLookX:
            return PadAxis(SDL_CONTROLLER_AXIS_RIGHTX);
        case kLookY:
            return -PadAxis(SDL_CONTROLLER_AXIS_RIGHTY);
        case kMouseX:
            return s.mouseDelta.x * kMouseScale;
        case kMouseY:
            return -s.mouseDelta.y * kMouseScale;
        default:
            return 0;
    }
}

// Declared early because VehicleValue and Value call each other. The recursion ends after one
// level, since vehicle axes ask only for kHorizontal and kVertical, which DeviceValue answers.
float Value(int axis, bool smoothed);

float VehicleValue(int axis, bool smoothed) {
    auto& s = S();
    switch (axis) {
        case kThrottle:
            // Throttle takes the positive half of the vertical axis and brake the negative half.
            // With vertical at -0.6 and the triggers released, throttle is 0 and brake 0.6. The
            // trigger competes by maximum, so the two sources do not add up.
            return std::max(std::max(0.0f, Value(kVertical, smoothed)),
                            PadAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
        case kBrake:
            return std::max(std::max(0.0f, -Value(kVertical, smoothed)),
                            PadAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT));
        case kSteer:
            return Value(kHorizontal, smoothed);
        case kHandbrake:
            // Either held button gives full handbrake at once; this axis is not eased.
            return Held(Key::Space) || PadHeld(PadButton::B) ? 1.0f : 0.0f;
        case kLift: {
            float k = smoothed ? s.keyAxes[kKeyLift] : KeyTarget(kKeyLift);
            return Stronger(k, PadButtonPair(PadButton::Y, PadButton::A));
        }
        case kYaw: {
            float k = smoothed ? s.keyAxes[kKeyYaw] : KeyTarget(kKeyYaw);
            return Stronger(k, PadButtonPair(PadButton::RightShoulder, PadButton::LeftShoulder));
        }
        default:
            return 0;
    }
}

float Value(int axis, bool smoothed) {
    float v = axis >= kThrottle ? VehicleValue(axis, smoothed) : DeviceValue(axis, smoothed);
    return ClampToRange(axis, v);
}

// The result points into the pointers vector, so it is good only until that vector is next
// changed.
Pointer* FindPointer(long long id) {
    for (auto& p : S().pointers)
        if (p.id == id) return &p;
    return nullptr;
}

// A change above 0 is a press, below 0 a release, and 0 plain motion. A released pointer stays in
// the list with held false, so readers can see its last position and release until BeginFrame
// removes it.
void PointerEvent(long long id, glm::vec2 position, int change) {
    auto& s = S();
    Pointer* p = FindPointer(id);
    if (!p) {
        if (change <= 0) return;  // motion or release of a pointer we never saw go down
        s.pointers.push_back(Pointer{id, position, false, false, false});
        p = &s.pointers.back();
    }
    p->position = position;
    if (change > 0) {
        // Edges depend on held, so a second press without a release between them is not a new one.
        if (!p->held) p->pressed = true;
        p->held = true;
    } else if (change < 0) {
        if (p->held) p->released = true;
        p->held = false;
    }
}

// Goes through Press so that held keys and buttons still report an up edge. Eased keyboard axes
// are not zeroed here; they glide back to rest in Update.
void ReleaseEverything() {
    auto& s = S();
    for (auto& k : s.keys)
        Press(k, false);
    for (auto& b : s.pad)
        Press(b, false);
    for (auto& p : s.pointers)
        if (p.held) {
            p.held = false;
            p.released = true;
        }
}

void OpenController(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
    if (!c) {
        DevLog::Warning(std::string("Input: cannot open game controller: ") + SDL_GetError());
        return;
    }
    auto& list = S().controllers;
    // Each handle is listed once, so ControllerCount and Vibrate do not treat it twice.
    if (std::find(list.begin(), list.end(), c) != list.end()) return;
    list.push_back(c);
    // SDL may have no name for the device, and a null pointer must not reach the string.
    const char* name = SDL_GameControllerName(c);
    DevLog::Info(std::string("Input: game controller connected: ") + (name ? name : "unnamed"));
}

void CloseController(SDL_JoystickID id) {
    auto& s = S();
    for (auto it = s.controllers.begin(); it != s.controllers.end(); ++it) {
        // Removal events carry an instance id, which is not the device index used for opening, so
        // the match is made through the joystick.
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) != id) continue;
        SDL_GameControllerClose(*it);
        s.controllers.erase(it);
        // A pulled controller must not leave a stick or button held.
        s.padAxes.fill(0);
        for (auto& b : s.pad)
            Press(b, false);
        DevLog::Info("Input: game controller disconnected");
        return;
    }
}

// Hands Input the smoothed value of every axis, including those at zero, so an old value does not
// linger there.
void Publish() {
    for (int a = 0; a < kAxisCount; ++a)
        Input::SetDeviceAxis(kAxisNames[static_cast<size_t>(a)], Value(a, true));
}

}  // namespace

// Must run before the frame's events are handled, or it would wipe the edges and motion they just
// set.
void InputDevices::BeginFrame() {
    auto& s = S();
    for (auto& k : s.keys)
        k.down = k.up = false;
    for (auto& b : s.pad)
        b.down = b.up = false;
    s.mouseDelta = {0, 0};
    // Drops pointers released last frame; those still held stay and lose only their edges.
    std::erase_if(s.pointers, [](const Pointer& p) { return !p.held; });
    for (auto& p : s.pointers)
        p.pressed = p.released = false;
}

void InputDevices::HandleEvent(const SDL_Event& e) {
    auto& s = S();
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // After a focus loss has cleared held, a repeat would otherwise look like a new press.
            if (e.key.repeat) break;
            int k = KeyFromScancode(e.key.keysym.scancode);
            if (k >= 0) Press(s.keys[static_cast<size_t>(k)], e.type == SDL_KEYDOWN);
            break;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // the finger events carry it
            // Summed, because several motion events can arrive within one frame.
            s.mouseDelta +=
                glm::vec2(static_cast<float>(e.motion.xrel), static_cast<float>(e.motion.yrel));
            s.mousePosition = {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)};
            // Moving the mouse without a press updates only mousePosition; no pointer is made.
            if (FindPointer(kMousePointer)) PointerEvent(kMousePointer, s.mousePosition, 0);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // SDL can also send touches as mouse events, which would count a finger twice. Only
            // the left button acts as a pointer.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            s.mousePosition = {static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
            PointerEvent(kMousePointer, s.mousePosition, e.type == SDL_MOUSEBUTTONDOWN ? 1 : -1);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            // SDL gives finger positions as fractions of the window: 0.5, 0.25 in a 1280 by 720
            // window becomes 640, 180.
            glm::vec2 pos{e.tfinger.x * static_cast<float>(s.windowWidth),
                          e.tfinger.y * static_cast<float>(s.windowHeight)};
            int change = e.type == SDL_FINGERDOWN ? 1 : e.type == SDL_FINGERUP ? -1 : 0;
            PointerEvent(static_cast<long long>(e.tfinger.fingerId), pos, change);
            break;
        }
        case SDL_CONTROLLERAXISMOTION: {
            if (e.caxis.axis >= SDL_CONTROLLER_AXIS_MAX) break;
            // The lowest axis value is -32768, which would land just below -1 without the clamp.
            float v = std::clamp(static_cast<float>(e.caxis.value) / 32767.0f, -1.0f, 1.0f);
            bool trigger = e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT ||
                           e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
            s.padAxes[e.caxis.axis] = trigger ? std::max(0.0f, DeadZone(v, kTriggerDeadZone))
                                              : DeadZone(v, kStickDeadZone);
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            int b = PadFromSdl(e.cbutton.button);
            if (b >= 0) Press(s.pad[static_cast<size_t>(b)], e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // For an added device this field is a device index; for a removed one it is an
            // instance id.
            OpenController(e.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            CloseController(e.cdevice.which);
            break;
        case SDL_WINDOWEVENT:
            // Keys released while another window has focus never reach us.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ReleaseEverything();
            break;
        default:
            break;
    }
}

// Moves each keyboard axis towards its keys by at most 3 * dt, then publishes. With dt 0.1 a held
// key goes 0.3, 0.6, 0.9, 1. A zero, negative or NaN dt changes and publishes nothing.
void InputDevices::Update(float dt) {
    auto& s = S();
    if (!(dt > 0)) return;
    for (int a = 0; a < kKeyAxisCount; ++a) {
        float& v = s.keyAxes[static_cast<size_t>(a)];
        float target = KeyTarget(a);
        // Pressing the opposite way starts from rest instead of gliding through it.
        if (target != 0 && v * target < 0) v = 0;
        float rate = target != 0 ? kSensitivity : kGravity;
        float step = rate * dt;
        // Landing on the target once it is within one step prevents overshoot and jitter around
        // it.
        if (std::fabs(target - v) <= step)
            v = target;
        else
            v += target > v ? step : -step;
    }
    Publish();
}

float InputDevices::DeviceAxis(std::string_view name) {
    int id = AxisId(name);
    return id < 0 ? 0.0f : Value(id, true);
}

// Skips keyboard easing, so a held key reads 1 or -1 at once. An unknown name gives 0, as in
// DeviceAxis.
float InputDevices::DeviceAxisRaw(std::string_view name) {
    int id = AxisId(name);
    return id < 0 ? 0.0f : Value(id, false);
}

// Copied once from kAxisNames, in the same order.
const std::vector<std::string>& InputDevices::AxisNames() {
    static const std::vector<std::string> names(kAxisNames.begin(), kAxisNames.end());
    return names;
}

// A snapshot of the smoothed vehicle axes; handbrake becomes a bool, true from 0.5 up.
VehicleControls InputDevices::Vehicle() {
    VehicleControls c;
    c.throttle = Value(kThrottle, true);
    c.brake = Value(kBrake, true);
    c.steer = Value(kSteer, true);
    c.handbrake = Value(kHandbrake, true) >= 0.5f;
    c.lift = Value(kLift, true);
    c.yaw = Value(kYaw, true);
    return c;
}

// The Count check keeps an out-of-range key from indexing past the array; the other button queries
// do the same.
bool InputDevices::GetKey(Key key) {
    return key < Key::Count && S().keys[static_cast<size_t>(key)].held;
}
bool InputDevices::GetKeyDown(Key key) {
    return key < Key::Count && S().keys[static_cast<size_t>(key)].down;
}
bool InputDevices::GetKeyUp(Key key) {
    return key < Key::Count && S().keys[static_cast<size_t>(key)].up;
}
bool InputDevices::GetPadButton(PadButton b) {
    return b < PadButton::Count && S().pad[static_cast<size_t>(b)].held;
}
bool InputDevices::GetPadButtonDown(PadButton b) {
    return b < PadButton::Count && S().pad[static_cast<size_t>(b)].down;
}

// Last position from real mouse events; touches do not move it.
glm::vec2 InputDevices::MousePosition() {
    return S().mousePosition;
}
// Refers to the live list, which later events and BeginFrame change.
const std::vector<Pointer>& InputDevices::Pointers() {
    return S().pointers;
}

void InputDevices::SetWindowSize(int width, int height) {
    // A zero or negative size is ignored, so finger positions keep scaling by the last usable one.
    if (width > 0 && height > 0) {
        S().windowWidth = width;
        S().windowHeight = height;
    }
}

int InputDevices::ControllerCount() {
    return static_cast<int>(S().controllers.size());
}

// Counts every request, even with no controller connected.
void InputDevices::Vibrate() {
    auto& s = S();
    ++s.vibrations;
    for (auto* c : s.controllers)
        SDL_GameControllerRumble(c, kRumbleStrength, kRumbleStrength, kRumbleMs);
}

int InputDevices::VibrationCount() {
    return S().vibrations;
}

void InputDevices::Reset() {
    auto& s = S();
    // Open controllers survive the reset, since their handles are still open in SDL. Everything
    // else returns to its default, including the window size and vibration count.
    auto controllers = std::move(s.controllers);
    s = State{};
    s.controllers = std::move(controllers);
    // Pushes the cleared values to Input now instead of at the next Update.
    Publish();
}

}  // namespace cd
