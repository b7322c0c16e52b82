// The storm of a level: it darkens the scene while its object is active and
// gives the light back afterwards, rains round the camera, and the wind
// pushes the plane's body, the same way every run.
#include "ActorsFixture.h"
#include "actors/Weather.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"

namespace cd::test {
namespace {

// The storm is built but left inactive, so a test can first read the clear-weather values or
// change the weather's fields and then start it with SetActive(true).
class WeatherTest : public ActorsFixture {
  protected:
    void SetUp() override {
        ActorsFixture::SetUp();
        settings = Object("Environment")->AddComponent<RenderSettings>();
        sun = Object("Sun")->AddComponent<Light>();
        GameObject* cam = Object("Camera", {3, 20, -5});
        cam->tag = "MainCamera";
        cam->AddComponent<Camera>();
        GameObject* plane = Object("Plane", {0, 50, 0});
        body = plane->AddComponent<Rigidbody>();
        // Without gravity the plane does not fall during the two seconds of the wind test.
        body->useGravity = false;
        plane->AddComponent<BoxCollider>();
        storm = Object("Storm");
        // Must come before AddComponent: on an active object the weather could begin before its
        // body is set and before a test has changed fields such as rainDrops.
        storm->SetActive(false);
        weather = storm->AddComponent<Weather>();
        weather->body = Ref<Rigidbody>(body);
    }
    RenderSettings* settings = nullptr;
    Light* sun = nullptr;
    Rigidbody* body = nullptr;
    GameObject* storm = nullptr;
    Weather* weather = nullptr;
};

TEST_F(WeatherTest, DarkensWhileActiveAndGivesTheLightBack) {
    // Copied before the storm is activated, because activation overwrites these same fields and
    // the last checks need the old values.
    struct {
        Color skyTop, skyHorizon, ambientGround;
        float fogStartDistance;
    } clear{settings->skyTop, settings->skyHorizon, settings->ambientGround,
            settings->fogStartDistance};
    const float daylight = sun->intensity;
    storm->SetActive(true);
    Frames(1);
    EXPECT_EQ(settings->skyTop, weather->skyTop);
    EXPECT_EQ(settings->ambientSky, weather->ambientSky);
    EXPECT_FLOAT_EQ(settings->fogEndDistance, weather->fogEndDistance);
    EXPECT_LT(sun->intensity, daylight);
    const RenderEnvironment env = RenderSettings::Current();
    EXPECT_LT(env.skyTop.z, clear.skyTop.b - 0.3f) << "a grey sky, not a blue one";

    // No frame runs between this and the checks, so the light has to be given back by the
    // deactivation itself, not by a later update.
    storm->SetActive(false);
    EXPECT_EQ(settings->skyTop, clear.skyTop);
    EXPECT_EQ(settings->skyHorizon, clear.skyHorizon);
    EXPECT_EQ(settings->ambientGround, clear.ambientGround);
    EXPECT_FLOAT_EQ(settings->fogStartDistance, clear.fogStartDistance);
    EXPECT_FLOAT_EQ(sun->intensity, daylight);
}

TEST_F(WeatherTest, RainFallsRoundTheCamera) {
    weather->rainDrops = 40;
    storm->SetActive(true);
    Frames(10);
    int drops = 0;
    const Vector3 eye = Camera::main()->transform().position();
    for (MeshRenderer* r : MeshRenderer::Active()) {
        if (r->gameObject()->name != "Drop") continue;
        ++drops;
        EXPECT_LT(r->color.a, 1.f) << "streaks are translucent";
        const Vector3 d = r->transform().position() - eye;
        EXPECT_LE(std::fabs(d.x), weather->rainArea) << "drop " << drops;
        EXPECT_LE(std::fabs(d.z), weather->rainArea);
        EXPECT_LE(std::fabs(d.y), weather->rainArea * 1.6f);
    }
    // 40 drops were asked for before activation and each exists twice, so 2 x 40 = 80 renderers
    // named Drop.
    EXPECT_EQ(drops, 80) << "two stacked copies of each drop";
    // The block slides down as time passes.
    GameObject* rain = storm->transform().GetChild(0)->gameObject();
    const float before = rain->transform().position().y;
    Frames(5);
    EXPECT_LT(rain->transform().position().y, before);
}

TEST_F(WeatherTest, TheWindPushesThePlaneTheSameWayEveryRun) {
    storm->SetActive(true);
    Frames(100);  // two seconds
    const Vector3 v = body->velocity();
    EXPECT_GT(v.x, 0.5f) << "blown downwind";
    // The limit is 4 x wind.x after two seconds, which keeps the mean acceleration below twice
    // wind.x.
    EXPECT_LT(v.x, 2.0f * weather->wind.x * 2.0f) << "a small push, not a gale";
    // Gusts: never more than the full wind, never less than what stays.
    for (double t = 0; t < 20; t += 0.25) {
        // A gust only takes away from the wind: with wind.x 4 and gust 0.25, x would stay between
        // 3 and 4. The 1e-4 absorbs rounding.
        const Vector3 w = weather->WindAt(t);
        EXPECT_LE(w.x, weather->wind.x + 1e-4f);
        EXPECT_GE(w.x, weather->wind.x * (1 - weather->gust) - 1e-4f);
        // Compared exactly: the wind must depend on the time alone, so asking twice for the same t
        // may not advance any random state.
        EXPECT_EQ(w.x, weather->WindAt(t).x);
    }
    storm->SetActive(false);
    // Read after the storm has ended. The plane keeps the speed it gained, so the check is that it
    // no longer changes over the next second, not that it drops to zero.
    const Vector3 still = body->velocity();
    Frames(50);
    EXPECT_NEAR(body->velocity().x, still.x, 1e-3f) << "no wind once the storm is over";
}

}  // namespace
}  // namespace cd::test
