// The gameplay manager through the engine loop on the fixture scene: the
// start of each kind of level, the two end routines with their waits, the
// reward, the unlock progress, the stars, the rate prompt, the analytics of
// the ends, one end per game, and missing level data.
#include <gtest/gtest.h>

#include "state/LevelClock.h"
#include "tests/core/GameFixture.h"

namespace cd::test {
namespace {

// Plays levels from the objective panel's OK to their end and checks which objects are active,
// what is stored, and what is logged or sent. Time moves only through Frames, at 0.02 s a frame,
// so 50 frames are one second and each wait is checked on the frame before it ends and on the
// frame that ends it. Tests with a table of cases reload the scene for each case, but the settings
// store, the log and the sent events live on through the whole test, so each case sets or clears
// those it depends on.
class GamePlayManagerTest : public GameFixture {};

TEST_F(GamePlayManagerTest, VehicleLevelStartsWithItsVehicleAtThePoseAndTheCarScheme) {
    Start(0, 0);
    EXPECT_EQ(Time::timeScale, 1.f);
    GameObject* car = Find("Modes/Mode0/Car0");
    EXPECT_EQ(gm()._currentVehicle.get(), car);
    EXPECT_EQ(gm()._currentCharacter.get(), nullptr);
    EXPECT_EQ(gm()._currentMode.get(), GameModeParameters::instance);
    EXPECT_EQ(gm()._selectedLevel.get(), &level(0));
    EXPECT_EQ(LevelParams::instance, &level(0));
    EXPECT_TRUE(car->activeInHierarchy());
    EXPECT_FLOAT_EQ(car->transform().position().x, 10.f);
    EXPECT_NEAR(car->transform().eulerAngles().y, 90.f, 1e-3);
    EXPECT_EQ(Find("Modes/Mode0/Car0/Arrow")->GetComponent<ArrowPointing>()->target.get(),
              Find("Modes/Mode0/Level0/CP0"));
    EXPECT_TRUE(timeController::instance->start);
    // No frame has run since OK was pressed, so the clock still holds the level's full play time.
    EXPECT_FLOAT_EQ(timeController::time, 120.f);
    EXPECT_TRUE(Active("Modes/Mode0/Level0"));
    EXPECT_TRUE(Active("Cameras/CarCamera"));
    EXPECT_TRUE(Active("HUD/CarCanvas"));
    EXPECT_FALSE(Active("Modes/Mode0/Level1"));
}

TEST_F(GamePlayManagerTest, CharacterLevelPosesTheWaitingVehicleWithoutShowingIt) {
    Start(0, 1);
    GameObject* walker = Find("Modes/Mode0/Walker");
    GameObject* car = Find("Modes/Mode0/Car0");
    EXPECT_EQ(gm()._currentCharacter.get(), walker);
    EXPECT_EQ(gm()._currentVehicle.get(), car);
    EXPECT_TRUE(walker->activeInHierarchy());
    EXPECT_FLOAT_EQ(walker->transform().position().x, -25.f);
    EXPECT_FALSE(car->activeInHierarchy());
    // The vehicle's pose object is switched on and the car is moved to it while the car itself
    // stays inactive, ready for the walker to reach.
    EXPECT_TRUE(Active("Modes/Mode0/CarPose1"));
    EXPECT_FLOAT_EQ(car->transform().position().x, -30.f);
    EXPECT_NEAR(car->transform().eulerAngles().y, 180.f, 1e-3);
    EXPECT_TRUE(Active("Cameras/TPCCamera"));
    EXPECT_TRUE(Active("HUD/TpcControls"));
    EXPECT_FALSE(Active("HUD/CarCanvas"));
}

TEST_F(GamePlayManagerTest, HelicopterLevelSpawnsNothingAndShowsTheHelicopterScheme) {
    Start(0, 2);
    EXPECT_EQ(gm()._currentVehicle.get(), nullptr);
    EXPECT_EQ(gm()._currentCharacter.get(), nullptr);
    EXPECT_TRUE(Active("Helicopter"));
    EXPECT_TRUE(Active("Cameras/HelicopterCam"));
    EXPECT_TRUE(Active("HUD/HelicopterCanvas"));
    // The clock is set even though no vehicle or character is spawned.
    EXPECT_FLOAT_EQ(timeController::time, 60.f);
}

TEST_F(GamePlayManagerTest, ModeWithoutLevelsStartsItsVehicleTimerAndFirstPassengerOnly) {
    Start(1, 0);
    GameObject* taxi = Find("Modes/Mode1/Taxi");
    EXPECT_EQ(gm()._currentVehicle.get(), taxi);
    EXPECT_TRUE(taxi->activeInHierarchy());
    EXPECT_FLOAT_EQ(taxi->transform().position().z, -5.f);
    EXPECT_TRUE(Active("Cameras/CarCamera"));
    EXPECT_FALSE(Active("HUD/CarCanvas"));  // no scheme is switched
    EXPECT_EQ(gm()._selectedLevel.get(), nullptr);
    EXPECT_FLOAT_EQ(timeController::time, 90.f);
    // Spot 2 (the last) is never chosen.
    const int index = taxi->GetComponent<PassengersHandler>()->index;
    EXPECT_TRUE(index == 0 || index == 1);
    EXPECT_TRUE(Active("Modes/Mode1/P" + std::to_string(index)));
    EXPECT_FALSE(Active("Modes/Mode1/P2"));
    // Completing has no effect without a level.
    gm().GameComplete();
    // 150 frames are 3 s, longer than the 2 s wait of a completed level, so a panel that was
    // merely late would show up here.
    Frames(150);
    EXPECT_FALSE(Active("HUD/Complete"));
    EXPECT_FALSE(gm().gameEnded);
}

TEST_F(GamePlayManagerTest, FailShowsThePanelOneSecondLaterAndFreezesTheGame) {
    WithAnalytics();
    Start(0, 2);
    Frames(10);
    gm().GameOver();
    // 49 frames are 0.98 s; the next one completes the second. Until then the level stays visible
    // and time runs at normal speed.
    Frames(49);
    EXPECT_FALSE(Active("HUD/Fail"));
    EXPECT_TRUE(Active("Helicopter"));
    EXPECT_EQ(Time::timeScale, 1.f);
    Frames(1);
    EXPECT_TRUE(Active("HUD/Fail"));
    EXPECT_FALSE(Active("Helicopter"));
    EXPECT_FALSE(Active("HUD/HelicopterCanvas"));
    EXPECT_EQ(Time::timeScale, 0.f);
    // The event counts levels from 1, so level index 2 is sent as level 3.
    EXPECT_TRUE(Sent("level_3_failed"));
    // Outside mode 1 a failure leaves the session count alone.
    EXPECT_EQ(store().GetInt("kKEYSESSIONCOUNT"), 0);
}

TEST_F(GamePlayManagerTest, FailInModeOneCountsTheSessionInTheEventName) {
    WithAnalytics();
    Start(1, 0);
    gm().GameOver();
    Frames(50);
    EXPECT_TRUE(Active("HUD/Fail"));
    // The count goes up from 0 to 1 before the name is built, so the first failure is session 1,
    // not session 0.
    EXPECT_TRUE(Sent("mode_1_session_1_fail"));
    EXPECT_EQ(store().GetInt("kKEYSESSIONCOUNT"), 1);
}

TEST_F(GamePlayManagerTest, CompleteWaitsTwoSecondsThenPaysAndShowsThePanel) {
    WithAnalytics();
    // A balance above zero shows that the reward is added and does not replace the cash: 40 + 200
    // = 240.
    playerPrefz::setCash(40);
    Start(0, 0);
    gm().GameComplete();
    // 99 frames are 1.98 s, so neither the payment nor the panel may have come yet.
    Frames(99);
    EXPECT_FALSE(Active("HUD/Complete"));
    EXPECT_TRUE(Active("Modes/Mode0/Car0"));
    EXPECT_EQ(playerPrefz::getCash(), 40);
    Frames(1);
    EXPECT_TRUE(Active("HUD/Complete"));
    EXPECT_FALSE(Active("Modes/Mode0/Car0"));
    EXPECT_FALSE(Active("HUD/CarCanvas"));
    EXPECT_EQ(playerPrefz::getCash(), 240);
    EXPECT_EQ(Time::timeScale, 0.f);
    EXPECT_TRUE(Sent("level_1_complete"));
}

// One completion: the level index played and the stored unlock value before and after it. The
// value grows by one only when it equals the level played.
struct UnlockCase {
    int level;
    int storedBefore;
    int storedAfter;
};

TEST_F(GamePlayManagerTest, UnlockProgressAdvancesOnlyFromTheNewestLevel) {
    // Level 4 with 4 stored gives 5, but with 5 stored it is a replay and changes nothing. Level
    // 13, the last in the fixture, still advances the value to 14.
    const UnlockCase cases[] = {{4, 4, 5},    {4, 5, 5}, {13, 13, 14},
                                {13, 14, 14}, {2, 5, 5}, {0, 0, 1}};
    for (const UnlockCase& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " stored " +
                     std::to_string(c.storedBefore));
        // Written for each case, because the completion before it may have moved the value on.
        store().SetInt(Constants::kKEYMaxUnlockedLvl, c.storedBefore);
        Start(0, c.level);
        gm().GameComplete();
        Frames(160);
        ASSERT_TRUE(Active("HUD/Complete"));
        EXPECT_EQ(store().GetInt(Constants::kKEYMaxUnlockedLvl), c.storedAfter);
    }
}

// One completion of level 0 with a chosen time left, and the stars stored before and after it. The
// stored number is the larger of the old and the new result.
struct StarCase {
    float left;  // seconds left when the level ends (its play time is 120)
    int storedBefore;
    int storedAfter;
};

TEST_F(GamePlayManagerTest, ACompletedLevelKeepsItsBestStars) {
    // The values sit half a second either side of 60 and 30, a half and a quarter of the play
    // time: 60.5 s earns three stars, 59.5 s and 30.5 s two, 29.5 s one. The last two cases start
    // with stars: one star does not replace three, but two replace one.
    const StarCase cases[] = {{60.5f, 0, 3}, {59.5f, 0, 2}, {30.5f, 0, 2},
                              {29.5f, 0, 1}, {29.5f, 3, 3}, {59.5f, 1, 2}};
    for (const StarCase& c : cases) {
        SCOPED_TRACE("left " + std::to_string(c.left) + " stored " +
                     std::to_string(c.storedBefore));
        store().SetInt("0_Star_", c.storedBefore);
        Start(0, 0);
        gm().GameComplete();
        // The clock keeps running during the wait, so it is overwritten just before the hundredth
        // frame. The half-second margins are far larger than that frame's 0.02 s.
        Frames(99);
        LevelClock::time = c.left;  // the end comes in the next frame
        Frames(1);
        ASSERT_TRUE(Active("HUD/Complete"));
        EXPECT_EQ(store().GetInt("0_Star_"), c.storedAfter);
    }
    // The key begins with the level index, so finishing level 0 must not create an entry for level
    // 1.
    EXPECT_FALSE(store().HasKey("1_Star_"));
}

TEST_F(GamePlayManagerTest, RatePromptOnEvenLevelIndicesWhileNotRated) {
    WithAnalytics();
    struct Case {
        int level;
        int rated;
        bool shown;
    };
    // Indices 0, 2 and 4 prompt, 1 and 3 do not; the last case repeats level 4 with the rating
    // already given.
    const Case cases[] = {{0, 0, true},  {1, 0, false}, {2, 0, true},
                          {3, 0, false}, {4, 0, true},  {4, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " rated " + std::to_string(c.rated));
        store().SetInt("RateUs", c.rated);
        // Without this an event sent by an earlier case would count for a later one that expects
        // none.
        AnalyticsServices::ClearSentEvents();
        Start(0, c.level);
        gm().GameComplete();
        // 160 frames are 3.2 s, enough for level 3 too, whose end cut scene stretches the wait to
        // 3 s.
        Frames(160);
        EXPECT_EQ(Active("HUD/RateUs"), c.shown);
        EXPECT_EQ(Sent("rateus_in_game"), c.shown);
    }
}

TEST_F(GamePlayManagerTest, EndCutSceneSetsTheWaitAndItsEndDoesNotLeaveControlsOn) {
    Start(0, 3);
    ASSERT_TRUE(Active("HUD/CarCanvas"));
    gm().GameComplete();
    EXPECT_TRUE(Active("Modes/Mode0/Level3/CutScene"));
    // 149 frames are 2.98 s, one frame short of the cut scene's end.
    Frames(149);
    EXPECT_FALSE(Active("HUD/Complete"));  // not after 2 s: the cut scene lasts 3
    EXPECT_TRUE(Active("Modes/Mode0/Level3/CutScene"));
    Frames(1);
    EXPECT_TRUE(Active("HUD/Complete"));
    EXPECT_FALSE(Active("Modes/Mode0/Level3/CutScene"));
    // The cut scene's end enabled the car scheme; the end routine came after it.
    EXPECT_FALSE(Active("HUD/CarCanvas"));
    EXPECT_FALSE(Active("Modes/Mode0/Car0"));
    EXPECT_FALSE(Active("Cameras/CarCamera"));
}

TEST_F(GamePlayManagerTest, StartCutSceneEnablesTheControlsWhenItEnds) {
    // This level's cut scene plays at the start and lasts 2 s, so the controls are still off after
    // 99 frames and on after 100.
    Start(0, 4);
    EXPECT_TRUE(Active("Modes/Mode0/Level4/CutScene"));
    EXPECT_TRUE(Active("Modes/Mode0/Car0"));  // placed, but not yet controlled
    EXPECT_FALSE(Active("HUD/CarCanvas"));
    Frames(99);
    EXPECT_FALSE(Active("HUD/CarCanvas"));
    Frames(1);
    EXPECT_TRUE(Active("HUD/CarCanvas"));
    EXPECT_TRUE(Active("Cameras/CarCamera"));
    EXPECT_FALSE(Active("Modes/Mode0/Level4/CutScene"));
}

TEST_F(GamePlayManagerTest, TheFirstEndOfAGameWins) {
    // The order of two ends in one game. A negative secondAfterFrames means that no second call is
    // made and the clock is left to run out by itself.
    struct Case {
        const char* name;
        bool completeFirst;
        int secondAfterFrames;  // frames between the first and the second end
        bool secondIsComplete;
    };
    const Case cases[] = {
        {"complete, then the clock runs out during the wait", true, -1, false},
        {"complete, then an obstacle during the wait", true, 30, false},
        {"complete twice during the wait", true, 60, true},
        {"fail, then the destination during the wait", false, 20, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cash is cleared for each case, so a completion must leave exactly 200. Completing
        // twice would show as 400 if the second end were paid as well.
        playerPrefz::setCash(0);
        Start(0, 0);
        if (c.secondAfterFrames < 0) timeController::time = 1.f;  // runs out after 0.9 s
        c.completeFirst ? gm().GameComplete() : gm().GameOver();
        if (c.secondAfterFrames >= 0) {
            Frames(c.secondAfterFrames);
            c.secondIsComplete ? gm().GameComplete() : gm().GameOver();
        }
        // 200 frames are 4 s, so a second end that was wrongly accepted would have time to show
        // its panel.
        Frames(200);
        EXPECT_EQ(Active("HUD/Complete"), c.completeFirst);
        EXPECT_EQ(Active("HUD/Fail"), !c.completeFirst);
        EXPECT_EQ(playerPrefz::getCash(), c.completeFirst ? 200 : 0);
        // The log line proves that the second end did arrive and was turned away; without it, a
        // case whose second end never happened would pass too.
        EXPECT_TRUE(DevLog::Contains("ignored: this game has already ended"));
        DevLog::Clear();
    }
}

TEST_F(GamePlayManagerTest, AContinuedGameCanEndAgain) {
    Start(0, 0);
    gm().GameOver();
    Frames(50);
    ASSERT_TRUE(Active("HUD/Fail"));
    // A rewarded retry closes the fail panel, restarts time and gives half of the play time back.
    ui().OnRewardedComplete("incentivized_result_complete", "LvlRetryRewarded");
    EXPECT_FALSE(Active("HUD/Fail"));
    EXPECT_EQ(Time::timeScale, 1.f);
    EXPECT_FLOAT_EQ(timeController::time, 60.f);  // half of 120
    EXPECT_TRUE(Active("HUD/CarCanvas"));
    // This works only if continuing also lifts the mark that the game has ended; otherwise the
    // completion would be ignored like any second end.
    gm().GameComplete();
    Frames(100);
    EXPECT_TRUE(Active("HUD/Complete"));
    EXPECT_EQ(playerPrefz::getCash(), 200);
}

TEST_F(GamePlayManagerTest, MissingLevelDataGoesBackToTheMenuWithAnErrorLine) {
    // Load and one frame are used instead of Start, which would press OK before the first log line
    // could be checked.
    Load(0, 14);  // the fixture's mode has levels 0 to 13
    Frames(1);    // the HUD reads the objective text
    EXPECT_TRUE(DevLog::Contains("missing level data: objectiveString has no entry for level 14"));
    ui().GTObjectiveControl_OnOKClicked();
    EXPECT_TRUE(DevLog::Contains("missing level data: levels has no entry for level 14"));
    EXPECT_EQ(gm()._currentVehicle.get(), nullptr);
    EXPECT_FALSE(timeController::instance->start);
    // The change of scene takes effect in the next frame, not inside the OK call.
    Frames(1);
    EXPECT_EQ(world.sceneName(), "MainMenu");
}

TEST_F(GamePlayManagerTest, MissingEntriesOfAStartingLevelAreReportedNotRead) {
    struct Case {
        const char* field;
        int level;
        const char* line;
    };
    const Case cases[] = {
        {"vehicles", 0, "vehicles is empty has no entry for level 0"},
        {"playTime", 0, "playTime has no entry for level 0"},
        {"characters", 1, "characters is empty has no entry for level 1"},
        {"_carPos", 0, "_carPos is empty has no entry for level 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        DevLog::Clear();
        Load(0, c.level);
        Frames(1);
        // The component is looked up again for each case, because the load above built new
        // objects. The data is damaged after that load and before OK, which is when the level
        // start reads it.
        GameModeParameters* mode = Find("Modes/Mode0")->GetComponent<GameModeParameters>();
        if (std::string(c.field) == "playTime")
            mode->playTime.clear();
        else if (std::string(c.field) == "vehicles")
            mode->vehicles[0] = nullptr;
        else if (std::string(c.field) == "characters")
            mode->characters[1] = nullptr;
        else
            mode->_carPos[0] = nullptr;
        ui().GTObjectiveControl_OnOKClicked();
        EXPECT_TRUE(DevLog::Contains(c.line)) << DevLog::Lines().back().text;
        // The level start gives up before the timer is switched on, whichever entry is absent.
        EXPECT_FALSE(timeController::instance->start);
        Frames(1);
        EXPECT_EQ(world.sceneName(), "MainMenu");
    }
}

TEST_F(GamePlayManagerTest, ResetPrefsErasesEveryStoredSetting) {
    Load();
    store().SetInt("CASH", 500);
    store().SetInt(Constants::kKEYMaxUnlockedLvl, 6);
    gm().ResetPrefs();
    EXPECT_FALSE(store().HasKey("CASH"));
    // An absent key reads as 0, so the unlock progress is back at its beginning.
    EXPECT_EQ(store().GetInt(Constants::kKEYMaxUnlockedLvl), 0);
}

}  // namespace
}  // namespace cd::test
