// The automation script interface over physics: `teleport` moves a body into
// a zone and a probe's counters show Enter, then Stay, then Exit. Runs the
// script through the game's own script runner, with and without the physics
// teleport hook (a plain transform set must behave the same).
#include <sstream>

#include "app/ScriptRunner.h"
#include "tests/physics/PhysicsFixture.h"

namespace cd::test {
namespace {

class Scripts : public PhysicsFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(Scripts, TeleportIntoAZoneGivesEnterThenStay) {
    ScriptHooks hooks;
    if (GetParam())
        hooks.teleport = [](GameObject* g, GameObject* target) {
            Physics::Teleport(g, target->transform().position(), target->transform().rotation());
        };
    std::ostringstream out, err;
    ScriptRunner runner(world, hooks, 0.02f, out, err);
    const int code = runner.RunFile(std::string(CITYDRIVE_TEST_DATA) + "/zone_probe.script");
    EXPECT_EQ(code, 0) << err.str();
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutHook, Scripts, ::testing::Bool());

TEST_F(PhysicsFixture, FailingExpectationOverPhysicsIsReported) {
    // The same scene with a wrong expectation must fail with status 1, so the
    // script above cannot pass by accident.
    std::ostringstream out, err;
    ScriptRunner quiet(world, {}, 0.02f, out, err);
    const std::string text = "scene " + std::string(CITYDRIVE_TEST_DATA) +
                             "/zone_probe.json\nteleport Ball Spot\nframes 1\n"
                             "expect PhysicsProbe.enterCount == 2\n";
    EXPECT_EQ(quiet.RunText(text, "inline.script"), 1);
    EXPECT_NE(err.str().find("expected"), std::string::npos) << err.str();
}

}  // namespace
}  // namespace cd::test
