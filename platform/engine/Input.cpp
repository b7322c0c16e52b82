/*
 * Keeps one channel of device, touch and override values per axis name, and a set of the button
 * names pressed this frame. Writers fill the channels at any time, and GetAxis picks one value
 * when read. The block flag acts on reads alone, so writes go on beneath it. EndFrame must run
 * once a frame, or a press would still read as down in the next.
 */
#include "platform/engine/Input.h"

#include <map>
#include <set>

namespace cd {
namespace {
struct Channel {
    float device = 0;
    float touch = 0;
    float override = 0;
    bool touchHeld = false;
    bool overrideHeld = false;
};
// std::less<> allows a lookup by string_view without building a std::string.
std::map<std::string, Channel, std::less<>>& Channels() {
    static std::map<std::string, Channel, std::less<>> c;
    return c;
}
std::set<std::string, std::less<>>& Pressed() {
    static std::set<std::string, std::less<>> p;
    return p;
}
Channel& At(std::string_view name) {
    auto& m = Channels();
    auto it = m.find(name);
    // Writers create a missing channel, while GetAxis uses find and adds nothing for an unknown
    // name.
    if (it == m.end()) it = m.emplace(std::string(name), Channel{}).first;
    return it->second;
}
bool g_blocked = false;
}  // namespace

void Input::SetBlocked(bool blocked) {
    g_blocked = blocked;
}
bool Input::Blocked() {
    return g_blocked;
}

float Input::GetAxis(std::string_view name) {
    if (g_blocked) return 0;
    auto& m = Channels();
    auto it = m.find(name);
    if (it == m.end()) return 0;
    const Channel& c = it->second;
    if (c.overrideHeld) return c.override;
    if (c.touchHeld) return c.touch;
    return c.device;
}

void Input::SetDeviceAxis(std::string_view name, float value) {
    At(name).device = value;
}
void Input::SetTouchAxis(std::string_view name, float value) {
    Channel& c = At(name);
    c.touch = value;
    c.touchHeld = true;
}
void Input::ReleaseTouchAxis(std::string_view name) {
    Channel& c = At(name);
    c.touch = 0;
    c.touchHeld = false;
}
void Input::SetOverride(std::string_view name, float value) {
    Channel& c = At(name);
    c.override = value;
    c.overrideHeld = true;
}
void Input::ClearOverride(std::string_view name) {
    // The stored value stays but is no longer read, so touch or device shows through again.
    At(name).overrideHeld = false;
}
void Input::Reset() {
    // The block flag is not part of this and keeps its state.
    Channels().clear();
    Pressed().clear();
}
bool Input::GetButtonDown(std::string_view name) {
    if (g_blocked) return false;
    return Pressed().count(name) > 0;
}
void Input::PressButton(std::string_view name) {
    Pressed().emplace(name);
}
void Input::EndFrame() {
    Pressed().clear();
}

}  // namespace cd
