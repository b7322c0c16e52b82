// citydrive-floor: what a window costs on this machine before the game draws
// anything. Opens a 1280x720 OpenGL 3.3 core window the way the game does
// (double buffered, 24-bit depth, 8-bit stencil), then clears and swaps for
// --frames frames without a frame cap, and prints the same figures as the
// game's --bench: the frame-time median and percentiles, and the time from
// exec to the first presented frame.
//
//   citydrive-floor [--frames N] [--width W --height H]
//
// tools/frame-floor runs it beside the game, turn about, and prints the ratios.
#include <SDL2/SDL.h>
#include <epoxy/gl.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/render/ExecClock.h"

namespace {

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    auto rank = static_cast<size_t>(std::ceil(p / 100.0 * static_cast<double>(v.size())));
    return v[rank == 0 ? 0 : rank - 1];
}

}  // namespace

int main(int argc, char** argv) {
    long frames = 600;
    int width = 1280, height = 720;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--frames")
            frames = std::max(2L, std::strtol(argv[i + 1], nullptr, 10));
        else if (a == "--width")
            width = std::max(1, std::atoi(argv[i + 1]));
        else if (a == "--height")
            height = std::max(1, std::atoi(argv[i + 1]));
        else {
            std::fprintf(stderr, "usage: citydrive-floor [--frames N] [--width W --height H]\n");
            return 2;
        }
    }
    using Clock = std::chrono::steady_clock;
    const auto t0 = Clock::now();
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "citydrive-floor: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          width, height, SDL_WINDOW_OPENGL);
    const auto created = Clock::now();
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        std::fprintf(stderr, "citydrive-floor: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetSwapInterval(0);
    std::vector<double> times;
    times.reserve(static_cast<size_t>(frames));
    double firstFrameMs = 0;
    auto last = Clock::now();
    for (long f = 0; f < frames; ++f) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        glViewport(0, 0, width, height);
        glClearColor(0.78f, 0.88f, 0.97f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        SDL_GL_SwapWindow(window);
        const auto now = Clock::now();
        if (f == 0)
            firstFrameMs = cd::MsSinceExec();
        else
            times.push_back(std::chrono::duration<double, std::milli>(now - last).count());
        last = now;
    }
    std::printf("frames: %zu\n", times.size() + 1);
    std::printf("frame time median: %.3f ms\n", Percentile(times, 50));
    std::printf("frame time p95: %.3f ms\n", Percentile(times, 95));
    std::printf("frame time p99: %.3f ms\n", Percentile(times, 99));
    std::printf("window creation: %.1f ms\n",
                std::chrono::duration<double, std::milli>(created - t0).count());
    std::printf("first frame after exec: %.1f ms\n", firstFrameMs);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak memory: %.1f MiB\n", static_cast<double>(usage.ru_maxrss) / 1024.0);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
