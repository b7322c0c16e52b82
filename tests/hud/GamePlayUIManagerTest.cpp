// The HUD's buttons and panels through the engine loop: the objective panel,
// pause and resume, the result panels' buttons, the rate panel and the
// continue by video.
#include <gtest/gtest.h>

#include "platform/services/AppServices.h"
#include "tests/hud/HudFixture.h"

namespace cd::test {
namespace {

// Calls the HUD manager's button handlers directly and checks which panels are active, the time
// scale, the countdown and the scene that gets loaded. The test that uses Load has to step a frame
// and confirm the objective panel itself, while those that use Start go straight to play. A
// handler's own effects are checked at once; a scene change it asks for needs one more frame.
class GamePlayUIManagerTest : public HudFixture {};

TEST_F(GamePlayUIManagerTest, FirstFrameFreezesTheGameBehindTheObjectivePanel) {
    Load(0, 0);
    EXPECT_FALSE(Active("HUD/Objective"));
    Frames(1);
    EXPECT_TRUE(Active("HUD/Objective"));
    EXPECT_EQ(Time::timeScale, 0.f);
    EXPECT_EQ(ui().vTH.get(), Find("Modes/Mode0/Car0")->GetComponent<VehicleTriggerHandler>());
    // Frames behind the panel must not start the countdown; that is left to the OK handler.
    Frames(20);
    EXPECT_FALSE(timeController::instance->start);
    ui().GTObjectiveControl_OnOKClicked();
    EXPECT_FALSE(Active("HUD/Objective"));
    EXPECT_EQ(Time::timeScale, 1.f);
    EXPECT_TRUE(timeController::instance->start);
}

TEST_F(GamePlayUIManagerTest, PauseFreezesAndResumeEnablesTheCurrentPlayerType) {
    Start(0, 1);  // a level started on foot
    Frames(5);
    ui().PauseBtnClicked();
    EXPECT_TRUE(Active("HUD/Pause"));
    EXPECT_EQ(Time::timeScale, 0.f);
    const float left = timeController::time;
    // At time scale 0 frames still run but no game time passes, so the remaining time has to match
    // exactly.
    Frames(30);
    EXPECT_EQ(timeController::time, left);
    // The transformation changed the player type meanwhile.
    controls().Disable(SwitchControls::Type::character);
    // Resume has to read the level's player type when it is clicked: the level began on foot, yet
    // the car and its canvas must come up and the walking controls stay off.
    level(1).playerType = SwitchControls::Type::vehicle;
    ui().GTPause_OnBtnClicked(2);
    EXPECT_FALSE(Active("HUD/Pause"));
    EXPECT_EQ(Time::timeScale, 1.f);
    EXPECT_TRUE(Active("HUD/CarCanvas"));
    EXPECT_TRUE(Active("Modes/Mode0/Car0"));
    EXPECT_FALSE(Active("HUD/TpcControls"));
    EXPECT_FALSE(world.sceneLoadPending());
}

TEST_F(GamePlayUIManagerTest, ResumeInAModeWithoutLevelsSwitchesNoScheme) {
    Start(1, 0);
    ui().PauseBtnClicked();
    // Cleared after the pause, so the list holds only what the resume adds. Argument 7 loads no
    // scene and resumes just as 2 does.
    Activations().clear();
    ui().GTPause_OnBtnClicked(7);
    EXPECT_EQ(Time::timeScale, 1.f);
    EXPECT_TRUE(Activations().empty());
}

TEST_F(GamePlayUIManagerTest, LeavingButtonsShowTheLoadingCoverAndLoadTheirScene) {
    struct Case {
        const char* name;
        // A member pointer lets one loop run the handlers of three panels. Each panel numbers its
        // buttons in its own way: home is 1 on the pause and complete panels but 2 on the fail
        // panel.
        void (GamePlayUIManager::*handler)(int);
        int arg;
        const char* panel;  // shown first, or null
        const char* scene;
    };
    const Case cases[] = {
        {"pause home", &GamePlayUIManager::GTPause_OnBtnClicked, 1, "HUD/Pause", "MainMenu"},
        {"pause restart", &GamePlayUIManager::GTPause_OnBtnClicked, 0, "HUD/Pause", "GamePlay"},
        {"fail retry", &GamePlayUIManager::GTLevelFail_OnBtnClicked, 0, "HUD/Fail", "GamePlay"},
        {"fail home", &GamePlayUIManager::GTLevelFail_OnBtnClicked, 2, "HUD/Fail", "MainMenu"},
        {"complete replay", &GamePlayUIManager::GTLevelComplete_OnBtnClicked, 0, "HUD/Complete",
         "GamePlay"},
        {"complete home", &GamePlayUIManager::GTLevelComplete_OnBtnClicked, 1, "HUD/Complete",
         "MainMenu"},
        {"complete next", &GamePlayUIManager::GTLevelComplete_OnBtnClicked, 2, "HUD/Complete",
         "GamePlay"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(0, 0);
        Find(c.panel)->SetActive(true);
        Time::timeScale = 0;
        (ui().*c.handler)(c.arg);
        EXPECT_TRUE(Active("HUD/Loading"));
        // The scene changes at the start of the next frame.
        world.Frame(0.02f);
        EXPECT_EQ(world.sceneName(), c.scene);
        if (std::string(c.name) == "complete replay") {
            EXPECT_EQ(Time::timeScale, 1.f);
        }
    }
}

TEST_F(GamePlayUIManagerTest, NextLevelFromTwelveLoadsThirteenAndFromThirteenTheMenu) {
    // Level started, level expected afterwards, scene. From 12 the index goes up to 13 and the
    // game scene loads; from 13 the index stays and the menu loads.
    const std::tuple<int, int, const char*> cases[] = {
        {0, 1, "GamePlay"}, {12, 13, "GamePlay"}, {13, 13, "MainMenu"}};
    for (auto [from, to, scene] : cases) {
        SCOPED_TRACE(from);
        Start(0, from);
        ui().GTLevelComplete_OnBtnClicked(2);
        EXPECT_EQ(Constants::currentLevel, to);
        world.Frame(0.02f);
        EXPECT_EQ(world.sceneName(), scene);
    }
}

TEST_F(GamePlayUIManagerTest, NextLevelWithoutDataGoesToTheMenu) {
    Start(0, 4);
    auto* mode = Find("Modes/Mode0")->GetComponent<GameModeParameters>();
    mode->levels.resize(5);  // this mode ends at level index 4
    // Indices 0 to 4 are left, so the step from 4 to 5 finds no entry. The index must then stay at
    // 4, or it would name a level without data.
    ui().GTLevelComplete_OnBtnClicked(2);
    EXPECT_EQ(Constants::currentLevel, 4);
    EXPECT_TRUE(DevLog::Contains("missing level data: levels has no entry for level 5"));
    world.Frame(0.02f);
    EXPECT_EQ(world.sceneName(), "MainMenu");
}

TEST_F(GamePlayUIManagerTest, RatePanelButtons) {
    WithAnalytics();
    struct Case {
        int button;
        bool hidden;
        int stored;
        const char* event;
    };
    // Buttons 1 and 0 both hide the panel and store their answer, but only 1 opens the store page.
    // Button 2 leaves the panel open and sends neither event.
    const Case cases[] = {
        {1, true, 1, "rateus_yes"}, {0, true, 0, "rateus_no"}, {2, false, 0, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Emptied for each case, or the 1 stored by the first would still be there for the later
        // ones, which expect 0.
        store().DeleteAll();
        AnalyticsServices::ClearSentEvents();
        AppServices::ClearOpenedURLs();
        Start(0, 0);
        Find("HUD/RateUs")->SetActive(true);
        ui().GTRateUS_OnBtnClicked(c.button);
        EXPECT_EQ(Active("HUD/RateUs"), !c.hidden);
        EXPECT_EQ(store().GetInt("RateUs"), c.stored);
        EXPECT_EQ(AppServices::OpenedURLs().size(), c.button == 1 ? 1u : 0u);
        if (c.button == 1) {
            EXPECT_EQ(AppServices::OpenedURLs()[0], "market://details?id=org.citydrive.game");
        }
        if (c.event) {
            EXPECT_TRUE(Sent(c.event));
        } else {
            EXPECT_FALSE(Sent("rateus_yes"));
            EXPECT_FALSE(Sent("rateus_no"));
        }
    }
}

TEST_F(GamePlayUIManagerTest, ContinueByVideoNeedsACompletedVideo) {
    Start(0, 2);  // the helicopter level
    gm().GameOver();
    Frames(50);
    ASSERT_TRUE(Active("HUD/Fail"));
    Find("HUD/WatchVideo")->SetActive(true);
    // The three states run against the same failed game, so a refused one must leave it fit for
    // the completed video that follows.
    for (const char* state : {"incentivized_result_skipped", "failed", ""}) {
        ui().OnRewardedComplete(state, "LvlRetryRewarded");
        EXPECT_TRUE(Active("HUD/Fail")) << state;
        EXPECT_EQ(Time::timeScale, 0.f);
    }
    ui().OnRewardedComplete("incentivized_result_complete", "LvlRetryRewarded");
    EXPECT_FALSE(Active("HUD/Fail"));
    EXPECT_FALSE(Active("HUD/WatchVideo"));
    EXPECT_EQ(Time::timeScale, 1.f);
    EXPECT_FLOAT_EQ(timeController::time, 30.f);  // half of 60
    EXPECT_TRUE(Active("Helicopter"));
    EXPECT_TRUE(Active("HUD/HelicopterCanvas"));
    EXPECT_FALSE(gm().gameEnded);
}

TEST_F(GamePlayUIManagerTest, TimeBonusMessageShowsForTwoSeconds) {
    Start(0, 0);
    ui().TimeIncrementWork();
    EXPECT_TRUE(Active("HUD/TimeIncMsg"));
    // 100 frames of 0.02 s make the two seconds: still shown after 99, at 1.98 s, and gone after
    // the next.
    Frames(99);
    EXPECT_TRUE(Active("HUD/TimeIncMsg"));
    Frames(1);
    EXPECT_FALSE(Active("HUD/TimeIncMsg"));
}

}  // namespace
}  // namespace cd::test
