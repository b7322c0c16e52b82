// The view scene (assets/scenes/CityView.json) as the game shows it: a
// screenshot whose pixels are checked where the sky, a building and the HUD
// text must be, and input through SDL's own event queue.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/audio/AudioSource.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Screenshot.h"
#include "platform/ui/GameView.h"
#include "platform/ui/Text.h"
#include "tests/ui/UiFixture.h"

namespace cd::test {
namespace {

class ViewScene : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        Time::Reset();
        DevLog::Clear();
        RegisterEngineTypes();
        RegisterRenderTypes();
        RegisterAudioTypes();
        RegisterUiTypes();
        world.SetAssetsDir(CITYDRIVE_ASSETS_DIR);
        view = GameView::Open(world, GameViewOptions{});
        ASSERT_TRUE(view->hasWindow());
        ASSERT_TRUE(world.LoadSceneNow("CityView"));
    }
    void TearDown() override { view.reset(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world.Frame(1.0f / 60.0f);
    }
    // Window pixel of a world point as the main camera sees it.
    Vector2 Project(Vector3 p) {
        const float aspect = view->window()->aspect();
        RenderCamera c = Camera::main()->View(aspect);
        glm::vec4 clip = c.projection * c.view * glm::vec4(p, 1);
        glm::vec2 ndc = glm::vec2(clip) / clip.w;
        return {(ndc.x * 0.5f + 0.5f) * static_cast<float>(view->window()->width()),
                (0.5f - ndc.y * 0.5f) * static_cast<float>(view->window()->height())};
    }
    static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    static void PushClick(Vector2 at) {
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<Sint32>(at.x);
        e.button.y = static_cast<Sint32>(at.y);
        Push(e);
    }
    static void PushRelease(Vector2 at) {
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<Sint32>(at.x);
        e.button.y = static_cast<Sint32>(at.y);
        Push(e);
    }

    World world;
    std::unique_ptr<GameView> view;
};

// The window shows the sky and then its launch card as soon as it opens:
// frames are presented before any scene exists, and the scene's own frames
// count from one after them.
TEST(LaunchCard, IsPresentedBeforeTheFirstSceneLoads) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    Time::Reset();
    RegisterEngineTypes();
    RegisterRenderTypes();
    RegisterAudioTypes();
    RegisterUiTypes();
    World world;
    world.SetAssetsDir(CITYDRIVE_ASSETS_DIR);
    GameViewOptions options;
    options.launchTitle = "CITY DRIVE";
    options.launchLine = "Loading...";
    auto view = GameView::Open(world, options);
    ASSERT_TRUE(view->hasWindow());
    const FrameStats& stats = view->render().stats();
    EXPECT_GT(stats.firstFrameMs(), 0) << "the launch card was presented";
    EXPECT_LT(stats.firstSceneFrameMs(), 0) << "no scene frame yet";
    EXPECT_EQ(view->render().framesDrawn(), 0);
    ASSERT_TRUE(world.LoadSceneNow("CityView"));
    world.Frame(1.0f / 60.0f);
    EXPECT_EQ(view->render().framesDrawn(), 1);
    EXPECT_GT(stats.firstSceneFrameMs(), stats.firstFrameMs());
    const std::string report = view->BenchReport();
    EXPECT_NE(report.find("first scene frame after exec"), std::string::npos);
    const size_t card = report.find("launch card after exec: ");
    ASSERT_NE(card, std::string::npos) << report;
    const double cardMs = std::stod(report.substr(card + 24));
    EXPECT_GE(cardMs, stats.firstFrameMs()) << "the sky first, then the card over it";
    EXPECT_LT(cardMs, stats.firstSceneFrameMs());
}

TEST_F(ViewScene, TheScreenshotShowsSkyBuildingsCarAndHud) {
    view->render().RequestScreenshot("CityView.png",
                                     3);  // kept in the test's build folder to look at
    Frames(3);
    ASSERT_TRUE(view->screenshotWritten());
    auto shot = Screenshot::ReadImage("CityView.png");
    ASSERT_TRUE(shot.has_value());
    ASSERT_EQ(shot->width, 1280);
    ASSERT_EQ(shot->height, 720);

    // Sky at the top middle: blue, brighter than the street.
    RgbaPixel sky = shot->At(640, 4);
    EXPECT_GT(sky.b, 200);
    EXPECT_GT(sky.b, sky.r + 40);

    // A building stands where its walls are: the warm facade colour, not sky.
    GameObject* walls = world.Find("City/Blocks/Block_W0/Building_1/Walls");
    ASSERT_NE(walls, nullptr);
    // On its street face, at the height of a first-floor window sill.
    const Vector3 base = walls->transform().position();
    const Vector3 wallPoint(base.x + 6.05f, 2.2f, base.z - 3);
    Vector2 at = Project(wallPoint);
    ASSERT_TRUE(at.x > 0 && at.x < 1280 && at.y > 0 && at.y < 720) << at.x << "," << at.y;
    RgbaPixel wall = shot->At(static_cast<int>(at.x), static_cast<int>(at.y));
    EXPECT_GT(wall.r, wall.b + 20)
        << "facade, not sky: " << int(wall.r) << "," << int(wall.g) << "," << int(wall.b);

    // The player's red car below the middle of the view: the back of its body.
    Vector2 car = Project(world.Find("PlayerCar")->transform().TransformPoint({0, 0.42f, -2.1f}));
    RgbaPixel body = shot->At(static_cast<int>(car.x), static_cast<int>(car.y));
    EXPECT_GT(body.r, 150);
    EXPECT_LT(body.g, 110);

    // The HUD texts are drawn: bright pixels inside the timer's rectangle.
    const UiElement* timer = view->ui().Find(world.Find("HUD/TimerPanel/Timer"));
    ASSERT_NE(timer, nullptr);
    int bright = 0;
    for (int y = static_cast<int>(timer->screen.min.y); y < static_cast<int>(timer->screen.max.y);
         ++y)
        for (int x = static_cast<int>(timer->screen.min.x);
             x < static_cast<int>(timer->screen.max.x); ++x)
            if (shot->At(x, y).r > 220 && shot->At(x, y).g > 220) ++bright;
    EXPECT_GT(bright, 300);
    EXPECT_EQ(world.Find("HUD/TimerPanel/Timer")->GetComponent<Text>()->text, "01:30");

    // A few draw calls for the whole block.
    EXPECT_LE(view->render().lastFrame().drawCalls, 8);
    EXPECT_GT(view->render().lastFrame().instances, 150);
}

TEST_F(ViewScene, TheMouseAndEscapeWorkThroughTheWindow) {
    auto recording = std::make_unique<RecordingAudioBackend>();
    RecordingAudioBackend* sound = recording.get();
    AudioSystem::UseBackend(std::move(recording));
    Frames(2);
    const UiElement* ok = view->ui().Find(world.Find("HUD/Objective/OK"));
    ASSERT_NE(ok, nullptr);
    const Vector2 at = ok->screen.Centre();
    PushClick(at);
    Frames(1);
    PushRelease(at);
    Frames(1);
    EXPECT_FALSE(world.Find("HUD/Objective")->activeSelf()) << "OK hid the objective panel";
    EXPECT_EQ(sound->PlayCount("Click"), 1) << "and played its click";

    SDL_Event esc{};
    esc.type = SDL_KEYDOWN;
    esc.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    esc.key.keysym.sym = SDLK_ESCAPE;
    Push(esc);
    Frames(1);
    EXPECT_TRUE(world.Find("HUD/PausePanel")->activeSelf()) << "Escape pressed the pause button";
    esc.type = SDL_KEYUP;
    Push(esc);
    Frames(1);
    esc.type = SDL_KEYDOWN;
    Push(esc);
    Frames(1);
    EXPECT_FALSE(world.Find("HUD/PausePanel")->activeSelf()) << "and Escape again resumed";
}

}  // namespace
}  // namespace cd::test

namespace cd::test {
namespace {

TEST_F(ViewScene, F11TogglesFullscreenAndTheCanvasFollowsTheWindowSize) {
    Frames(1);
    Window& w = *view->window();
    SDL_Event f11{};
    f11.type = SDL_KEYDOWN;
    f11.key.keysym.scancode = SDL_SCANCODE_F11;
    f11.key.keysym.sym = SDLK_F11;
    Push(f11);
    Frames(1);
    EXPECT_TRUE(w.fullscreen());
    f11.type = SDL_KEYUP;
    Push(f11);
    f11.type = SDL_KEYDOWN;
    Push(f11);
    Frames(1);
    EXPECT_FALSE(w.fullscreen());

    // Half the window: the HUD is laid out at half the scale, in the same places.
    SDL_SetWindowSize(w.sdlWindow(), 640, 360);
    Frames(2);
    ASSERT_EQ(w.width(), 640);
    const UiElement* timer = view->ui().Find(world.Find("HUD/TimerPanel"));
    ASSERT_NE(timer, nullptr);
    EXPECT_NEAR(timer->screen.min.x, 10, 0.5f);
    EXPECT_NEAR(timer->screen.min.y, 10, 0.5f);
    EXPECT_NEAR(timer->screen.Size().x, 118, 0.5f);
    EXPECT_NEAR(timer->pixelsPerUnit, 0.5f, 1e-4f);
}

}  // namespace
}  // namespace cd::test
