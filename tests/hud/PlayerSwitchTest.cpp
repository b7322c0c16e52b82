// The player switch, the transformation button and the fade panel.
#include <gtest/gtest.h>

#include "tests/hud/HudFixture.h"

namespace cd::test {
namespace {

class PlayerSwitchTest : public HudFixture {};

TEST_F(PlayerSwitchTest, NumbersOutsideTheTableChangeNothing) {
    Start(0, 1);
    Frames(1);
    const Vector3 walker = Find("Modes/Mode0/Walker")->transform().position();
    Activations().clear();
    ui().SwitchPlayer(4);
    ui().SwitchPlayer(-1);
    Frames(10);
    EXPECT_TRUE(Activations().empty());
    EXPECT_EQ(Find("Modes/Mode0/Walker")->transform().position(), walker);
}

TEST_F(PlayerSwitchTest, EachNumberEndsWithItsFourObjectsSet) {
    struct Case {
        int no;
        bool character, vehicle, car, plane;
        const char* controls;  // the canvas left on
    };
    const Case cases[] = {
        {0, true, false, false, false, "HUD/TpcControls"},
        {1, false, false, true, false, "HUD/CarCanvas"},
        {2, false, true, false, false, "HUD/BikeControls"},
        {3, false, false, false, true, "HUD/AirCraftCanvas"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.no);
        Start(0, 1);
        ui().SwitchPlayer(c.no);
        EXPECT_EQ(Active("Modes/Mode0/Walker"), c.character);
        EXPECT_EQ(Active("Modes/Mode0/Car0"), c.vehicle);
        EXPECT_EQ(Active("SpareCar"), c.car);
        EXPECT_EQ(Active("Plane"), c.plane);
        EXPECT_TRUE(Active(c.controls));
    }
}

TEST_F(PlayerSwitchTest, PosesComeFromTheModesFirstEntries) {
    Start(0, 1);  // level 1: the walker starts at its own pose (-25, 0, 0)
    ui().SwitchPlayer(0);
    // _characterPos[0] is empty in the fixture: the walker stays where it is.
    EXPECT_FLOAT_EQ(Find("Modes/Mode0/Walker")->transform().position().x, -25.f);
    auto* mode = Find("Modes/Mode0")->GetComponent<GameModeParameters>();
    mode->_characterPos[0] = Find("Modes/Mode0/CarPose0");
    ui().SwitchPlayer(0);
    EXPECT_FLOAT_EQ(Find("Modes/Mode0/Walker")->transform().position().x, 10.f);
    EXPECT_NEAR(Find("Modes/Mode0/Walker")->transform().eulerAngles().y, 45.f, 1e-3);  // kept

    ui().SwitchPlayer(1);  // the spare car: position only
    EXPECT_FLOAT_EQ(Find("SpareCar")->transform().position().z, 20.f);
    EXPECT_NEAR(Find("SpareCar")->transform().eulerAngles().y, 0.f, 1e-3);
    ui().SwitchPlayer(3);  // the plane: position and rotation
    EXPECT_FLOAT_EQ(Find("Plane")->transform().position().x, 10.f);
    EXPECT_NEAR(Find("Plane")->transform().eulerAngles().y, 90.f, 1e-3);
}

TEST_F(PlayerSwitchTest, TransformationButtonFollowsTheZoneAndActsOnTheActiveActor) {
    Start(0, 1);
    ui().TransformationBtnAppearance(true);
    EXPECT_TRUE(Active("HUD/TransformationBtn"));
    // On foot: the walker turns into the level's car two seconds later.
    ui().PlayerTransformation();
    Frames(99);
    EXPECT_TRUE(Active("Modes/Mode0/Walker"));
    EXPECT_FALSE(Active("Modes/Mode0/Car0"));
    Frames(1);
    EXPECT_FALSE(Active("Modes/Mode0/Walker"));
    EXPECT_TRUE(Active("Modes/Mode0/Car0"));
    EXPECT_TRUE(Active("HUD/CarCanvas"));
    EXPECT_FALSE(Active("Modes/Mode0/CarPose1"));
    EXPECT_FALSE(Active("HUD/TransformationBtn"));
    EXPECT_EQ(level(1).playerType, SwitchControls::Type::vehicle);
    EXPECT_EQ(Find("Modes/Mode0/Car0/Arrow")->GetComponent<ArrowPointing>()->target.get(),
              Find("Modes/Mode0/Level1/CP0"));

    // Driving (the walker hidden): back to the walker at once.
    ui().TransformationBtnAppearance(true);
    ui().PlayerTransformation();
    EXPECT_TRUE(Active("Modes/Mode0/Walker"));
    EXPECT_FALSE(Active("Modes/Mode0/Car0"));
    EXPECT_FALSE(Active("Modes/Mode0/Level1/CP0"));
    EXPECT_TRUE(Active("Modes/Mode0/Level1/CP1"));
    EXPECT_EQ(level(1).playerType, SwitchControls::Type::character);
    EXPECT_FALSE(Active("HUD/TransformationBtn"));
    EXPECT_EQ(Find("Modes/Mode0/Car0/Arrow")->GetComponent<ArrowPointing>()->target.get(),
              Find("Modes/Mode0/Level1/CP1"));
}

TEST_F(PlayerSwitchTest, RepeatedPressesOnFootTransformOnce) {
    Start(0, 1);
    ui().PlayerTransformation();
    Frames(50);
    ui().PlayerTransformation();  // a second wait starts
    Frames(50);
    ASSERT_TRUE(Active("Modes/Mode0/Car0"));
    Activations().clear();
    Frames(60);  // the second wait ended with the walker
    EXPECT_TRUE(Activations().empty());
}

}  // namespace
}  // namespace cd::test
