// UI drawing over the 3D view: text, fills and the font fallback.
#include <gtest/gtest.h>

#include "platform/services/DevLog.h"
#include "tests/render/RenderTestWindow.h"

namespace cd {
namespace {

using test::ChannelDistance;

// Renders UI over an empty black scene and judges the result by counting lit pixels in rectangles
// of the returned image. DrawUi draws one frame with the caller's callback, and Lit counts what
// that frame left on the background that Black sets up. The fixture's tests share one window for
// the whole suite. The font test opens its own, because the font path is part of the definition a
// window is opened with.
RenderEnvironment Black() {
    RenderEnvironment env;
    env.skyTop = env.skyHorizon = {0, 0, 0};
    env.sunDisc = false;
    return env;
}

// Pixels in [x0, x1) x [y0, y1) brighter than the black background.
int Lit(const RgbaImage& img, int x0, int y0, int x1, int y1) {
    // The three channels are summed, so a pixel of 20, 20, 20 (60) is still dark, and the faintest
    // antialiased edges don't count. The bounds are not clamped here; callers keep them inside the
    // 320x180 image.
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (img.At(x, y).r + img.At(x, y).g + img.At(x, y).b > 60) ++n;
    return n;
}

template <class F>
RgbaImage DrawUi(Window& w, F&& f) {
    // The empty instance list leaves the UI as the one thing that can light a pixel.
    return test::DrawFrame(w, test::ForwardCamera(w), {}, Black(), f);
}

class UiDrawing : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { window_ = test::OpenTestWindow(); }
    static void TearDownTestSuite() { window_.reset(); }
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test dereferences a null
    // window.
    void SetUp() override { ASSERT_NE(window_, nullptr); }
    static std::unique_ptr<Window> window_;
};
std::unique_ptr<Window> UiDrawing::window_;

TEST_F(UiDrawing, TextLandsInItsBoxByAnchor) {
    EXPECT_TRUE(window_->ui().usingDejaVu());
    struct Case {
        TextAnchor anchor;
        int x0, y0, x1, y1;  // the part of the 320x180 box the text must fall in
    } cases[] = {{TextAnchor::UpperLeft, 0, 0, 160, 60},
                 {TextAnchor::MiddleCenter, 80, 60, 240, 120},
                 {TextAnchor::LowerRight, 160, 120, 320, 180}};
    for (const auto& c : cases) {
        TextStyle style;
        style.size = 24;
        style.anchor = c.anchor;
        RgbaImage img = DrawUi(*window_, [&](UiRenderer& ui) {
            ui.Text({{0, 0}, {320, 180}}, "Go!", style);
        });
        // The layout box stays the whole window and just the anchor changes. Equal counts for the
        // expected part and the full image prove that no lit pixel lies elsewhere.
        int inside = Lit(img, c.x0, c.y0, c.x1, c.y1);
        int all = Lit(img, 0, 0, 320, 180);
        EXPECT_GT(inside, 40) << static_cast<int>(c.anchor);
        EXPECT_EQ(inside, all) << "nothing outside the expected corner, anchor "
                               << static_cast<int>(c.anchor);
    }
}

TEST_F(UiDrawing, WrappedTextBreaksIntoLinesWithinTheWidth) {
    TextStyle style;
    style.size = 16;
    style.anchor = TextAnchor::UpperLeft;
    style.wrap = true;
    const char* text = "Drive to the green zone and wait for the passenger";
    RgbaImage img = DrawUi(*window_, [&](UiRenderer& ui) {
        ui.Text({{10, 10}, {110, 170}}, text, style);
    });
    EXPECT_EQ(Lit(img, 110, 0, 320, 180), 0) << "no glyph past the right edge";
    // Rows 58 to 74, where the fourth 16-pixel line falls when the text starts at y = 10.
    EXPECT_GT(Lit(img, 10, 10 + 16 * 3, 110, 10 + 16 * 4), 10) << "a fourth line exists";
    // 100 is the width of the box drawn above (110 - 10), so measuring and drawing must wrap
    // alike.
    glm::vec2 size = window_->ui().MeasureText(text, style, 100);
    EXPECT_LE(size.x, 100);
    EXPECT_GE(size.y, 16 * 4);
}

TEST_F(UiDrawing, HalfAPieCoversTheRightHalf) {
    RgbaImage img = DrawUi(*window_, [](UiRenderer& ui) {
        ui.FillPie({160, 90}, 60, 0.5f, {1, 1, 1, 1});
    });
    // The pie starts at the top and runs clockwise. Two pixels either side of the centre x = 160
    // are skipped to keep the dividing edge out of both counts. A half disc of radius 60 has about
    // 5655 pixels.
    int right = Lit(img, 162, 30, 222, 150), left = Lit(img, 98, 30, 158, 150);
    EXPECT_GT(right, 5000);  // most of the 60 x 120 half disc
    EXPECT_EQ(left, 0);
    RgbaImage quarter = DrawUi(*window_, [](UiRenderer& ui) {
        ui.FillPie({160, 90}, 60, 0.25f, {1, 1, 1, 1});
    });
    EXPECT_GT(Lit(quarter, 162, 30, 222, 88), 2000) << "upper right quadrant";
    EXPECT_EQ(Lit(quarter, 162, 92, 222, 150), 0) << "lower right stays empty";
}

TEST_F(UiDrawing, TranslucentPanelBlendsOverTheScene) {
    RenderEnvironment env = Black();
    env.skyTop = env.skyHorizon = {0, 0, 1};
    RgbaImage img =
        test::DrawFrame(*window_, test::ForwardCamera(*window_), {}, env, [](UiRenderer& ui) {
            ui.FillRect({{0, 0}, {160, 180}}, {1, 0, 0, 0.5f}, 0);
        });
    RgbaPixel p = img.At(80, 90);
    // Half of full red over full blue gives 0.5 * 255 = 127.5 in both channels.
    EXPECT_NEAR(p.r, 128, 3);
    EXPECT_NEAR(p.b, 128, 3);
    EXPECT_LE(ChannelDistance(img.At(240, 90), 0, 0, 255), 1);
}

TEST(UiFont, MissingFontFallsBackToTheBuiltInOne) {
    // The final 0 keeps a video driver that the environment already names.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    WindowDef def;
    def.width = 320;
    def.height = 180;
    def.hidden = true;
    def.fontPath = "/no/such/font.ttf";
    // Emptied first so that the message found below comes from this opening.
    DevLog::Clear();
    auto w = Window::Open(def);
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->ui().usingDejaVu());
    EXPECT_TRUE(DevLog::Contains("UI: font /no/such/font.ttf not found, using the built-in font"));
    TextStyle style;
    style.size = 30;
    RgbaImage img = DrawUi(*w, [&](UiRenderer& ui) {
        ui.Text({{0, 0}, {320, 180}}, "Level 1", style);
    });
    EXPECT_GT(Lit(img, 0, 0, 320, 180), 50);
}

}  // namespace
}  // namespace cd
