#include "actors/DevOverlay.h"

#include <SDL2/SDL.h>

#include "platform/engine/Reflection.h"
#include "platform/engine/Time.h"

namespace cd {
namespace {
long long g_polledFrame = -1;
bool g_keyWasDown = false;
}  // namespace

void DevOverlay::Poll() {
    if (g_polledFrame == Time::frameCount) return;
    g_polledFrame = Time::frameCount;
    // The key is read from SDL's keyboard state, which the window's event
    // pump keeps current; without a window it never reads as down.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    int count = 0;
    const Uint8* keys = SDL_GetKeyboardState(&count);
    const bool down = keys && SDL_SCANCODE_F3 < count && keys[SDL_SCANCODE_F3];
    if (down && !g_keyWasDown) shown = !shown;
    g_keyWasDown = down;
}

void DevOverlay::Register() {
    TypeRegistry::Get().Static<DevOverlay>("DevOverlay").Static("shown", &DevOverlay::shown);
}

}  // namespace cd
