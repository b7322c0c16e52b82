// What the renderer paints beyond a flat colour: windows on building walls,
// dashed lane marks, the sky dome's sun, small things left out far away; and
// the window's size on a small display.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <set>
#include <vector>

#include "platform/render/Screenshot.h"
#include "tests/render/RenderTestWindow.h"

namespace cd {
namespace {

using test::ChannelDistance;
using test::DrawFrame;

DrawInstance Make(MeshKind mesh, glm::vec3 position, glm::vec3 scale, glm::vec4 colour,
                  SurfaceKind surface = SurfaceKind::Plain) {
    DrawInstance d;
    d.mesh = mesh;
    d.model = glm::scale(glm::translate(glm::mat4(1), position), scale);
    d.colour = colour;
    d.surface = surface;
    return d;
}

RenderEnvironment Flat() {
    RenderEnvironment env;
    env.skyTop = env.skyHorizon = {0.2f, 0.4f, 0.8f};
    env.fog = false;
    env.sunDisc = false;
    env.sunDirection = {0, 0, 1};
    return env;
}

class SurfaceLook : public test::WindowSuite<SurfaceLook> {};

// Pixels of the middle half of the image that are far from `colour`.
int Differing(const RgbaImage& img, RgbaPixel colour) {
    int n = 0;
    for (int y = img.height / 4; y < 3 * img.height / 4; ++y)
        for (int x = img.width / 4; x < 3 * img.width / 4; ++x)
            if (ChannelDistance(img.At(x, y), colour.r, colour.g, colour.b) > 30) ++n;
    return n;
}

TEST_F(SurfaceLook, BuildingWallsShowRowsOfWindowsAPlainBoxDoesNot) {
    // A wall 40 m wide and 30 m high, 25 m ahead, standing on the street.
    const glm::vec3 at{0, 15, 25}, size{40, 30, 1};
    const glm::vec4 brick{0.8f, 0.6f, 0.5f, 1};
    auto cam = RenderCamera::LookAt({0, 12, 0}, {0, 12, 1}, 60, window().aspect(), 0.3f, 500);
    std::vector<DrawInstance> plain = {Make(MeshKind::Box, at, size, brick)};
    std::vector<DrawInstance> windows = {
        Make(MeshKind::Box, at, size, brick, SurfaceKind::Windows)};
    const RgbaImage a = DrawFrame(window(), cam, plain, Flat());
    const RgbaImage b = DrawFrame(window(), cam, windows, Flat());
    const RgbaPixel wall = a.At(a.width / 2, a.height / 2);
    EXPECT_EQ(Differing(a, wall), 0) << "a plain box is one colour";
    const int panes = Differing(b, wall);
    const int area = (b.width / 2) * (b.height / 2);
    EXPECT_GT(panes, area / 8) << "glass covers a good share of the wall";
    EXPECT_LT(panes, area * 3 / 4) << "and the wall shows between the panes";
    // Panes stand in rows and columns: along the middle row the wall and
    // glass alternate several times.
    int changes = 0;
    bool wasGlass = false;
    for (int x = 0; x < b.width; ++x) {
        const bool glass = ChannelDistance(b.At(x, b.height / 2 + 3), wall.r, wall.g, wall.b) > 30;
        if (x > 0 && glass != wasGlass) ++changes;
        wasGlass = glass;
    }
    int columnChanges = 0;
    wasGlass = false;
    for (int y = 0; y < b.height; ++y) {
        const bool glass = ChannelDistance(b.At(b.width / 2 + 7, y), wall.r, wall.g, wall.b) > 30;
        if (y > 0 && glass != wasGlass) ++columnChanges;
        wasGlass = glass;
    }
    EXPECT_GE(changes + columnChanges, 8);
}

TEST_F(SurfaceLook, DashedMarksLeaveGapsAlongTheirLength) {
    // A mark 40 m long seen from straight above.
    auto cam = RenderCamera::LookAt({0, 30, 0}, {0, 0, 0.001f}, 60, window().aspect(), 0.3f, 500);
    const glm::vec4 paint{1, 1, 0.3f, 1};
    std::vector<DrawInstance> mark = {
        Make(MeshKind::Box, {0, 0, 0}, {40, 0.1f, 2}, paint, SurfaceKind::Dashed)};
    const RgbaImage img = DrawFrame(window(), cam, mark, Flat());
    int painted = 0, gaps = 0, runs = 0;
    bool was = false;
    for (int x = 0; x < img.width; ++x) {
        const RgbaPixel p = img.At(x, img.height / 2);
        const bool isPaint = p.r > 150 && p.b < 150;
        (isPaint ? painted : gaps)++;
        if (isPaint && !was) ++runs;
        was = isPaint;
    }
    EXPECT_GE(runs, 4) << "3 m on, 3 m off over 40 m";
    EXPECT_GT(painted, img.width / 5);
    EXPECT_GT(gaps, img.width / 5);
}

TEST_F(SurfaceLook, TheSunShowsInTheSkyWhereItIs) {
    RenderEnvironment env;
    env.fog = false;
    env.sunDirection = {0, -0.5f, -1};  // travels towards the camera: the sun is ahead, up
    const glm::vec3 towards = -glm::normalize(env.sunDirection);
    auto cam = RenderCamera::LookAt({0, 0, 0}, towards, 60, window().aspect(), 0.3f, 500);
    const RgbaImage lit = DrawFrame(window(), cam, {}, env);
    env.sunDisc = false;
    const RgbaImage none = DrawFrame(window(), cam, {}, env);
    const RgbaPixel disc = lit.At(lit.width / 2, lit.height / 2);
    const RgbaPixel plain = none.At(none.width / 2, none.height / 2);
    EXPECT_GT(disc.r, plain.r + 60) << "the disc is bright where the sun stands";
    EXPECT_GT(disc.b, 230);
    // A quarter of the view away the glow has faded towards the plain sky.
    const RgbaPixel aside = lit.At(lit.width / 8, lit.height / 2);
    EXPECT_LT(aside.r, disc.r - 40);
    EXPECT_EQ(window().renderer().stats().drawCalls, 1) << "the sky is one draw";
}

// The sky leaves out what lies outside the view; whichever way the camera
// looks, rolls or points up, every pixel of the sky still has its colour
// from the horizon to the zenith (the clear colour is the horizon's).
TEST_F(SurfaceLook, TheSkyIsWholeWhereverTheCameraLooks) {
    RenderEnvironment env;
    env.fog = false;
    env.sunDisc = false;
    env.skyTop = {0.9f, 0.1f, 0.1f};
    env.skyHorizon = {0.1f, 0.1f, 0.9f};
    const glm::vec3 x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
    const float quarter = glm::half_pi<float>();
    struct Pose {
        const char* name;
        glm::quat rotation;
        float fieldOfView;
    };
    const Pose poses[] = {
        {"straight up", glm::angleAxis(-quarter, x), 60},
        {"up and north", glm::angleAxis(-0.8f, x), 60},
        {"up and east", glm::angleAxis(quarter, y) * glm::angleAxis(-0.8f, x), 60},
        {"up and south-west", glm::angleAxis(3.9f, y) * glm::angleAxis(-0.8f, x), 90},
        {"rolled on its side", glm::angleAxis(2.0f, y) * glm::angleAxis(quarter, z), 60},
        {"wide, low and rolled", glm::angleAxis(-0.3f, x) * glm::angleAxis(0.6f, z), 120},
    };
    auto linear = [](glm::vec3 c) { return c * c; };
    for (const Pose& pose : poses) {
        const auto cam = RenderCamera::FromPose({0, 2, 0}, pose.rotation, pose.fieldOfView,
                                                window().aspect(), 0.3f, 500);
        const RgbaImage img = DrawFrame(window(), cam, {}, env);
        const glm::mat4 toWorld = glm::inverse(cam.projection * glm::mat4(glm::mat3(cam.view)));
        int checked = 0, wrong = 0;
        for (int py = 4; py < img.height; py += 12)
            for (int px = 4; px < img.width; px += 12) {
                const glm::vec4 ndc((px + 0.5f) / img.width * 2 - 1,
                                    1 - (py + 0.5f) / img.height * 2, 1, 1);
                const glm::vec4 far = toWorld * ndc;
                const glm::vec3 dir = glm::normalize(glm::vec3(far) / far.w);
                if (dir.y < 0.3f) continue;  // near the horizon both colours are alike
                const glm::vec3 want = glm::sqrt(
                    glm::mix(linear(env.skyHorizon), linear(env.skyTop), std::sqrt(dir.y)));
                const RgbaPixel got = img.At(px, py);
                ++checked;
                if (std::abs(got.r - want.x * 255) > 16 || std::abs(got.b - want.z * 255) > 16)
                    ++wrong;
            }
        EXPECT_GT(checked, 20) << pose.name;
        EXPECT_EQ(wrong, 0) << pose.name << ": " << wrong << " of " << checked
                            << " sky pixels off their colour";
    }
}

TEST_F(SurfaceLook, SmallThingsFarAwayAreLeftOut) {
    auto cam = RenderCamera::LookAt({0, 2, 0}, {0, 2, 1}, 60, window().aspect(), 0.3f, 2000);
    const glm::vec4 grey{0.3f, 0.3f, 0.3f, 1};
    // A lamp post 15 cm thick: drawn near, left out at 400 m (a tenth of a
    // pixel wide in this view); a building as far away stays.
    std::vector<DrawInstance> scene = {
        Make(MeshKind::Cylinder, {1, 3, 10}, {0.15f, 3, 0.15f}, grey),
        Make(MeshKind::Cylinder, {1, 3, 400}, {0.15f, 3, 0.15f}, grey),
        Make(MeshKind::Box, {0, 10, 400}, {20, 20, 20}, grey)};
    DrawFrame(window(), cam, scene, Flat());
    const RenderStats& s = window().renderer().stats();
    EXPECT_EQ(s.instances, 2);
    EXPECT_EQ(s.culled, 1);
}

TEST_F(SurfaceLook, FarPeopleAreDrawnWithFewerTriangles) {
    auto cam = RenderCamera::LookAt({0, 1, 0}, {0, 1, 1}, 60, window().aspect(), 0.3f, 500);
    const glm::vec4 shirt{0.2f, 0.5f, 0.9f, 1};
    DrawFrame(window(), cam, {}, Flat());
    const long long sky = window().renderer().stats().triangles;
    auto trianglesAt = [&](float z) {
        std::vector<DrawInstance> person = {
            Make(MeshKind::Capsule, {0, 1, z}, {0.6f, 0.9f, 0.6f}, shirt),
            Make(MeshKind::Sphere, {0, 2.1f, z}, {0.5f, 0.5f, 0.5f}, shirt)};
        DrawFrame(window(), cam, person, Flat());
        EXPECT_EQ(window().renderer().stats().instances, 2) << "at " << z << " m";
        return window().renderer().stats().triangles - sky;
    };
    // Near the full meshes, a few pixels wide the far ones, two or three
    // pixels wide the distant ones of four sides.
    const long long near = trianglesAt(4), far = trianglesAt(12), distant = trianglesAt(30);
    EXPECT_LT(far, near - 300) << "near " << near << ", far " << far;
    EXPECT_LT(distant, far / 2) << "far " << far << ", distant " << distant;
}

TEST_F(SurfaceLook, ARenderScaleDrawsTheSceneSmallerAndTheUiSharp) {
    const glm::vec4 red{0.9f, 0.1f, 0.1f, 1};
    std::vector<DrawInstance> scene = {Make(MeshKind::Box, {0, 0, 6}, {2, 2, 2}, red)};
    auto cam = RenderCamera::LookAt({0, 0, 0}, {0, 0, 1}, 60, window().aspect(), 0.3f, 100);
    const RgbaImage full = DrawFrame(window(), cam, scene, Flat());
    window().SetRenderScale(0.5f);
    EXPECT_EQ(window().sceneWidth(), window().drawableWidth() / 2);
    EXPECT_EQ(window().sceneHeight(), window().drawableHeight() / 2);
    // A one-pixel UI line across the middle row of the window.
    const int w = window().drawableWidth(), h = window().drawableHeight();
    const RgbaImage half = DrawFrame(window(), cam, scene, Flat(), [&](UiRenderer& ui) {
        ui.FillRect({{0, 20}, {static_cast<float>(w), 21}}, {1, 1, 1, 1});
    });
    window().SetRenderScale(1);
    ASSERT_EQ(half.width, full.width);
    // The scene still covers the whole window, box and sky where they were.
    for (auto [x, y] : {std::pair{w / 2, h / 2}, std::pair{2, h - 3}, std::pair{w - 3, 2}})
        EXPECT_LE(ChannelDistance(half.At(x, y), full.At(x, y).r, full.At(x, y).g, full.At(x, y).b),
                  12)
            << x << "," << y;
    // The UI line is one window pixel high, not two.
    EXPECT_GT(half.At(w / 2 + 40, 20).g, 240);
    EXPECT_LT(half.At(w / 2 + 40, 21).g, 200);
    EXPECT_LT(half.At(w / 2 + 40, 19).g, 200);
    // Out-of-range scales are held to 0.25..1.
    window().SetRenderScale(0.01f);
    EXPECT_FLOAT_EQ(window().renderScale(), 0.25f);
    window().SetRenderScale(7);
    EXPECT_FLOAT_EQ(window().renderScale(), 1.0f);
}

TEST(WindowFit, ASmallDisplayGetsNinetyPercentWithTheAspectKept) {
    struct Case {
        int displayW, displayH, wantW, wantH;
    } cases[] = {
        {1920, 1080, 1280, 720},  // room enough: as asked
        {1280, 720, 1280, 720},   // exactly enough
        {1024, 768, 921, 518},    // too narrow: 90% of the width
        {1366, 600, 960, 540},    // too low: 90% of the height
        {800, 480, 720, 405},     // both: the tighter one decides
        {0, 0, 1280, 720},        // unknown display: as asked
    };
    for (const Case& c : cases) {
        int w = 1280, h = 720;
        Window::FitToDisplay(w, h, c.displayW, c.displayH);
        EXPECT_EQ(w, c.wantW) << c.displayW << "x" << c.displayH;
        EXPECT_EQ(h, c.wantH) << c.displayW << "x" << c.displayH;
        EXPECT_NEAR(static_cast<double>(w) / h, 16.0 / 9.0, 0.01);
    }
}

}  // namespace
}  // namespace cd
