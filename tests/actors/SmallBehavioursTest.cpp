// The small scene behaviours: wheel spinner, reskin, spinner, the two
// self-hiding timers and the frame-rate overlays.
#include "ActorsFixture.h"
#include "actors/DevOverlay.h"
#include "actors/DisableItself.h"
#include "actors/FPS_Test_.h"
#include "actors/MaterialHandler.h"
#include "actors/VehicleWheelsRotation.h"
#include "actors/csRotate.h"
#include "actors/fps3.h"
#include "actors/scriptToClose.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/GUI.h"

namespace cd::test {
namespace {

// Most tests here turn a time limit into a frame count at 0.02 s a frame and check both the last
// frame before the limit and the first one at or past it. Time::timeScale, Constants::vehicleNo
// and DevOverlay::shown are global, so a test sets them before the behaviour reads them.
class SmallBehaviours : public ActorsFixture {};

// The limit is 2.49 s, not 249. At 0.02 s a frame no frame lands on it exactly, so the object
// hides on frame 125.
TEST_F(SmallBehaviours, ScriptToCloseHidesAfterMoreThan249SecondsAndRestartsWhenShown) {
    GameObject* g = Object("Toast");
    auto* s = g->AddComponent<scriptToClose>();
    s->timeMax = 9;  // showing resets it
    g->SetActive(false);
    g->SetActive(true);
    EXPECT_FLOAT_EQ(s->timeMax, 2.49f);
    Frames(124);  // 2.48 s
    ASSERT_TRUE(g->activeSelf());
    Frames(1);  // 2.50 s: the first frame past 2.49
    EXPECT_FALSE(g->activeSelf());

    g->SetActive(true);
    EXPECT_FLOAT_EQ(s->currentTime, 0.f);
    Frames(124);
    EXPECT_TRUE(g->activeSelf()) << "the count started afresh";
    Frames(1);
    EXPECT_FALSE(g->activeSelf());

    // Paused time does not count.
    g->SetActive(true);
    Time::timeScale = 0;
    Frames(300);
    EXPECT_TRUE(g->activeSelf());
    Time::timeScale = 1;
    // Hides the object at once, without waiting for the count to pass the limit.
    s->closeFunction();
    EXPECT_FALSE(g->activeSelf());
}

TEST_F(SmallBehaviours, DisableItselfHidesFiveSecondsAfterEachShowing) {
    GameObject* g = Object("Hint");
    g->AddComponent<DisableItself>();
    Frames(249);  // 4.98 s
    ASSERT_TRUE(g->activeSelf());
    Frames(1);
    EXPECT_FALSE(g->activeSelf());

    // Hidden early and shown again: a fresh 5 s from the showing.
    g->SetActive(true);
    Frames(100);
    g->SetActive(false);
    Frames(10);
    g->SetActive(true);
    // A timer left over from the first showing would run out 140 frames into this one, since 100
    // shown and 10 hidden frames have already passed of its 250. Still being visible after 249
    // proves that the old wait was dropped.
    Frames(249);
    ASSERT_TRUE(g->activeSelf());
    Frames(1);
    EXPECT_FALSE(g->activeSelf());

    // Game time: a pause holds it.
    g->SetActive(true);
    Time::timeScale = 0;
    Frames(400);
    EXPECT_TRUE(g->activeSelf());
}

// Builds cars with any number of materials and textures, so the choice made from the vehicle
// number can be tested with full lists and with short ones.
class Reskin : public SmallBehaviours {
  protected:
    // Plain pointers to parts that hang under the car's root; they must not be used once that root
    // is destroyed.
    struct Car {
        MaterialHandler* handler;
        std::vector<Material*> materials;
        std::vector<Texture2D*> textures;
    };
    // The root stays inactive until both lists are filled, so the handler starts with complete
    // lists. Constants::vehicleNo has to be set before this call. The red channel identifies a
    // texture: number i has 0.1 x (i + 1), so texture 3 shows 0.4.
    Car Build(int materials, int textures) {
        Car car;
        GameObject* root = Object("Car");
        root->SetActive(false);
        car.handler = root->AddComponent<MaterialHandler>();
        for (int i = 0; i < materials; ++i) {
            GameObject* part = Object("Body" + std::to_string(i), {0, 0, 0}, root);
            auto* r = part->AddComponent<MeshRenderer>();
            auto* m = part->AddComponent<Material>();
            m->renderers.emplace_back(r);
            car.materials.push_back(m);
            car.handler->mat.emplace_back(m);
        }
        for (int i = 0; i < textures; ++i) {
            GameObject* t = Object("Look" + std::to_string(i), {0, 0, 0}, root);
            auto* tex = t->AddComponent<Texture2D>();
            tex->baseColor = {0.1f * static_cast<float>(i + 1), 0.5f, 0.2f, 1};
            car.textures.push_back(tex);
            car.handler->_textures.emplace_back(tex);
        }
        root->SetActive(true);
        return car;
    }
};

TEST_F(Reskin, VehicleNumberPicksTheTextureAndHalfOfItTheMaterial) {
    for (int n = -1; n <= 5; ++n) {
        SCOPED_TRACE(n);
        Constants::vehicleNo = n;
        Car car = Build(3, 5);
        Frames(1);
        for (int m = 0; m < 3; ++m) {
            // Integer halving pairs the numbers: 0 and 1 go to material 0, 2 and 3 to material 1,
            // and 4 to material 2. The range check comes first because -1 / 2 is 0 in C++, so -1
            // would otherwise match material 0 and index the textures at -1. For -1 and 5 every
            // material must stay without a texture.
            Texture2D* want = n >= 0 && n < 5 && m == n / 2 ? car.textures[n] : nullptr;
            EXPECT_EQ(car.materials[m]->GetTexture("_MainTex"), want) << "material " << m;
        }
        // The old car is removed, and a frame run, before the next number builds its own.
        world.Destroy(car.handler->gameObject());
        Frames(1);
    }
}

TEST_F(Reskin, VehicleThreeSetsTextureThreeOnMaterialOneAndItShows) {
    Constants::vehicleNo = 3;
    Car car = Build(3, 5);
    Frames(2);
    EXPECT_EQ(car.materials[1]->mainTexture.get(), car.textures[3]);
    const Color shown = car.materials[1]->GetComponent<MeshRenderer>()->color;
    EXPECT_NEAR(shown.r, 0.4f, 1e-5f);
    EXPECT_NEAR(shown.g, 0.5f, 1e-5f);
    // A material that receives no texture leaves its renderer white.
    EXPECT_EQ(car.materials[0]->GetComponent<MeshRenderer>()->color, (Color{1, 1, 1, 1}));
}

TEST_F(Reskin, TooFewMaterialsOrTexturesIsReportedNotFollowed) {
    Constants::vehicleNo = 4;  // needs material 2 and texture 4
    // Texture 4 exists but material 2 does not, so one missing half is enough to stop the change;
    // neither of the two existing materials may be given the texture instead.
    Car car = Build(2, 5);
    Frames(1);
    EXPECT_TRUE(DevLog::Contains("vehicle 4 needs material 2 and texture 4"));
    EXPECT_EQ(car.materials[0]->mainTexture.get(), nullptr);
    EXPECT_EQ(car.materials[1]->mainTexture.get(), nullptr);
}

TEST_F(SmallBehaviours, TexturePatternsAndTheirMeanColour) {
    GameObject* g = Object("Look");
    auto* t = g->AddComponent<Texture2D>();
    t->width = t->height = 100;
    t->baseColor = {1, 0, 0, 1};
    t->accentColor = {1, 1, 1, 1};
    EXPECT_EQ(t->averageColor(), (Color{1, 0, 0, 1})) << "solid";
    t->pattern = TexturePattern::Stripes;
    t->stripeCount = 2;
    EXPECT_EQ(t->GetPixel(0, 50), (Color{1, 0, 0, 1}));
    EXPECT_EQ(t->GetPixel(41, 50), (Color{1, 1, 1, 1})) << "stripe at u 0.42";
    // The base has no green and the accent has full green, so the mean green equals the accent's
    // share of the area: 2 x 0.08 = 0.16.
    EXPECT_NEAR(t->averageColor().g, 0.16f, 0.011f) << "two stripes of 8%";
    t->pattern = TexturePattern::TwoTone;
    EXPECT_EQ(t->GetPixel(10, 10), (Color{1, 1, 1, 1})) << "accent below";
    EXPECT_EQ(t->GetPixel(10, 90), (Color{1, 0, 0, 1})) << "base above";
    EXPECT_EQ(t->GetPixel(-5, 500), t->GetPixel(0, 99)) << "clamped to the edge";
}

TEST_F(SmallBehaviours, WheelsTurnBySpeedOverRadiusAboutTheirOwnXAxis) {
    GameObject* car = Object("Car");
    // With the car turned by 90 degrees, the wheels' own X axis no longer matches the world's, so
    // a turn about the wrong one would show.
    car->transform().SetRotation(math::Euler({0, 90, 0}));
    auto* spin = car->AddComponent<VehicleWheelsRotation>();
    GameObject* wheels[4];
    const char* names[4] = {"FL", "FR", "RL", "RR"};
    for (int i = 0; i < 4; ++i)
        wheels[i] = Object(names[i], {0, 0, 0}, car);
    spin->FL = wheels[0];
    spin->FR = wheels[1];
    spin->RL = wheels[2];
    spin->RR = wheels[3];
    spin->speed = 10;
    spin->wheelRadius = 0.5f;
    Frames(1);  // 10 x 0.02 / 0.5 = 0.4 rad = 22.918 degrees
    for (GameObject* w : wheels) {
        const Quaternion q = w->transform().localRotation();
        EXPECT_NEAR(glm::degrees(glm::angle(q)), 0.4f * 57.29578f, 1e-3f);
        // An angle and axis describe the same turn as the negated pair, so only the size of the
        // axis's x is compared.
        EXPECT_NEAR(std::fabs(glm::axis(q).x), 1.f, 1e-4f) << "about the wheel's own X axis";
    }
    // Each of these frames adds 10 x 0.01 / 0.5 = 0.2 rad, so four add 0.8 to the first 0.4. The
    // total of 1.2 rad is three times the first turn.
    Frames(4, 0.01f);  // half the frame time, half the turn each
    EXPECT_NEAR(glm::degrees(glm::angle(wheels[0]->transform().localRotation())),
                0.4f * 57.29578f * 3, 1e-2f);
}

TEST_F(SmallBehaviours, WheelsWithoutARadiusStandStill) {
    GameObject* car = Object("Car");
    auto* spin = car->AddComponent<VehicleWheelsRotation>();
    GameObject* w = Object("FL", {0, 0, 0}, car);
    spin->FL = w;
    spin->speed = 5;
    // The turn divides by the radius, so 0 has to be caught before it reaches the rotation.
    spin->wheelRadius = 0;
    Frames(3);
    EXPECT_EQ(w->transform().localRotation(), Quaternion(1, 0, 0, 0));
    EXPECT_TRUE(DevLog::Contains("wheelRadius must be above 0"));
}

TEST_F(SmallBehaviours, SpinnerTurnsByDegreesPerFrameWhateverTheFrameTime) {
    GameObject* a = Object("A");
    GameObject* b = Object("B");
    for (GameObject* g : {a, b})
        g->AddComponent<csRotate>()->YRotateSpeed = 3;
    // Only one spinner is active in each run, so each gets ten frames of 3 degrees, one over 0.5 s
    // and the other over 0.1 s. Equal angles show that frame time plays no part.
    a->SetActive(false);
    Frames(10, 0.05f);
    a->SetActive(true);
    b->SetActive(false);
    Frames(10, 0.01f);
    EXPECT_NEAR(Yaw(a->transform().rotation()), 30.f, 1e-3f);
    EXPECT_NEAR(Yaw(b->transform().rotation()), 30.f, 1e-3f);
}

TEST_F(SmallBehaviours, Fps3ShowsPauseWhilePausedUntilTheGameResumes) {
    GameObject* g = Object("Fps");
    auto* f = g->AddComponent<fps3>();
    Frames(10);  // 0.1 s in: the first figure
    EXPECT_EQ(f->label, "FPS :50");
    EXPECT_NEAR(f->count, 50.f, 1e-3f);
    // Paused inside the loop's 0.5 s wait, 0.32 s of it left.
    Frames(5);
    Time::timeScale = 0;
    Frames(1);
    EXPECT_EQ(f->label, "Pause") << "at once, not the last figure";
    Frames(500);  // 10 s of real time: game-time waits do not end
    EXPECT_EQ(f->label, "Pause");
    Time::timeScale = 1;
    // The 0.32 s left of the wait and the 0.1 s measurement make 0.42 s, or 21 frames. After 20
    // the label must therefore still read Pause, and the next frame brings the figure.
    Frames(20);
    EXPECT_EQ(f->label, "Pause") << "the rest of the wait and 0.1 s more run first";
    Frames(1);
    EXPECT_EQ(f->label, "FPS :50");
}

TEST_F(SmallBehaviours, Fps3PausedWhenItFirstLooksStaysPausedUntilResumed) {
    Time::timeScale = 0;  // as under the objective panel
    GameObject* g = Object("Fps");
    auto* f = g->AddComponent<fps3>();
    Frames(300);
    EXPECT_EQ(f->label, "Pause");
    Time::timeScale = 1;
    Frames(20);  // the 0.5 s wait, then 0.1 s
    EXPECT_EQ(f->label, "Pause");
    // With the 20 before, 31 frames or 0.62 s have run, just past the 0.6 s that the wait and the
    // measurement take together.
    Frames(11);
    EXPECT_EQ(f->label, "FPS :50");
}

TEST_F(SmallBehaviours, Fps3ReadsSlowMotionAsPauseAndDrawsOnlyWhenShown) {
    GameObject* g = Object("Fps");
    auto* f = g->AddComponent<fps3>();
    Time::timeScale = 0.5f;
    Frames(2);
    EXPECT_EQ(f->label, "Pause");
    // The label list keeps growing over frames, so the test compares counts before and after. One
    // shown frame adds one entry, and hidden frames add none.
    auto pauses = [] {
        const auto& drawn = GUI::Labels();
        return std::count(drawn.begin(), drawn.end(), "Pause");
    };
    DevOverlay::shown = true;
    const auto before = pauses();
    Frames(1);
    EXPECT_EQ(pauses(), before + 1);
    DevOverlay::shown = false;
    Frames(3);
    EXPECT_EQ(pauses(), before + 1);
}

TEST_F(SmallBehaviours, FpsTestSmoothsTheFrameTimeAndSurvivesSceneLoads) {
    GameObject* g = Object("Overlay");
    auto* f = g->AddComponent<FPS_Test_>();
    Frames(1);
    EXPECT_NEAR(f->deltaTime, 0.002f, 1e-7f);  // a tenth of the way from 0 to 0.02
    // Each frame closes a tenth of the remaining gap, so after 200 more frames the part still
    // missing, 0.9 to the power 201, is far below the tolerance.
    Frames(200);
    EXPECT_NEAR(f->deltaTime, 0.02f, 1e-5f);
    EXPECT_EQ(f->Text(), "20.0 ms (50 fps)");
    Frames(100, 1.f / 60.f);
    EXPECT_EQ(f->Text(), "16.7 ms (60 fps)");

    // A scene load normally destroys the objects of the old scene, so finding the overlay
    // afterwards shows that it is exempt.
    ASSERT_TRUE(world.LoadSceneNow("Empty"));
    Frames(1);
    EXPECT_NE(world.Find("Overlay"), nullptr) << "kept across the load";
}

}  // namespace
}  // namespace cd::test
