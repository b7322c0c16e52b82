#include "actors/DevOverlay.h"

#include "platform/engine/Reflection.h"
#include "platform/engine/Time.h"
#include "platform/input/InputDevices.h"

namespace cd {
namespace {
long long g_polledFrame = -1;
}  // namespace

void DevOverlay::Poll() {
    if (g_polledFrame == Time::frameCount) return;
    g_polledFrame = Time::frameCount;
    // Without a window the devices see no key, so headless it never toggles.
    if (InputDevices::GetKeyDown(Key::F3)) shown = !shown;
}

void DevOverlay::Register() {
    TypeRegistry::Get().Static<DevOverlay>("DevOverlay").Static("shown", &DevOverlay::shown);
}

}  // namespace cd
