// Widgets as drawn in a real window (SDL's offscreen driver): fills, text
// updates, tints, sprites, labels.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/engine/SceneLoader.h"
#include "platform/render/Screenshot.h"
#include "platform/ui/Button.h"
#include "platform/ui/GUI.h"
#include "platform/ui/GameView.h"
#include "platform/ui/Image.h"
#include "platform/ui/SpriteLibrary.h"
#include "platform/ui/Text.h"
#include "tests/ui/UiFixture.h"

namespace cd::test {
namespace {

// A window the size of the reference screen with one canvas; the sky is black.
class Drawn : public ::testing::Test {
  protected:
    void SetUp() override {
        // The last argument 0 keeps a driver the environment already names, so the same tests can
        // run on a real display. Both variables have to be set before GameView::Open creates the
        // window.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        Time::Reset();
        DevLog::Clear();
        RegisterEngineTypes();
        RegisterRenderTypes();
        RegisterAudioTypes();
        RegisterUiTypes();
        view = GameView::Open(world, GameViewOptions{});
        ASSERT_TRUE(view->hasWindow());
    }
    void TearDown() override { view.reset(); }

    // The argument is a JSON array in text form, spliced in as the children of the HUD canvas. The
    // scene is staged first and its roots enter the world only after the parse succeeded, so a
    // typing error shows the loader's message instead of half a scene.
    void Load(const std::string& canvasChildren) {
        SceneLoader loader(world);
        auto staged = loader.StageText(
            R"({"scene": "Drawn", "objects": [
              {"name": "Env", "components": [{"component": "RenderSettings", "skyTop": "#000000", "skyHorizon": "#000000"}]},
              {"name": "Cam", "components": [{"component": "Camera"}]},
              {"name": "HUD", "components": [{"component": "Canvas"}], "children": )" +
                canvasChildren + "}]}",
            "drawn.json");
        ASSERT_TRUE(staged.has_value()) << loader.lastError();
        world.CommitStaged(staged->roots);
    }
    // Bright pixels (any channel above 128) in a window rectangle.
    int Lit(const RgbaImage& img, int x0, int y0, int x1, int y1) {
        int n = 0;
        // Both upper bounds are excluded: 142..238 is 96 columns, so a fully lit patch of 96 by 96
        // counts exactly 9216.
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                RgbaPixel p = img.At(x, y);
                // One channel is enough, so pure red or yellow counts as lit. The black sky set in
                // Load adds nothing to the count.
                if (p.r > 128 || p.g > 128 || p.b > 128) ++n;
            }
        return n;
    }

    World world;
    std::unique_ptr<GameView> view;
};

// What the window showed as frame `frame`, through the screenshot path the
// game itself uses (the back buffer read just before it is presented).
RgbaImage ShotOf(World& world, GameView& view, long long frame) {
    // The process id keeps test processes that run side by side from overwriting each other's
    // picture. Within one process the same file is reused, so each shot is read back before the
    // next is asked for.
    const std::string path =
        ::testing::TempDir() + "widget_frame_" + std::to_string(getpid()) + ".png";
    // The request has to come before the loop, which draws up to and including that frame. The
    // number counts frames since the view opened, so a test passes rising values (1, 2, 3); for a
    // frame already drawn the loop would not run at all.
    view.render().RequestScreenshot(path, frame);
    while (view.render().framesDrawn() < frame)
        world.Frame(1.0f / 60.0f);
    auto img = Screenshot::ReadImage(path);
    // A picture that cannot be read comes back as an empty image, which the caller can test with
    // empty().
    return img ? *img : RgbaImage{};
}

TEST_F(Drawn, AHalfFillCoversHalfTheImage) {
    // Positions count from the centre of the canvas with y up, and the window is 1280 by 720. Bar
    // at x -400 with width 200 is therefore centred on pixel 240 and covers 140..340.
    Load(R"([
      {"name": "Bar", "position": [-400, 0, 0], "components": [{"component": "RectTransform", "sizeDelta": [200, 100]},
        {"component": "Image", "sprite": "rect", "type": "Filled", "fillMethod": "Horizontal", "fillAmount": 0.5}]},
      {"name": "Tank", "position": [0, 0, 0], "components": [{"component": "RectTransform", "sizeDelta": [100, 200]},
        {"component": "Image", "sprite": "rect", "type": "Filled", "fillMethod": "Vertical", "fillAmount": 0.5}]},
      {"name": "Dial", "position": [400, 0, 0], "components": [{"component": "RectTransform", "sizeDelta": [200, 200]},
        {"component": "Image", "sprite": "circle", "type": "Filled", "fillMethod": "Radial360", "fillOrigin": 2, "fillAmount": 0.5}]}
    ])");
    RgbaImage img = ShotOf(world, *view, 1);
    ASSERT_FALSE(img.empty());
    // Bar: 140..340 x 310..410; the left half is filled.
    EXPECT_EQ(Lit(img, 142, 312, 238, 408), 96 * 96);
    // The sampled patches stay 2 pixels clear of the outline and of the fill edge at x 240, so a
    // softened edge cannot upset the exact counts.
    EXPECT_EQ(Lit(img, 242, 312, 338, 408), 0);
    // Tank: 590..690 x 260..460; the bottom half is filled.
    EXPECT_EQ(Lit(img, 592, 362, 688, 458), 96 * 96);
    // Window rows grow downward, so the filled bottom half of the tank is the one with the larger
    // y, 360..460.
    EXPECT_EQ(Lit(img, 592, 262, 688, 358), 0);
    // Dial: centred at 1040, 360, from 12 o'clock clockwise: the right half.
    EXPECT_GT(Lit(img, 1042, 262, 1138, 458), 12000);
    // Half a disc of radius 100 has about 15,700 pixels. The right side asks for more than 12,000,
    // which leaves room for the margin and the curved rim, while the left side must stay wholly
    // dark.
    EXPECT_EQ(Lit(img, 942, 262, 1038, 458), 0);

    // Fill 0 shows nothing; out-of-range amounts are clamped.
    world.Find("HUD/Bar")->GetComponent<Image>()->fillAmount = 0;
    // An amount of 7 has to draw like 1: the whole inner patch of 96 by 196 pixels is lit, 18,816
    // in all.
    world.Find("HUD/Tank")->GetComponent<Image>()->fillAmount = 7;
    img = ShotOf(world, *view, view->render().framesDrawn() + 1);
    EXPECT_EQ(Lit(img, 140, 310, 340, 410), 0);
    EXPECT_EQ(Lit(img, 592, 262, 688, 458), 96 * 196);
}

TEST_F(Drawn, ATextChangeShowsInTheNextFrame) {
    Load(
        R"([{"name": "Timer", "components": [{"component": "RectTransform", "sizeDelta": [400, 100]},
               {"component": "Text", "text": "1", "fontSize": 60}]}])");
    // With no position given, the 400 by 100 rectangle sits in the middle of the window, at
    // 440..840 x 310..410. The counts below use that same area, and each change of text gets
    // exactly one frame to show.
    RgbaImage one = ShotOf(world, *view, 1);
    world.Find("HUD/Timer")->GetComponent<Text>()->text = "88:88";
    RgbaImage eights = ShotOf(world, *view, 2);
    const int a = Lit(one, 440, 310, 840, 410), b = Lit(eights, 440, 310, 840, 410);
    EXPECT_GT(a, 100);
    EXPECT_GT(b, 3 * a) << "five wide glyphs instead of one narrow one";
    world.Find("HUD/Timer")->GetComponent<Text>()->text = "";
    EXPECT_EQ(Lit(ShotOf(world, *view, 3), 440, 310, 840, 410), 0);
}

TEST_F(Drawn, ButtonsShowTheirStateOnTheirImage) {
    // Away from the middle, where an X server parks its pointer (that would be the hover look).
    Load(
        R"([{"name": "Go", "position": [-400, 200, 0], "components": [{"component": "RectTransform", "sizeDelta": [200, 100]},
               {"component": "Image", "sprite": "rect", "color": "#FFFFFF"}, {"component": "Button"}]}])");
    // Pixel 240, 160 is the centre of the button: 640 - 400 across and 360 - 200 down, since
    // canvas y points up and window y points down.
    RgbaPixel normal = ShotOf(world, *view, 1).At(240, 160);
    world.Find("HUD/Go")->GetComponent<Button>()->interactable = false;
    RgbaPixel disabled = ShotOf(world, *view, 2).At(240, 160);
    EXPECT_EQ(normal.r, 255);
    EXPECT_LT(disabled.r, 120) << "dimmed and half transparent over black";
}

TEST_F(Drawn, IconsAndPicturesDraw) {
    RgbaImage pic;
    pic.width = pic.height = 2;
    // Four opaque red pixels, four bytes each in the order red, green, blue, alpha.
    pic.pixels = {255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255};
    // The picture is registered by a static call and not through the world, so it does not belong
    // to the fixture. The test takes it out again at the end to leave the library as it was for
    // others.
    SpriteLibrary::AddPicture("test_red", pic);
    Load(
        R"([{"name": "Icon", "position": [-200, 0, 0], "components": [{"component": "RectTransform", "sizeDelta": [100, 100]},
               {"component": "Image", "sprite": "icon_pause"}]},
             {"name": "Pic", "position": [200, 0, 0], "components": [{"component": "RectTransform", "sizeDelta": [100, 100]},
               {"component": "Image", "sprite": "test_red"}]},
             {"name": "Odd", "position": [0, 200, 0], "components": [{"component": "RectTransform", "sizeDelta": [100, 100]},
               {"component": "Image", "sprite": "no_such_sprite"}]}])");
    RgbaImage img = ShotOf(world, *view, 1);
    const int icon = Lit(img, 390, 310, 490, 410);
    // The box holds 100 by 100 = 10,000 pixels. The lower bound shows that something was drawn,
    // the upper one that gaps remain in it.
    EXPECT_GT(icon, 2000);
    EXPECT_LT(icon, 9000) << "two bars, not a filled square";
    RgbaPixel red = img.At(840, 360);
    EXPECT_EQ(red.r, 255);
    EXPECT_EQ(red.g, 0);
    EXPECT_GT(Lit(img, 590, 110, 690, 210), 8000) << "an unknown sprite still shows";
    // SetUp clears the log, so this message must come from the present test.
    EXPECT_TRUE(DevLog::Contains("UI: unknown sprite \"no_such_sprite\""));
    SpriteLibrary::RemovePicture("test_red");
    EXPECT_FALSE(SpriteLibrary::Has("test_red"));
    for (const auto& name : SpriteLibrary::BuiltInNames())
        EXPECT_TRUE(SpriteLibrary::Has(name)) << name;
}

// An OnGUI label through GUI::Label.
class LabelProbe : public Component {
  public:
    // The rectangle is x, y, width and height in window pixels, which is why the test counts over
    // 400..800 by 0..30. Red and green are at full strength, well above the threshold in Lit.
    void OnGUI() override { GUI::Label(400, 0, 400, 30, "16.7 ms (60 fps)", 24, {1, 1, 0.5f, 1}); }
    static void Register() { TypeRegistry::Get().Component<LabelProbe>("LabelProbe"); }
};

TEST_F(Drawn, ImmediateLabelsDrawOverTheCanvases) {
    // The scene text names the component by its string, so the type has to be registered before
    // Load parses it.
    LabelProbe::Register();
    Load(R"([{"name": "Fps", "components": [{"component": "LabelProbe"}]}])");
    RgbaImage img = ShotOf(world, *view, 1);
    EXPECT_GT(Lit(img, 400, 0, 800, 30), 100);
    // Comparing the whole list also shows that the label is held once, not once per pass or frame.
    EXPECT_EQ(GUI::Labels(), std::vector<std::string>{"16.7 ms (60 fps)"});
}

}  // namespace
}  // namespace cd::test
