// MeshRenderer, Camera, Light and RenderSettings through the engine loop and
// the RenderSystem, as scene files set them up.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/engine/Reflection.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/World.h"
#include "platform/render/Camera.h"
#include "platform/render/HeldViewCamera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/Screenshot.h"
#include "platform/services/DevLog.h"
#include "tests/render/RenderTestWindow.h"

namespace cd {
namespace {

// Two cameras at the origin: "Front" looks at a red box ahead, "Back" (deeper,
// but switched off) looks at a blue box behind.
const char* kScene = R"({"scene": "Cams", "objects": [
  {"name": "Env", "components": [{"component": "RenderSettings", "skyTop": "#336699", "skyHorizon": "#336699", "fog": false}]},
  {"name": "Sun", "rotation": [0, 0, 0], "components": [{"component": "Light", "intensity": 1}]},
  {"name": "Front", "components": [{"component": "Camera", "depth": 0}]},
  {"name": "Back", "active": false, "rotation": [0, 180, 0], "components": [{"component": "Camera", "depth": 1}]},
  {"name": "Red", "position": [0, 0, 6], "scale": [3, 3, 1], "components": [{"component": "MeshRenderer", "mesh": "Box", "color": "#E02020"}]},
  {"name": "Blue", "position": [0, 0, -6], "scale": [3, 3, 1], "components": [{"component": "MeshRenderer", "mesh": "Box", "color": "#2020E0"}]}
]})";

// Unlike the suites built on WindowSuite, each test here opens a window of its own and gets a
// fresh world, so cameras, renderers and settings changed by one test don't reach the next.
class SceneComponents : public ::testing::Test {
  protected:
    void SetUp() override {
        window = test::OpenTestWindow();
        ASSERT_NE(window, nullptr);
        Time::Reset();
        // The log is static and outlives a test, so a line left by an earlier one could otherwise
        // satisfy a DevLog::Contains check.
        DevLog::Clear();
        RegisterEngineTypes();
        RegisterRenderTypes();
        render = std::make_unique<RenderSystem>(window.get());
        // The world is handed a bare pointer; the fixture stays the owner.
        world.AddSystem(render.get());
        SceneLoader loader(world);
        auto staged = loader.StageText(kScene, "cams.json");
        // A fatal failure in SetUp keeps gtest from running the test body, so the tests use the
        // scene's objects without checking that it loaded.
        ASSERT_TRUE(staged.has_value()) << loader.lastError();
        world.CommitStaged(staged->roots);
    }
    void TearDown() override {
        // Reverse order of SetUp: the world lets go of its pointer before the render system is
        // destroyed, and the window that system was built on goes last.
        world.RemoveSystem(render.get());
        render.reset();
        window.reset();
    }
    // The next frame as drawn.
    RgbaImage Frame() { return test::NextFrame(world, *render, "scene_components"); }
    // Judges by dominance, not exact colour, because lighting changes the shade. The sky, 51 red
    // against 153 blue, fails both halves.
    static bool Reddish(RgbaPixel p) { return p.r > 120 && p.r > 2 * p.b; }
    static bool Bluish(RgbaPixel p) { return p.b > 120 && p.b > 2 * p.r; }

    World world;
    std::unique_ptr<Window> window;
    std::unique_ptr<RenderSystem> render;
};

TEST_F(SceneComponents, TheEnabledCameraDrawsAndSwitchingObjectsSwitchesViews) {
    RgbaImage front = Frame();
    EXPECT_TRUE(Reddish(front.At(160, 90)));
    // A corner pixel, clear of the box. skyTop and skyHorizon are equal and fog is off, so the sky
    // has one flat colour at any height.
    EXPECT_LE(test::ChannelDistance(front.At(5, 2), 0x33, 0x66, 0x99), 2)
        << "the scene's sky colour";
    EXPECT_EQ(Camera::main(), world.Find("Front")->GetComponent<Camera>());

    // The chase camera off, the other one on: the view turns round.
    world.Find("Front")->SetActive(false);
    world.Find("Back")->SetActive(true);
    EXPECT_TRUE(Bluish(Frame().At(160, 90)));
    EXPECT_EQ(Camera::main(), world.Find("Back")->GetComponent<Camera>());
}

TEST_F(SceneComponents, DeeperCamerasDrawOnTopInTheirViewport) {
    // A rear-view mirror: the back camera in the top right quarter.
    auto* back = world.Find("Back")->GetComponent<Camera>();
    // The rect is in fractions of the window with y counted from the bottom, while image rows
    // count from the top: 0.5 to 1 in y is rows 0 to 89 of 180, so pixel (240, 45) is the middle
    // of the quarter.
    back->rect = {0.5f, 0.5f, 0.5f, 0.5f};
    world.Find("Back")->SetActive(true);
    RgbaImage img = Frame();
    EXPECT_TRUE(Reddish(img.At(150, 120))) << "outside the quarter: the front camera";
    EXPECT_TRUE(Bluish(img.At(240, 45))) << "top right: the back camera";
    EXPECT_EQ(render->lastFrame().drawCalls, 4) << "a box batch and the sky per camera";
}

TEST_F(SceneComponents, DisabledRenderersAndInactiveObjectsAreNotDrawn) {
    // Two separate switches are tried: the component's enabled flag first, then the whole object's
    // active flag.
    auto* red = world.Find("Red")->GetComponent<MeshRenderer>();
    red->SetEnabled(false);
    RgbaImage img = Frame();
    EXPECT_LE(test::ChannelDistance(img.At(160, 90), 0x33, 0x66, 0x99), 2);
    red->SetEnabled(true);
    EXPECT_TRUE(Reddish(Frame().At(160, 90)));
    world.Find("Red")->SetActive(false);
    EXPECT_FALSE(Reddish(Frame().At(160, 90)));
    // Destroyed with its object, it leaves the draw list.
    world.Find("Red")->SetActive(true);
    // Counted after Red is active again, so the list includes it and must shrink by exactly one.
    const size_t before = MeshRenderer::Active().size();
    Destroy(world.Find("Red"));
    world.Frame(1.0f / 60.0f);
    EXPECT_EQ(MeshRenderer::Active().size(), before - 1);
}

// The draw list keeps the order renderers were enabled in (equal-depth
// instances draw in it), through renderers leaving, coming back and going
// with their objects, many at once.
TEST(MeshRenderers, TheDrawListKeepsTheEnablingOrder) {
    // Needs no window or render system: the list is filled by committing the scene and changes
    // with each switch, before any frame runs.
    RegisterEngineTypes();
    RegisterRenderTypes();
    World world;
    SceneLoader loader(world);
    auto staged = loader.StageText(R"({"scene": "List", "objects": [
      {"name": "A", "components": [{"component": "MeshRenderer"}]},
      {"name": "B", "components": [{"component": "MeshRenderer"}]},
      {"name": "C", "components": [{"component": "MeshRenderer"}]},
      {"name": "D", "components": [{"component": "MeshRenderer"}]},
      {"name": "E", "active": false, "components": [{"component": "MeshRenderer"}]}]})",
                                   "list.json");
    ASSERT_TRUE(staged.has_value()) << loader.lastError();
    world.CommitStaged(staged->roots);
    const auto names = [] {
        std::string s;
        for (MeshRenderer* r : MeshRenderer::Active())
            s += r->gameObject()->name;
        return s;
    };
    // E is missing because its object starts inactive.
    EXPECT_EQ(names(), "ABCD");
    world.Find("B")->SetActive(false);
    world.Find("E")->SetActive(true);
    world.Find("B")->SetActive(true);
    // B leaves ABCD, giving ACD; E joins at the end, then B behind it. A returning renderer does
    // not get its old place back.
    EXPECT_EQ(names(), "ACDEB");
    world.Find("A")->GetComponent<MeshRenderer>()->SetEnabled(false);
    world.Find("D")->SetActive(false);
    // D's component was never disabled itself; the inactive object alone stops it drawing.
    EXPECT_FALSE(world.Find("D")->GetComponent<MeshRenderer>()->drawing());
    Destroy(world.Find("C"));
    world.Frame(1.0f / 60.0f);
    // From ACDEB, A went by its component, D by its object and C by destruction; the two left keep
    // their order.
    EXPECT_EQ(names(), "EB");
    world.Find("D")->SetActive(true);
    world.Find("A")->GetComponent<MeshRenderer>()->SetEnabled(true);
    // D came back before A, so the order is that of enabling, not of the scene.
    EXPECT_EQ(names(), "EBDA");
    EXPECT_TRUE(world.Find("A")->GetComponent<MeshRenderer>()->drawing());
}

TEST_F(SceneComponents, NoCameraLeavesTheSkyColourAndSaysSo) {
    world.Find("Front")->SetActive(false);
    RgbaImage img = Frame();
    EXPECT_TRUE(DevLog::Contains("Render: no camera is drawing"));
    // Not even the sky counts as a draw call here, since it is drawn once per camera.
    EXPECT_EQ(render->lastFrame().drawCalls, 0);
    EXPECT_FALSE(Reddish(img.At(160, 90)));
}

TEST_F(SceneComponents, AHeldViewCameraKeepsTheLastViewWhenEveryCameraGoesOff) {
    GameObject* held = world.CreateObject("Held");
    // Below Front's depth of 0, so while Front is on it draws over this camera's view.
    held->AddComponent<Camera>()->depth = -5;
    auto* keeper = held->AddComponent<HeldViewCamera>();
    EXPECT_TRUE(Reddish(Frame().At(160, 90)));
    EXPECT_FALSE(keeper->holding());
    // The view turns to the blue box, then every camera goes off: the
    // blue box stays on screen, not the sky.
    world.Find("Back")->SetActive(true);
    // Back's depth of 1 puts it over Front. This frame has to be drawn before both go off, as it
    // is the view to be held.
    EXPECT_FALSE(Reddish(Frame().At(160, 90)));
    world.Find("Front")->SetActive(false);
    world.Find("Back")->SetActive(false);
    // Leaves only the coming frame's messages for the check below.
    DevLog::Clear();
    const RgbaImage img = Frame();
    EXPECT_TRUE(keeper->holding());
    const RgbaPixel centre = img.At(160, 90);
    // Blue is compared with green because that rules out the sky: its 153 is less than twice its
    // 102. The threshold of 60 allows for the unlit side.
    EXPECT_TRUE(centre.b > 60 && centre.b > 2 * centre.g) << "the blue box, lit from behind";
    EXPECT_GT(test::ChannelDistance(centre, 0x33, 0x66, 0x99), 40) << "not the sky";
    EXPECT_GT(render->lastFrame().drawCalls, 0);
    EXPECT_FALSE(DevLog::Contains("Render: no camera is drawing"));
    // A camera that comes on again takes over.
    world.Find("Front")->SetActive(true);
    EXPECT_TRUE(Reddish(Frame().At(160, 90)));
    EXPECT_FALSE(keeper->holding());
}

TEST_F(SceneComponents, TheTargetFrameRateCapsTheLoop) {
    Time::targetFrameRate = 100;
    // Run before the clock starts, so the timed frames are all capped.
    world.Frame(0.01f);  // takes the rate over
    auto begin = std::chrono::steady_clock::now();
    for (int i = 0; i < 30; ++i)
        world.Frame(0.01f);
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    // 30 frames at 10 ms take about 0.3 s. There is only a lower bound, so a slow machine cannot
    // fail it.
    EXPECT_GT(s, 0.28);
    EXPECT_EQ(window->targetFrameRate(), 100);
    EXPECT_GE(render->stats().count(), 29u);
}

TEST_F(SceneComponents, ABadMeshNameRefusesTheFile) {
    SceneLoader loader(world);
    auto staged = loader.StageText(R"({"scene": "Bad", "objects": [{"name": "T", "components": [
        {"component": "MeshRenderer", "mesh": "Teapot"}]}]})",
                                   "bad-mesh.json");
    // The file is refused at staging, so nothing of it is committed to the world, and the error
    // names the bad value.
    EXPECT_FALSE(staged.has_value());
    EXPECT_NE(loader.lastError().find("Teapot"), std::string::npos) << loader.lastError();
}

}  // namespace
}  // namespace cd
