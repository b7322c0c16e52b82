// Level configuration: the helicopter HUD of levels 8 to 10, the test-level
// switch, the three-car parking chain and the two-stage bay with their static
// state, and the level-6 intro.
#include <gtest/gtest.h>

#include "tests/core/GameFixture.h"

namespace cd::test {
namespace {

// Runs single levels of the fixture scene and checks the set-up that a level does for itself: its
// HUD, its camera target, its parking stages and its intro. Much of that happens in the level's
// first frame, so the tests call Start and then run one more frame before they look. The parking
// stage is held in static fields of LevelParams; the tests write those fields in place of a parked
// car and let the next frames react.
class LevelParamsTest : public GameFixture {};

TEST_F(LevelParamsTest, HelicopterHudOnCreationOfLevelsEightToTen) {
    // Levels 7 and 11 are the neighbours just outside the range, so a limit that is off by one
    // fails here.
    const std::pair<int, bool> cases[] = {
        {7, false}, {8, true}, {9, true}, {10, true}, {11, false}};
    for (auto [levelIndex, shown] : cases) {
        SCOPED_TRACE(levelIndex);
        Start(0, levelIndex);
        EXPECT_EQ(Active("HUD/HelicopterCanvas"), shown);
        EXPECT_EQ(Time::targetFrameRate, 300);
    }
}

TEST_F(LevelParamsTest, TestLevelSwitchStartsItsLevelWhateverWasChosen) {
    // The scene is loaded without pressing OK, because the test switch must be set before the OK
    // handler chooses the level.
    Load(0, 0);
    Frames(1);
    auto* mode = Find("Modes/Mode0")->GetComponent<GameModeParameters>();
    mode->LevelTest = true;
    mode->TestLevel = 2;
    ui().GTObjectiveControl_OnOKClicked();
    EXPECT_EQ(Constants::currentLevel, 2);
    EXPECT_EQ(gm()._selectedLevel.get(), &level(2));
    EXPECT_TRUE(Active("Helicopter"));
    EXPECT_FLOAT_EQ(timeController::time, 60.f);
}

// Starts level 5 with its first stage set up. Part takes a name inside the level, while
// ArrowTargetOf and Controlled take a full path, since the first car belongs to the mode and the
// other two to the level.
class ThreeCarChain : public LevelParamsTest {
  protected:
    void SetUp() override {
        LevelParamsTest::SetUp();
        Start(0, 5);
        Frames(1);  // the level's first frame
    }
    GameObject* Part(const std::string& name) { return Find("Modes/Mode0/Level5/" + name); }
    GameObject* ArrowTargetOf(const std::string& car) {
        return Find(car + "/Arrow")->GetComponent<ArrowPointing>()->target.get();
    }
    bool Controlled(const std::string& car) {
        return Find(car)->GetComponent<CarController>()->canControl;
    }
    GameObject* Followed() {
        return Find("Cameras/CarCamera")->GetComponent<ChaseCamera>()->target.get();
    }
};

TEST_F(ThreeCarChain, FirstFrameShowsBayZeroAsTheTarget) {
    LevelParams& lp = level(5);
    EXPECT_TRUE(Active("Modes/Mode0/Level5/Bay0"));
    EXPECT_FALSE(Active("Modes/Mode0/Level5/Bay1"));
    EXPECT_FALSE(Active("Modes/Mode0/Level5/Bay2"));
    EXPECT_EQ(lp.checkPoints[0].get(), Part("Bay0"));
    EXPECT_TRUE(LevelParams::Morecars_st);
    EXPECT_EQ(LevelParams::ParkingCheck, 0);
    EXPECT_TRUE(DevLog::Contains("active 0"));
    EXPECT_TRUE(Controlled("Modes/Mode0/Car0"));
    EXPECT_FALSE(Controlled("Modes/Mode0/Level5/Car1"));
    EXPECT_FALSE(Controlled("Modes/Mode0/Level5/Car2"));
}

TEST_F(ThreeCarChain, AStageIsSetUpOnlyWithItsOneTimeFlagAndOnlyOnce) {
    LevelParams& lp = level(5);
    // The stage number alone must change nothing; the set-up also waits for the flag.
    LevelParams::ParkingCheck = 1;  // without onetimechk
    Frames(3);
    EXPECT_EQ(lp.checkPoints[0].get(), Part("Bay0"));
    EXPECT_FALSE(DevLog::Contains("active 1"));

    // The first of these frames sets the stage up and clears the flag, so the other two must not
    // repeat it; the count of log lines below confirms this.
    LevelParams::onetimechk = true;
    Frames(3);
    // The level keeps its current target in entry 0 and replaces it at each stage, so the arrow
    // and the checkpoint move from bay to bay together.
    EXPECT_EQ(lp.checkPoints[0].get(), Part("Bay1"));
    EXPECT_TRUE(Active("Modes/Mode0/Level5/Bay1"));
    EXPECT_FALSE(Active("Modes/Mode0/Level5/Bay0"));
    EXPECT_FALSE(Active("Modes/Mode0/Level5/Truck"));
    EXPECT_EQ(ArrowTargetOf("Modes/Mode0/Level5/Car1"), Part("Bay1"));
    EXPECT_FALSE(Controlled("Modes/Mode0/Car0"));
    EXPECT_TRUE(Controlled("Modes/Mode0/Level5/Car1"));
    EXPECT_FALSE(Controlled("Modes/Mode0/Level5/Car2"));
    EXPECT_EQ(Followed(), Part("Car1"));
    EXPECT_FALSE(LevelParams::onetimechk);
    int lines = 0;
    for (const LogLine& l : DevLog::Lines())
        lines += l.text == "active 1";
    EXPECT_EQ(lines, 1);
    // A third car is still to come, so the chain stays open after the second stage.
    EXPECT_TRUE(LevelParams::Morecars_st);

    LevelParams::ParkingCheck = 2;
    LevelParams::onetimechk = true;
    Frames(1);
    EXPECT_EQ(lp.checkPoints[0].get(), Part("Bay2"));
    EXPECT_TRUE(Active("Modes/Mode0/Level5/Bay2"));
    EXPECT_FALSE(Active("Modes/Mode0/Level5/Bay1"));
    EXPECT_EQ(ArrowTargetOf("Modes/Mode0/Level5/Car2"), Part("Bay2"));
    EXPECT_FALSE(Controlled("Modes/Mode0/Level5/Car1"));
    EXPECT_TRUE(Controlled("Modes/Mode0/Level5/Car2"));
    EXPECT_EQ(Followed(), Part("Car2"));
    EXPECT_FALSE(LevelParams::Morecars_st);  // the third car's parking completes the level
    EXPECT_TRUE(DevLog::Contains("active 2"));
}

TEST_F(LevelParamsTest, TwoStageBayAdvancesAsSoonAsTheCheckReadsOne) {
    Start(0, 7);
    Frames(1);
    LevelParams& lp = level(7);
    EXPECT_TRUE(LevelParams::ParkingPoint_ST);
    EXPECT_FALSE(Active("Modes/Mode0/Level7/Bay1"));
    // Unlike the three-car chain, this level needs only the number to move on.
    LevelParams::ParkingCheck = 1;  // onetimechk stays false
    Frames(1);
    EXPECT_FALSE(Active("Modes/Mode0/Level7/Bay0"));
    EXPECT_TRUE(Active("Modes/Mode0/Level7/Bay1"));
    EXPECT_EQ(lp.checkPoints[0].get(), Find("Modes/Mode0/Level7/Bay1"));
    // The second bay is the last, so no further stage is pending.
    EXPECT_FALSE(LevelParams::ParkingPoint_ST);
    EXPECT_FALSE(Find("Modes/Mode0/Level7/Bay0")->GetComponent<MinimapMarker>()->visible);
    // The arrow does not stay on the hidden first bay.
    EXPECT_EQ(Find("Modes/Mode0/Car0/Arrow")->GetComponent<ArrowPointing>()->target.get(),
              Find("Modes/Mode0/Level7/Bay1"));
}

TEST_F(LevelParamsTest, HelicopterLevelPointsTheFollowCameraAtTheHelicopter) {
    Start(0, 2);
    auto* camera = Find("Cameras/HelicopterCam")->GetComponent<FollowTargetCamera>();
    // Start ends right after OK, before the level's first frame, and it is that frame which
    // assigns the target.
    EXPECT_EQ(camera->Target.get(), nullptr);
    Frames(1);
    EXPECT_EQ(camera->Target.get(), Find("Helicopter"));
}

TEST_F(LevelParamsTest, WithoutAVehicleManagerTheStageStillChanges) {
    Start(0, 5);
    Frames(1);
    Destroy(Find("VehicleManager"));
    // The destroyed manager is gone only after this frame; the check below makes sure of it before
    // the stage changes.
    Frames(1);
    ASSERT_EQ(VehicleSceneManager::instance, nullptr);
    LevelParams::ParkingCheck = 1;
    LevelParams::onetimechk = true;
    Frames(1);
    EXPECT_EQ(level(5).checkPoints[0].get(), Find("Modes/Mode0/Level5/Bay1"));
    EXPECT_TRUE(DevLog::Contains("active 1"));
}

TEST_F(LevelParamsTest, ParkingStateOutlivesTheSceneUntilAParkingLevelResetsIt) {
    Start(0, 7);
    Frames(1);
    // A value that no set-up writes, so it can be told apart from a reset to 0.
    LevelParams::ParkingCheck = 3;
    Start(0, 0);  // not a parking level: nothing is reset
    Frames(1);
    EXPECT_EQ(LevelParams::ParkingCheck, 3);
    EXPECT_TRUE(LevelParams::ParkingPoint_ST);
    // Level 5 is a parking level, so its first frame puts the number back to 0.
    Start(0, 5);
    Frames(1);
    EXPECT_EQ(LevelParams::ParkingCheck, 0);
    EXPECT_TRUE(LevelParams::Morecars_st);
}

TEST_F(LevelParamsTest, LevelSixIntroPlaysTheCutSceneThenHoldsUnderTheWeatherPanel) {
    Start(0, 6);
    ASSERT_TRUE(Active("Plane"));
    // The wait begins in the first of these frames, so 75 of them leave it one frame short and the
    // swap to the cut scene comes with the next.
    Frames(75);  // 1.5 s after the level's first frame
    EXPECT_TRUE(Active("Plane"));
    Frames(1);
    EXPECT_FALSE(Active("Plane"));
    EXPECT_FALSE(Active("HUD/AirCraftCanvas"));
    EXPECT_TRUE(Active("Modes/Mode0/Level6/CutScene"));
    // The cut scene lasts 2 s, which is 100 frames; the panel may appear only with the last of
    // them.
    Frames(99);
    EXPECT_FALSE(Active("HUD/Weather"));
    Frames(1);
    EXPECT_FALSE(Active("Modes/Mode0/Level6/CutScene"));
    EXPECT_TRUE(Active("Plane"));
    EXPECT_TRUE(Active("HUD/AirCraftCanvas"));
    EXPECT_TRUE(Active("HUD/Weather"));
    EXPECT_EQ(Time::timeScale, 0.f);
    const float left = timeController::time;
    // At a time scale of 0 these frames add no game time, so the clock must read exactly the same.
    // At normal speed they would take one second off it.
    Frames(50);
    EXPECT_EQ(timeController::time, left);
    ui().WheatherPanelOff();
    EXPECT_FALSE(Active("HUD/Weather"));
    EXPECT_EQ(Time::timeScale, 1.f);
}

}  // namespace
}  // namespace cd::test
