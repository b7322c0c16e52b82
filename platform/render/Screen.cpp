/*
 * Asks SDL for the size of the window whose GL context is current at each call, so a resize shows
 * at the next query.
 */
#include "platform/render/Screen.h"

#include <SDL2/SDL.h>

namespace cd {
namespace {

constexpr int kReferenceWidth = 1280;
constexpr int kReferenceHeight = 720;

bool WindowSize(int& w, int& h) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    if (!window) return false;
    SDL_GetWindowSize(window, &w, &h);
    // A zero side fails the query for both, so width and height fall back together.
    return w > 0 && h > 0;
}

}  // namespace

int Screen::width() {
    int w = 0, h = 0;
    return WindowSize(w, h) ? w : kReferenceWidth;
}

int Screen::height() {
    int w = 0, h = 0;
    return WindowSize(w, h) ? h : kReferenceHeight;
}

}  // namespace cd
