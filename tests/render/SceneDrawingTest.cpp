// The renderer through a real window: what lands where on screen.
#include <gtest/gtest.h>
#include <unistd.h>

#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "platform/render/Screenshot.h"
#include "platform/services/DevLog.h"
#include "tests/render/RenderTestWindow.h"

namespace cd {
namespace {

using test::ChannelDistance;
using test::DrawFrame;
using test::ForwardCamera;

// Draws small lists of instances through a real window and checks pixels read back from the frame,
// or the renderer's counters where pixels cannot tell, as with batching and culling. Make builds
// an instance and Flat an environment with a single known sky colour, so expected values can be
// worked out by hand. DrawFrame runs the whole cycle from BeginDraw to Present, and the counters
// read afterwards belong to the last scene drawn.
DrawInstance Make(MeshKind mesh, glm::vec3 position, glm::vec3 scale, glm::vec4 colour) {
    DrawInstance d;
    d.mesh = mesh;
    // The scale applies first and the translation after it, so the position is in world units
    // whatever the size.
    d.model = glm::scale(glm::translate(glm::mat4(1), position), scale);
    d.colour = colour;
    return d;
}

// A plain environment: flat sky colour, no fog, no sun glow.
RenderEnvironment Flat(glm::vec3 sky) {
    RenderEnvironment env;
    // Equal colours remove the gradient: a pixel of open sky is this colour at any height, and so
    // is the horizon that fog fades into.
    env.skyTop = env.skyHorizon = sky;
    env.fog = false;
    env.sunDisc = false;
    return env;
}

// Passing the class itself to the template gives this suite its own static window, opened once and
// shared by its tests.
class SceneDrawing : public test::WindowSuite<SceneDrawing> {};

TEST_F(SceneDrawing, SkyFillsTheTopAndABoxStandsWhereItIs) {
    RenderEnvironment env = Flat({0.2f, 0.4f, 0.8f});
    std::vector<DrawInstance> scene = {
        Make(MeshKind::Box, {0, 0, 6}, {2, 2, 2}, {0.9f, 0.1f, 0.1f, 1})};
    RgbaImage img = DrawFrame(window(), ForwardCamera(window()), scene, env);
    ASSERT_EQ(img.width, window().drawableWidth());
    const int w = img.width, h = img.height;
    // The sky of 0.2, 0.4, 0.8 becomes 51, 102, 204 in bytes; 2 is allowed for rounding.
    for (int x : {0, w / 2, w - 1})
        EXPECT_LE(ChannelDistance(img.At(x, 0), 51, 102, 204), 2) << "x " << x;
    RgbaPixel centre = img.At(w / 2, h / 2);
    EXPECT_GT(centre.r, 90);
    EXPECT_GT(centre.r, 3 * centre.g);
    EXPECT_GT(centre.r, 3 * centre.b);
    // The box covers about the middle third of the height, not the corners.
    EXPECT_LE(ChannelDistance(img.At(w / 2, h / 8), 51, 102, 204), 2);
    // The box's near face is at z = 5, where half the view height is 5 * tan(30°) = 2.89. Its half
    // size of 1 therefore covers about 31 rows either side of the centre, rows 59 to 121. Row 68
    // is on it, and row 22, checked above, is sky.
    EXPECT_GT(ChannelDistance(img.At(w / 2, h / 2 - h / 8), 51, 102, 204), 40);
}

TEST_F(SceneDrawing, DefaultSkyIsDeeperOverheadThanAtTheHorizon) {
    RenderEnvironment env;
    env.sunDisc = false;
    // Eye and target have the same height, so the view is level and the middle row of the image
    // lies on the horizon.
    RenderCamera cam =
        RenderCamera::LookAt({0, 2, 0}, {0, 2, 10}, 60, window().aspect(), 0.3f, 1000);
    RgbaImage img = DrawFrame(window(), cam, {}, env);
    RgbaPixel top = img.At(img.width / 2, 0), horizon = img.At(img.width / 2, img.height / 2);
    EXPECT_LT(top.r, horizon.r);
    EXPECT_GT(top.b, top.r + 40);  // blue sky, not grey
}

TEST_F(SceneDrawing, TheLitSideFacesTheSun) {
    // Same box, sun behind the camera versus behind the box.
    std::vector<DrawInstance> scene = {
        Make(MeshKind::Box, {0, 0, 5}, {2, 2, 2}, {0.8f, 0.8f, 0.8f, 1})};
    RenderEnvironment front = Flat({0.5f, 0.5f, 0.5f}), back = front;
    front.sunDirection = {0, 0, 1};  // travels away from the camera: lights the face we see
    // This light travels towards the camera and strikes the face that is turned away, leaving the
    // visible one in shade.
    back.sunDirection = {0, 0, -1};
    auto cam = ForwardCamera(window());
    RgbaPixel lit = DrawFrame(window(), cam, scene, front).At(160, 90);
    RgbaPixel shaded = DrawFrame(window(), cam, scene, back).At(160, 90);
    EXPECT_GT(lit.r, shaded.r + 60);
}

TEST_F(SceneDrawing, TranslucentDrawsOverOpaqueWhateverTheListOrder) {
    RenderEnvironment env = Flat({0, 0, 0});
    env.sunDirection = {0, 0, 1};
    // The translucent box comes first in the list and stands in front.
    std::vector<DrawInstance> scene = {
        Make(MeshKind::Box, {0, 0, 4}, {1, 1, 0.2f}, {1, 1, 1, 0.5f}),
        Make(MeshKind::Box, {0, 0, 8}, {4, 4, 1}, {0.1f, 0.2f, 0.9f, 1})};
    RgbaImage img = DrawFrame(window(), ForwardCamera(window()), scene, env);
    RgbaPixel blend = img.At(160, 90);
    // The small box reaches about 20 pixels from the centre and the big one about 41, so 30 pixels
    // to the right shows the big box alone.
    RgbaPixel blueOnly = img.At(160 + 30, 90);  // beside the small box, on the big one
    EXPECT_GT(blueOnly.b, 100);
    EXPECT_GT(blend.r, blueOnly.r + 60) << "white over blue";
    EXPECT_GT(blend.b, 100) << "the blue box still shows through";
    EXPECT_EQ(window().renderer().stats().translucentInstances, 1);

    // Behind the opaque box the translucent one is hidden.
    scene[0].model = glm::scale(glm::translate(glm::mat4(1), {0, 0, 12}), {1, 1, 0.2f});
    RgbaPixel hidden = DrawFrame(window(), ForwardCamera(window()), scene, env).At(160, 90);
    EXPECT_LE(ChannelDistance(hidden, blueOnly.r, blueOnly.g, blueOnly.b), 3)
        << int(hidden.r) << "," << int(hidden.g) << "," << int(hidden.b) << " vs "
        << int(blueOnly.r) << "," << int(blueOnly.g) << "," << int(blueOnly.b) << " blend "
        << int(blend.r) << "," << int(blend.g) << "," << int(blend.b);
}

TEST_F(SceneDrawing, FogFadesDistantThingsIntoTheHorizon) {
    RenderEnvironment env = Flat({0.8f, 0.85f, 0.9f});
    env.fog = true;
    env.fogStart = 20;
    env.fogEnd = 100;
    // The far plane is moved out to 2000 so that the box at z = 300 is not clipped and fog alone
    // decides the result.
    auto cam = ForwardCamera(window(), 2000);
    std::vector<DrawInstance> near = {
        Make(MeshKind::Box, {0, 0, 10}, {4, 4, 1}, {0.1f, 0.1f, 0.1f, 1})};
    std::vector<DrawInstance> far = {
        Make(MeshKind::Box, {0, 0, 300}, {120, 120, 1}, {0.1f, 0.1f, 0.1f, 1})};
    RgbaPixel n = DrawFrame(window(), cam, near, env).At(160, 90);
    RgbaPixel f = DrawFrame(window(), cam, far, env).At(160, 90);
    EXPECT_LT(n.r, 80);
    // The box lies past fogEnd, so whether it is skipped or drawn in full fog the pixel must equal
    // the horizon: 0.8, 0.85, 0.9 become 204, 217, 230.
    EXPECT_LE(ChannelDistance(f, 204, 217, 230), 3);
}

TEST_F(SceneDrawing, HundredsOfBuildingsAreAFewDrawCalls) {
    std::vector<DrawInstance> city;  // all inside the view
    // Thirty boxes to a row, 1.2 apart, and 20 rows from z = 60 to 136. The counts below depend on
    // the whole grid staying inside the view.
    for (int i = 0; i < 600; ++i)
        city.push_back(Make(MeshKind::Box, {(i % 30 - 15) * 1.2f, 0, 60 + (i / 30) * 4.0f},
                            {1, 3, 1}, {0.7f, 0.6f, 0.5f, 1}));
    for (int i = 0; i < 100; ++i)
        city.push_back(Make(MeshKind::Cylinder, {(i - 50) * 0.3f, 0, 40}, {0.1f, 1, 0.1f},
                            {0.3f, 0.3f, 0.3f, 1}));
    for (int i = 0; i < 20; ++i)
        city.push_back(Make(MeshKind::Box, {(i - 10) * 1.0f, 1, 30}, {0.5f, 0.5f, 0.5f},
                            {0.2f, 0.9f, 0.3f, 0.4f}));
    DrawFrame(window(), ForwardCamera(window()), city, RenderEnvironment{});
    const RenderStats& s = window().renderer().stats();
    EXPECT_EQ(s.culled, 0);
    // 600 boxes, 100 cylinders and 20 translucent boxes make 720, so the translucent ones are
    // included in the total.
    EXPECT_EQ(s.instances, 720);
    EXPECT_EQ(s.translucentInstances, 20);
    // Boxes, cylinders, the sky, and the translucent boxes (all one mesh kind).
    EXPECT_EQ(s.drawCalls, 4);
}

TEST_F(SceneDrawing, WhatTheCameraCannotSeeIsNotDrawn) {
    RenderEnvironment env = Flat({0.2f, 0.4f, 0.8f});
    env.fog = true;
    env.fogStart = 50;
    env.fogEnd = 200;
    std::vector<DrawInstance> scene;
    // Three instances a turn, each out of sight for its own reason, give the 150 culled ones
    // expected below.
    for (int i = 0; i < 50; ++i) {
        scene.push_back(
            Make(MeshKind::Box, {i * 1.0f, 0, -10}, {2, 2, 2}, {1, 0, 0, 1}));  // behind
        scene.push_back(
            Make(MeshKind::Sphere, {0, 0, 400 + i}, {10, 10, 10}, {1, 0, 0, 1}));  // past the fog
        scene.push_back(
            Make(MeshKind::Box, {-200, 0, 20}, {4, 4, 4}, {1, 0, 0, 0.5f}));  // far left
    }
    // A box just inside the edge of the view is kept: its corner shows.
    scene.push_back(Make(MeshKind::Box, {-22.5f, 0, 20}, {4, 4, 4}, {1, 0, 0, 1}));
    RgbaImage img = DrawFrame(window(), ForwardCamera(window()), scene, env);
    const RenderStats& s = window().renderer().stats();
    EXPECT_EQ(s.culled, 150);
    EXPECT_EQ(s.instances, 1);
    // One box batch and the sky; the culled instances add no call.
    EXPECT_EQ(s.drawCalls, 2);
    EXPECT_GT(img.At(0, 90).r, 100);
}

TEST_F(SceneDrawing, BrokenInstancesAreSkipped) {
    std::vector<DrawInstance> scene = {Make(MeshKind::Box, {0, 0, 5}, {1, 1, 1}, {1, 0, 0, 1}),
                                       Make(MeshKind::Box, {0, 0, 5}, {1, 1, 1}, {0, 1, 0, 0}),
                                       Make(MeshKind::Box, {0, 0, 5}, {1, 1, 1}, {0, 0, 1, 1})};
    // Column 3 of a glm matrix holds the translation, so this makes the x position NaN. The second
    // instance is skipped for its alpha of 0, which leaves one.
    scene[2].model[3][0] = std::numeric_limits<float>::quiet_NaN();
    DrawFrame(window(), ForwardCamera(window()), scene, Flat({0, 0, 0}));
    EXPECT_EQ(window().renderer().stats().instances, 1);
}

TEST_F(SceneDrawing, EveryMeshKindDrawsInFrontOfTheCamera) {
    RenderEnvironment env = Flat({0, 0, 0});
    // The light travels mostly along +z and so reaches the faces turned to the camera. Against a
    // black sky a bright centre pixel can come from the mesh alone.
    env.sunDirection = {0.2f, -0.5f, 1};
    for (int k = 0; k < static_cast<int>(MeshKind::Count); ++k) {
        auto kind = static_cast<MeshKind>(k);
        DrawInstance d = Make(kind, {0, 0, 5}, {1, 1, 1}, {1, 1, 1, 1});
        // The plane's normal is +y; turning it by -90 degrees about x makes that -z, towards the
        // camera. The scale of 0.2 shrinks its 10 x 10 units to 2 x 2.
        if (kind == MeshKind::Plane)  // lying flat: tip it up to face the camera
            d.model = glm::rotate(glm::translate(glm::mat4(1), {0, 0, 8}), glm::radians(-90.0f),
                                  {1, 0, 0}) *
                      glm::scale(glm::mat4(1), {0.2f, 1, 0.2f});
        if (kind == MeshKind::Arrow)  // flat too: seen from above
            d.model = glm::rotate(glm::translate(glm::mat4(1), {0, 0, 3}), glm::radians(-90.0f),
                                  {1, 0, 0});
        std::vector<DrawInstance> scene = {d};
        RgbaPixel p = DrawFrame(window(), ForwardCamera(window()), scene, env).At(160, 90);
        EXPECT_GT(p.r, 60) << MeshKindName(kind);
    }
}

TEST_F(SceneDrawing, ScreenshotWritesThePixelsShown) {
    std::vector<DrawInstance> scene = {
        Make(MeshKind::Sphere, {0, 0, 4}, {2, 2, 2}, {1, 0.8f, 0.1f, 1})};
    auto env = Flat({0.3f, 0.6f, 0.9f});
    // The steps are written out instead of using DrawFrame, which presents before it returns. Both
    // the read-back and the screenshot have to see the same finished frame, so Present comes after
    // them.
    window().BeginDraw(env);
    window().renderer().DrawScene(ForwardCamera(window()), scene, env);
    window().EndDraw();
    RgbaImage shown = window().ReadPixels();
    const std::string path =
        ::testing::TempDir() + "render_screenshot_" + std::to_string(getpid()) + ".png";
    ASSERT_TRUE(window().Screenshot(path));
    window().Present();
    auto read = Screenshot::ReadImage(path);
    ASSERT_TRUE(read.has_value());
    ASSERT_EQ(read->width, shown.width);
    ASSERT_EQ(read->height, shown.height);
    // PNG is lossless, so the pixels must match exactly, row order included.
    EXPECT_EQ(read->pixels, shown.pixels);
    EXPECT_TRUE(DevLog::Contains("Screenshot: wrote"));

    // A path that cannot be written must give false and a log line naming the file, not stop the
    // program.
    EXPECT_FALSE(window().Screenshot("/nonexistent-folder/shot.png"));
    EXPECT_TRUE(DevLog::Contains("Screenshot: cannot write /nonexistent-folder/shot.png"));
}

}  // namespace
}  // namespace cd
