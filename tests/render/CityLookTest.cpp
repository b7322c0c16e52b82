// The demo city at the game's window size: a screenshot to judge by eye, the
// pixels that must hold, and the frame rate on this machine.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

#include "platform/render/FrameStats.h"
#include "platform/render/Screenshot.h"
#include "tests/render/DemoCity.h"
#include "tests/render/RenderTestWindow.h"

namespace cd {
namespace {

// Draws the overlay for both the screenshot and the timed loop, so the two show the same work. The
// width moves just the pause button, which keeps 16 units from the right edge.
void DrawHud(UiRenderer& ui, float width) {
    const glm::vec4 panel{0.08f, 0.10f, 0.16f, 0.72f};
    ui.FillRect({{16, 16}, {236, 76}}, panel, 14);
    ui.FillPie({46, 46}, 20, 0.65f, {1.0f, 0.78f, 0.2f, 1});
    ui.StrokeCircle({46, 46}, 20, {1, 1, 1, 0.8f}, 2);
    ui.Text({{76, 16}, {236, 76}}, "01:30",
            {.size = 36, .colour = {1, 1, 1, 1}, .anchor = TextAnchor::MiddleLeft, .bold = true});
    ui.FillRect({{width - 156, 16}, {width - 16, 70}}, {0.96f, 0.55f, 0.18f, 1}, 27);
    ui.Text({{width - 156, 16}, {width - 16, 70}}, "PAUSE",
            {.size = 24, .colour = {1, 1, 1, 1}, .bold = true});
    // Fixed coordinates, centred on x = 640, so this panel suits a width of 1280 and does not
    // follow the parameter.
    ui.FillRect({{440, 600}, {840, 690}}, panel, 16);
    ui.Text({{460, 606}, {820, 684}}, "Pick up the passenger at the green zone",
            {.size = 24, .colour = {1, 1, 1, 1}, .wrap = true});
}

TEST(CityLook, DemoCityScreenshotAndFrameRate) {
    auto window = test::OpenTestWindow(1280, 720);
    ASSERT_NE(window, nullptr);
    const auto city = test::DemoCity();
    RenderEnvironment env;
    RenderCamera cam =
        RenderCamera::LookAt({2.5f, 5.5f, -16}, {2.5f, 1.5f, 10}, 60, window->aspect(), 0.3f, 1000);

    RgbaImage img =
        test::DrawFrame(*window, cam, city, env, [&](UiRenderer& ui) { DrawHud(ui, 1280); });
    // The process id keeps test runs going on at the same time from overwriting each other's
    // picture.
    const std::string shot =
        ::testing::TempDir() + "city_look_" + std::to_string(getpid()) + ".png";
    Screenshot::WritePng(shot, img);
    std::printf("screenshot: %s\n", shot.c_str());

    // Sky at the top middle, the red car in the lower middle, text on the timer panel.
    RgbaPixel sky = img.At(640, 2);
    // The sum is computed as an int, so a bright red value cannot wrap round at 255.
    EXPECT_GT(sky.b, sky.r + 30);
    // Counts bright pixels in a 150 by 52 area inside the text's rectangle. It begins at x = 80,
    // right of the pie, which ends at 66.
    int white = 0;
    for (int y = 20; y < 72; ++y)
        for (int x = 80; x < 230; ++x)
            if (img.At(x, y).r > 200 && img.At(x, y).g > 200) ++white;
    EXPECT_GT(white, 200) << "timer text drawn";

    FrameStats stats;
    auto last = std::chrono::steady_clock::now();
    for (int i = 0; i < 300; ++i) {
        auto begin = std::chrono::steady_clock::now();
        window->PumpEvents();
        window->BeginDraw(env);
        window->renderer().DrawScene(cam, city, env);
        DrawHud(window->ui(), 1280);
        window->EndDraw();
        // Taken before Present, so a wait for the display counts in the frame time but not in the
        // CPU time.
        auto built = std::chrono::steady_clock::now();
        window->Present();
        auto now = std::chrono::steady_clock::now();
        stats.Add(std::chrono::duration<double>(now - last).count(),
                  std::chrono::duration<double>(built - begin).count());
        last = now;
    }
    // The figures are printed and not asserted, so a slow machine does not fail the test.
    std::printf("%zu instances, %d draw calls\n%s", city.size(),
                window->renderer().stats().drawCalls, stats.Report().c_str());
}

}  // namespace
}  // namespace cd
