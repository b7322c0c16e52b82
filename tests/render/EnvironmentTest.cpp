// The scene's environment (sky and sun) as the renderer reads it each frame:
// from the registered RenderSettings and Light, in the scene's order,
// whatever order they were switched on in, and only the current world's.
#include <gtest/gtest.h>

#include "platform/engine/SceneLoader.h"
#include "platform/engine/World.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderTypes.h"

namespace cd {
namespace {

// Two settings and two suns; the first of each starts switched off.
const char* kScene = R"({"scene": "Env", "objects": [
  {"name": "EnvA", "active": false, "components": [{"component": "RenderSettings", "skyTop": "#FF0000"}]},
  {"name": "Group", "children": [
    {"name": "SunA", "components": [{"component": "Light", "enabled": false, "intensity": 0.25}]},
    {"name": "EnvB", "components": [{"component": "RenderSettings", "skyTop": "#00FF00"}]}]},
  {"name": "SunB", "components": [{"component": "Light", "intensity": 0.75}]}
]})";

class Environment : public ::testing::Test {
  protected:
    void SetUp() override {
        Time::Reset();
        RegisterEngineTypes();
        RegisterRenderTypes();
        SceneLoader loader(world);
        auto staged = loader.StageText(kScene, "env.json");
        ASSERT_TRUE(staged.has_value()) << loader.lastError();
        world.CommitStaged(staged->roots);
        world.Frame(1.0f / 60.0f);
    }
    World world;
};

TEST_F(Environment, TheFirstEnabledSettingsAndSunInTheScenesOrderLightIt) {
    RenderEnvironment env = RenderSettings::Current();
    EXPECT_FLOAT_EQ(env.skyTop.y, 1.f);  // EnvB: EnvA is off
    EXPECT_FLOAT_EQ(env.sunIntensity, 0.75f);
    // Switched on later, but earlier in the scene: they take over.
    world.Find("EnvA")->SetActive(true);
    world.Find("Group/SunA")->GetComponent<Light>()->SetEnabled(true);
    env = RenderSettings::Current();
    EXPECT_FLOAT_EQ(env.skyTop.x, 1.f);
    EXPECT_FLOAT_EQ(env.sunIntensity, 0.25f);
    // Both gone: the defaults come back.
    world.Find("EnvA")->SetActive(false);
    world.Find("Group")->SetActive(false);
    world.Find("SunB")->GetComponent<Light>()->SetEnabled(false);
    const RenderEnvironment defaults;
    env = RenderSettings::Current();
    EXPECT_EQ(env.skyTop, defaults.skyTop);
    EXPECT_EQ(env.sunIntensity, defaults.sunIntensity);
}

TEST_F(Environment, AnotherWorldsComponentsAreNotThisWorlds) {
    {
        World other;  // current while it lives, and empty
        const RenderEnvironment defaults;
        EXPECT_EQ(RenderSettings::Current().skyTop, defaults.skyTop);
        EXPECT_EQ(RenderSettings::Current().sunIntensity, defaults.sunIntensity);
    }
    EXPECT_FLOAT_EQ(RenderSettings::Current().sunIntensity, 0.75f);
}

TEST_F(Environment, DestroyedComponentsLeaveTheList) {
    Destroy(world.Find("Group"));
    world.Frame(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(RenderSettings::Current().sunIntensity, 0.75f);
    const RenderEnvironment defaults;
    EXPECT_EQ(RenderSettings::Current().skyTop, defaults.skyTop);
}

}  // namespace
}  // namespace cd
