#pragma once
// Shared by the drawing tests: one hidden window on SDL's offscreen video
// driver (unless the caller chose a driver), and a helper that draws a frame
// and reads it back.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>

#include "platform/engine/World.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RgbaImage.h"
#include "platform/render/Screenshot.h"
#include "platform/render/Window.h"

namespace cd::test {

inline std::unique_ptr<Window> OpenTestWindow(int width = 320, int height = 180) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    WindowDef def;
    def.width = width;
    def.height = height;
    def.hidden = true;
    def.resizable = false;
    return Window::Open(def);
}

// A test suite sharing one test window: opened before the suite's first
// test, closed after its last. `Suite` is the fixture itself, so each suite
// has a window of its own.
template <class Suite>
class WindowSuite : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { window_ = OpenTestWindow(); }
    static void TearDownTestSuite() { window_.reset(); }
    void SetUp() override { ASSERT_NE(window_, nullptr) << "no GL window on this machine"; }
    Window& window() { return *window_; }
    static inline std::unique_ptr<Window> window_;
};

// Draws one frame of `instances` and returns what it looks like.
template <class DrawUi>
RgbaImage DrawFrame(Window& window, const RenderCamera& camera,
                    std::span<const DrawInstance> instances, const RenderEnvironment& env,
                    DrawUi&& drawUi) {
    window.BeginDraw(env);
    window.renderer().DrawScene(camera, instances, env);
    drawUi(window.ui());
    window.EndDraw();
    RgbaImage image = window.ReadPixels();
    window.Present();
    return image;
}

inline RgbaImage DrawFrame(Window& window, const RenderCamera& camera,
                           std::span<const DrawInstance> instances, const RenderEnvironment& env) {
    return DrawFrame(window, camera, instances, env, [](UiRenderer&) {});
}

// A camera at the origin looking along +z.
inline RenderCamera ForwardCamera(const Window& window, float farClip = 1000) {
    return RenderCamera::LookAt({0, 0, 0}, {0, 0, 1}, 60, window.aspect(), 0.3f, farClip);
}

// The world's next frame as the render system drew it, through a screenshot
// file named after `name` and this process.
inline RgbaImage NextFrame(World& world, RenderSystem& render, const std::string& name) {
    const std::string path = ::testing::TempDir() + name + "_" + std::to_string(getpid()) + ".png";
    render.RequestScreenshot(path, render.framesDrawn() + 1);
    world.Frame(1.0f / 60.0f);
    EXPECT_TRUE(render.screenshotWritten());
    auto img = Screenshot::ReadImage(path);
    return img ? *img : RgbaImage{};
}

inline int ChannelDistance(RgbaPixel p, int r, int g, int b) {
    return std::max({std::abs(p.r - r), std::abs(p.g - g), std::abs(p.b - b)});
}

}  // namespace cd::test
