// What the HUD and the result panels write: the passenger counter, the
// timer and cash texts, the objective, the parking indicator's fill, the
// complete and failed panels' numbers and the reward count-up.
#include <gtest/gtest.h>

#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/hud/HudFixture.h"

namespace cd::test {
namespace {

// Puts the game in a known state through its statics, the stored cash and the trigger handlers'
// flags, steps frames and compares what the Text and Image components then hold. The result panels
// are reached by really ending a level, so their tests first step through the delay before the
// panel: 100 frames after GameComplete, 50 after GameOver. Seconds and reward amounts are shown as
// whole numbers with the fraction cut off.
class HudTextTest : public HudFixture {
  protected:
    // A missing object or component yields a marker text, so a wrong path fails the comparison
    // instead of dereferencing null.
    std::string TextAt(const std::string& path) {
        GameObject* g = Find(path);
        Text* t = g ? g->GetComponent<Text>() : nullptr;
        return t ? t->text : "<no text>";
    }
};

TEST_F(HudTextTest, PassengerCounterShowsTheTargetOnlyInModeZero) {
    const std::tuple<int, int, const char*> cases[] = {{0, 2, "2/5"}, {0, 0, "0/5"}, {1, 7, "7"}};
    for (auto [mode, count, shown] : cases) {
        SCOPED_TRACE(shown);
        Start(mode, 0);
        Constants::passengerCount = count;
        ui().SetPassengersCounterTextValue();
        EXPECT_EQ(TextAt("HUD/Passengers"), shown);
    }
    // Mode 1 is still running from the last case, so the reset shows a bare 0 without the target.
    ui().ResetPassengerCounter();
    EXPECT_EQ(Constants::passengerCount, 0);
    EXPECT_EQ(TextAt("HUD/Passengers"), "0");
}

TEST_F(HudTextTest, ObjectiveTimerAndCashTexts) {
    playerPrefz::setCash(1234);
    Load(0, 1);
    Frames(1);
    EXPECT_EQ(TextAt("HUD/Objective/Text"), "Walk to the car");
    ui().GTObjectiveControl_OnOKClicked();
    EXPECT_EQ(TextAt("HUD/CoinsUI/Text"), "1234");
    Frames(1);
    EXPECT_EQ(TextAt("HUD/TimerUI/Text"), "89");  // 90 after one step of 0.02 s
    timeController::time = 0.11f;
    Frames(1);
    EXPECT_EQ(TextAt("HUD/TimerUI/Text"), "0");
}

TEST_F(HudTextTest, ParkingIndicatorFillsInAHundredFramesAndEmptiesAtOnce) {
    Start(0, 0);
    auto* handler = Find("Modes/Mode0/Car0")->GetComponent<VehicleTriggerHandler>();
    ASSERT_EQ(ui().vTH.get(), handler);
    auto* image = Find("HUD/ParkingImage")->GetComponent<Image>();
    Frames(5);
    EXPECT_FALSE(Active("HUD/ParkingImage"));
    handler->parkingFlag = true;
    // The fill gains a hundredth per frame: 50 frames give 0.5, 99 stay below 1, the hundredth
    // reaches exactly 1 and further frames add nothing.
    Frames(50);
    EXPECT_TRUE(Active("HUD/ParkingImage"));
    EXPECT_FLOAT_EQ(image->fillAmount, 0.5f);
    Frames(49);
    EXPECT_LT(image->fillAmount, 1.f);
    Frames(1);
    EXPECT_EQ(image->fillAmount, 1.f);
    Frames(30);
    EXPECT_EQ(image->fillAmount, 1.f);
    handler->parkingFlag = false;
    Frames(1);
    EXPECT_FALSE(Active("HUD/ParkingImage"));
    EXPECT_EQ(image->fillAmount, 0.f);
    // Counted per frame, also while the game is frozen.
    handler->parkingFlag = true;
    Time::timeScale = 0;
    Frames(10);
    EXPECT_FLOAT_EQ(image->fillAmount, 0.1f);
}

TEST_F(HudTextTest, InTheThirdParkingStageTheIndicatorFollowsTheChasedCar) {
    Start(0, 5);
    Frames(1);
    auto* car2 = Find("Modes/Mode0/Level5/Car2")->GetComponent<VehicleTriggerHandler>();
    LevelParams::ParkingCheck = 2;
    LevelParams::onetimechk = true;
    Frames(1);  // the chain hands over to car 2; the camera follows it
    car2->parkingFlag = true;
    Frames(2);
    // Only car 2's flag was set here, so the indicator depends on vTH having moved on to that car.
    EXPECT_EQ(ui().vTH.get(), car2);
    EXPECT_TRUE(Active("HUD/ParkingImage"));
}

TEST_F(HudTextTest, CompletePanelShowsBalancePlayTimeAndTimeTaken) {
    // The 230 shown at the end is this 30 plus a reward of 200, already paid in when the panel
    // opens.
    playerPrefz::setCash(30);
    Start(0, 0);  // play time 120
    timeController::time = 47.5f;
    Frames(1);
    gm().GameComplete();
    Frames(99);
    ASSERT_FALSE(Active("HUD/Complete"));
    timeController::time = 47.5f;  // 47 whole seconds left when the panel shows
    Frames(1);
    ASSERT_TRUE(Active("HUD/Complete"));
    EXPECT_EQ(TextAt("HUD/Complete/Coins"), "230");
    EXPECT_EQ(TextAt("HUD/Complete/TotalTime"), "120");
    // The seconds left are cut to 47 before the subtraction: 120 - 47 = 73.
    EXPECT_EQ(TextAt("HUD/Complete/CompleteTime"), "73");
}

TEST_F(HudTextTest, FailedPanelByMode) {
    playerPrefz::setCash(80);
    // Mode 1 runs out of time: play time 90, 0 seconds left.
    Start(1, 0);
    Constants::passengerCount = 4;
    // GameOver is not called here: the clock running out has to end the level.
    timeController::time = 0.05f;
    Frames(51);
    ASSERT_TRUE(Active("HUD/Fail"));
    EXPECT_EQ(TextAt("HUD/Fail/Time/Text"), "90");
    EXPECT_EQ(TextAt("HUD/Fail/Passengers/Text"), "4");
    EXPECT_EQ(TextAt("HUD/Fail/Cash/Text"), "80");
    for (const char* shown : {"HUD/Fail/Time", "HUD/Fail/Passengers", "HUD/Fail/Cash"})
        EXPECT_TRUE(Active(shown)) << shown;
    EXPECT_FALSE(Active("HUD/Fail/Description"));

    // Mode 0: the description only, whatever the counts.
    Start(0, 0);
    // Not 0, so the passenger entry is hidden because of the mode and not for want of a count.
    Constants::passengerCount = 4;
    gm().GameOver();
    Frames(50);
    ASSERT_TRUE(Active("HUD/Fail"));
    EXPECT_TRUE(Active("HUD/Fail/Description"));
    for (const char* hidden : {"HUD/Fail/Time", "HUD/Fail/Passengers", "HUD/Fail/Cash"})
        EXPECT_FALSE(Active(hidden)) << hidden;
    EXPECT_EQ(TextAt("HUD/Fail/Time/Text"), "");
}

TEST_F(HudTextTest, RewardCountsUpInTwentiethsAndEndsOnTheReward) {
    Start(0, 0);
    level(0).cashReward = 250;
    gm().GameComplete();
    Frames(100);
    ASSERT_TRUE(Active("HUD/Complete"));
    EXPECT_EQ(TextAt("HUD/Complete/Reward"), "0");
    EXPECT_EQ(Time::timeScale, 0.f);
    std::vector<std::string> shown{TextAt("HUD/Complete/Reward")};
    int framesToFirst = 0;
    for (int f = 0; f < 400; ++f) {
        Frames(1);
        if (f == 0) {
            EXPECT_EQ(Time::timeScale, 1.f);  // the game behind the panel runs again
        }
        const std::string t = TextAt("HUD/Complete/Reward");
        if (t != shown.back()) {
            // Only changes of the text are recorded. While the list holds just the starting text,
            // this is the first change; f counts from 0, hence the + 1.
            if (shown.size() == 1) framesToFirst = f + 1;
            shown.push_back(t);
        }
    }
    // A twentieth of 250 is 12.5, and its multiples are cut to whole numbers: 12, 25, 37. After 18
    // steps, at 225, the text goes straight to the full reward, so 237 never appears.
    const std::vector<std::string> expected{"0",    "0$",   "12$",  "25$",  "37$",  "50$",  "62$",
                                            "75$",  "87$",  "100$", "112$", "125$", "137$", "150$",
                                            "162$", "175$", "187$", "200$", "212$", "225$", "250$"};
    EXPECT_EQ(shown, expected);
    // "0" until 2.725 s after the count-up started on the panel's first frame.
    EXPECT_GE(framesToFirst * 0.02, 2.725 - 1e-6);
    // 2.725 s is 136.25 frames, so the change can show at frame 137 at the earliest, at 2.74 s;
    // the margin also lets frame 138 pass, at 2.76 s.
    EXPECT_LE(framesToFirst * 0.02, 2.725 + 0.04);
}

TEST_F(HudTextTest, FadePanelTurnsGreenAtAFifth) {
    Start(0, 0);
    ui().ImageFading();
    EXPECT_TRUE(Active("HUD/Fade"));
    const Color c = Find("HUD/Fade")->GetComponent<Image>()->color;
    EXPECT_EQ(c.r, 0.f);
    EXPECT_FLOAT_EQ(c.g, 1.f);
    // Channels run from 0 to 1, so byte values are divided by 255; 50 / 255 is about 0.196, the
    // fifth in the test's name.
    EXPECT_FLOAT_EQ(c.b, 44.f / 255.f);
    EXPECT_FLOAT_EQ(c.a, 50.f / 255.f);
}

}  // namespace
}  // namespace cd::test
