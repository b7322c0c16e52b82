// The city's people in the game window: the walking character going round a
// block past the pedestrians, and a pedestrian knocked down by the car. Each
// run writes screenshots (paths printed) to judge by eye; the pixels that
// must hold are checked here.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "ActorsFixture.h"
#include "platform/physics/Physics.h"
#include "platform/render/Screenshot.h"
#include "platform/ui/GameView.h"
#include "platform/vehicles/CarController.h"
#include "platform/vehicles/VehicleTypes.h"

namespace cd::test {
namespace {

class SceneLook : public ActorsFixture {
  protected:
    void SetUp() override {
        ActorsFixture::SetUp();
        RegisterVehicleTypes();
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        world.SetAssetsDir(CITYDRIVE_ASSETS_DIR);
        ASSERT_TRUE(
            world.LoadSceneNow(std::string(CITYDRIVE_TEST_DATA) + "/scenes/ActorsCity.json"));
        GameViewOptions options;
        options.width = 1280;
        options.height = 720;
        view = GameView::Open(world, options);
        if (!view->hasWindow()) GTEST_SKIP() << "no window on this machine";
    }
    void TearDown() override {
        view.reset();
        ActorsFixture::TearDown();
    }

    // Frames without drawing (software drawing of a full window is slow);
    // the view's systems go back in for the shots.
    void Unseen(int n) {
        world.RemoveSystem(&view->ui());
        world.RemoveSystem(&view->render());
        Frames(n);
        world.AddSystem(&view->render());
        world.AddSystem(&view->ui());
    }

    // Runs one more frame and writes it as a PNG; returns the picture.
    RgbaImage Shot(const std::string& what) {
        const std::string path =
            ::testing::TempDir() + "actors_" + what + "_" + std::to_string(getpid()) + ".png";
        view->render().RequestScreenshot(path, view->render().framesDrawn() + 1);
        Frames(1);
        EXPECT_TRUE(view->render().screenshotWritten()) << path;
        std::printf("screenshot: %s\n", path.c_str());
        auto img = Screenshot::ReadImage(path);
        return img ? *img : RgbaImage{};
    }

    // Pixels of a lit colour: the hue kept, brightness free within limits.
    static int Count(const RgbaImage& img, int x0, int y0, int x1, int y1,
                     bool (*match)(RgbaPixel)) {
        int n = 0;
        for (int y = y0; y < y1 && y < img.height; ++y)
            for (int x = x0; x < x1 && x < img.width; ++x)
                if (match(img.At(x, y))) ++n;
        return n;
    }

    std::unique_ptr<GameView> view;
};

bool Orange(RgbaPixel p) {  // the walking character's jacket, lit or in shade
    return p.r > 120 && p.r > p.g + 45 && p.g > p.b + 40 && p.g > 50;
}
bool ShirtBlue(RgbaPixel p) {  // the knocked-down walker's shirt
    return p.b > 110 && p.b > p.r + 50 && p.g > p.r + 15 && p.b > p.g + 20;
}

TEST_F(SceneLook, WalkingRoundABlockPastThePedestrians) {
    GameObject* character = world.Find("Character");
    auto* look = world.Find("TPCCamera/Pivot")->GetComponent<SmoothMouseLook>();
    ASSERT_NE(character, nullptr);
    ASSERT_NE(look, nullptr);
    Input::SetOverride(axis::kVertical, 1);
    // Round the block's pavement anticlockwise from above: north, east, south.
    // The stick walks where the camera looks, so the camera is turned at the
    // corners (9.5 m in from the street lines at x -80 and z 0).
    auto walkUntil = [&](float yaw, auto done) {
        look->rotationX = yaw;
        for (int i = 0; i < 300 && !done(character->transform().position()); ++i)
            Unseen(10);
    };
    Unseen(150);  // 3 s up the west pavement
    RgbaImage first = Shot("walk_west_side");
    EXPECT_GT(Count(first, 440, 240, 840, 720, Orange), 400) << "the character in front";

    walkUntil(0, [](const Vector3& p) { return p.z > -10.f; });
    walkUntil(90, [](const Vector3& p) { return p.x > -48.f; });
    RgbaImage corner = Shot("walk_north_side");
    EXPECT_GT(Count(corner, 440, 240, 840, 720, Orange), 400);
    walkUntil(90, [](const Vector3& p) { return p.x > -10.f; });
    walkUntil(180, [](const Vector3& p) { return p.z < -40.f; });
    const Vector3 p = character->transform().position();
    EXPECT_NEAR(p.x, -9.5f, 1.2f) << "down the east pavement";
    RgbaImage last = Shot("walk_east_side");
    EXPECT_GT(Count(last, 440, 240, 840, 720, Orange), 400);
}

TEST_F(SceneLook, APedestrianKnockedDownByTheCar) {
    Frames(2);
    Pedestrian* target = nullptr;
    for (Pedestrian* p : world.FindObjectsOfType<Pedestrian>())
        if (math::Distance(p->transform().position(), {-70.5f, 0, -70.5f}) < 0.2f &&
            p->GetComponent<NavMeshAgent>()->destination() == Vector3(-40, 0, -70.5f))
            target = p;
    ASSERT_NE(target, nullptr);
    GameObject* car = world.Find("Car");
    Physics::Teleport(car, {-60.f, 0.3f, -70.5f}, math::Euler({0, 270, 0}));
    car->GetComponent<CarController>()->canControl = true;
    // A roadside camera over the spot, drawn over the walking camera.
    GameObject* cam = Object("RoadsideCamera", {-62.5f, 2.4f, -76.5f});
    cam->transform().LookAt({-67.5f, 0.2f, -70.5f});
    cam->AddComponent<Camera>()->depth = 5;
    Input::SetOverride(axis::kThrottle, 0.5f);
    for (int i = 0; i < 500 && target->enabled(); ++i)
        Unseen(1);
    ASSERT_FALSE(target->enabled()) << "not hit";
    Input::ClearOverride(axis::kThrottle);
    Input::SetOverride(axis::kBrake, 1);
    Unseen(45);  // 0.9 s: fallen
    RgbaImage fallen = Shot("hit_fallen");
    // The blue shirt lies low in the picture, on the pavement.
    EXPECT_GT(Count(fallen, 0, 300, 1280, 720, ShirtBlue), 150);
    EXPECT_EQ(target->GetComponent<Animator>()->currentState(), "accident");
    Input::ClearOverride(axis::kBrake);  // held at a standstill it would reverse
    Frames(110);                         // 3 s after the hit: gone
    RgbaImage gone = Shot("hit_gone");
    EXPECT_EQ(Count(gone, 0, 300, 1280, 720, ShirtBlue), 0);
}

}  // namespace
}  // namespace cd::test
