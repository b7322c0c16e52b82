// The level timer: the per-step countdown with bonuses and the run-out, the
// halved restart, the delayed timer display, and one timer per scene across
// reloads.
#include <gtest/gtest.h>

#include "tests/core/GameFixture.h"

namespace cd::test {
namespace {

// Runs the level timer frame by frame and checks the time left, its whole-second copy and the
// display against simple arithmetic with 0.02 s steps. The time left is static while the timer
// itself belongs to a scene and is reached through a static instance, so the tests also cover what
// a reload replaces and what it keeps. A scene has to be loaded before the timer is used.
class timeControllerTest : public GameFixture {
  protected:
    // Looks the instance up on each call, so it follows a reload, but it does not check for null.
    timeController& timer() { return *timeController::instance; }
};

TEST_F(timeControllerTest, OnePhysicsStepFromEachStartingPoint) {
    struct Case {
        const char* name;
        int startWith;
        bool halved;
        float timeBefore;  // < 0: as the start left it
        bool bonus;
        float timeAfter;
        int shownAfter;
    };
    // Each row is start or set value, plus bonus, minus one step. 12.5 + 150 - 0.02 = 162.48,
    // shown as 162 because the fraction is cut off. In the last row 0.05 would run out in this
    // step, but the added 150 keeps the level going.
    const Case cases[] = {
        {"plain start", 90, false, -1, false, 89.98f, 89},
        {"continue halves (75 gives 37)", 75, true, -1, false, 36.98f, 36},
        {"a bonus is applied in the step", 90, false, 12.5f, true, 162.48f, 162},
        {"a bonus lands with the run-out and wins", 90, false, 0.05f, true, 150.03f, 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(0, 0);
        timer().startTimerLevel(c.startWith, c.halved);
        // Checked before any frame runs: 75 is halved as a whole number, giving 37 and not 37.5.
        if (c.halved) {
            EXPECT_FLOAT_EQ(timeController::time, 37.f);
        }
        if (c.timeBefore >= 0) timeController::time = c.timeBefore;
        timer().inc_Check = c.bonus;
        Frames(1);
        EXPECT_NEAR(timeController::time, c.timeAfter, 1e-4);
        EXPECT_EQ(timeController::timeI, c.shownAfter);
        EXPECT_EQ(timer().GetCurrentTime(), c.shownAfter);
        // The step consumes the flag, so one bonus is not added again on the next step.
        EXPECT_FALSE(timer().inc_Check);
        EXPECT_EQ(Active("HUD/TimeIncMsg"), c.bonus);
        EXPECT_TRUE(timer().start);
        EXPECT_FALSE(gm().gameEnded);
    }
}

TEST_F(timeControllerTest, RunningOutStopsAtZeroHidesTheDisplayAndFailsOnce) {
    Start(0, 0);
    Frames(500);  // 10 s: the timer display appears
    ASSERT_TRUE(Active("HUD/TimerUI"));
    // One step leaves 0.09, still above zero, yet the timer stops and the time becomes exactly 0.
    // The run-out is taken shortly before the count gets there.
    timeController::time = 0.11f;
    Frames(1);
    EXPECT_FALSE(timer().start);
    EXPECT_EQ(timeController::time, 0.f);
    EXPECT_EQ(timeController::timeI, 0);
    EXPECT_FALSE(Active("HUD/TimerUI"));
    EXPECT_TRUE(gm().gameEnded);
    // One more second brings up the fail screen and would give a repeated GameOver time to show in
    // the log.
    Frames(50);
    EXPECT_TRUE(Active("HUD/Fail"));
    EXPECT_FALSE(DevLog::Contains("ignored"));  // GameOver was called exactly once
}

TEST_F(timeControllerTest, TheDisplayShowsTenSecondsAfterTheStartAndTheCashAtOnce) {
    Start(0, 0);
    EXPECT_TRUE(Active("HUD/CoinsUI"));
    EXPECT_FALSE(Active("HUD/TimerUI"));
    // 499 frames are 9.98 s, one step short of the delay.
    Frames(499);
    EXPECT_FALSE(Active("HUD/TimerUI"));
    Frames(1);
    EXPECT_TRUE(Active("HUD/TimerUI"));
    EXPECT_NEAR(timeController::time, 110.f, 0.01);  // 500 float steps
}

TEST_F(timeControllerTest, NoCountdownWhileTheGameIsFrozen) {
    Start(0, 0);
    Frames(5);
    const float before = timeController::time;
    Time::timeScale = 0;
    Frames(100);
    // Exact equality holds because frozen frames subtract nothing. After the thaw a single step is
    // taken off, so the frozen time is not caught up.
    EXPECT_EQ(timeController::time, before);
    Time::timeScale = 1;
    Frames(1);
    EXPECT_NEAR(timeController::time, before - 0.02f, 1e-4);
}

TEST_F(timeControllerTest, ASecondTimerRemovesItselfAndTheNextSceneRegistersItsOwn) {
    Load(0, 0);
    timeController* first = timeController::instance;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject(), Find("Timer"));
    GameObject* extra = world.CreateObject("ExtraTimer");
    extra->AddComponent<timeController>();
    Frames(1);
    // The surplus timer takes its whole object with it, while the registered instance stays.
    EXPECT_EQ(world.Find("ExtraTimer"), nullptr);
    EXPECT_EQ(timeController::instance, first);

    // Loading the gameplay scene again: the new scene's timer is the one.
    Load(0, 0);
    ASSERT_NE(timeController::instance, nullptr);
    EXPECT_EQ(timeController::instance->gameObject(), Find("Timer"));
    Frames(1);
    // The countdown waits for the objective's OK. The next frame then takes the first step from
    // 120, giving 119.98.
    ui().GTObjectiveControl_OnOKClicked();
    Frames(1);
    EXPECT_TRUE(timeController::instance->start);
    EXPECT_NEAR(timeController::time, 119.98f, 1e-4);
}

TEST_F(timeControllerTest, TheTimeLeftOutlivesTheScene) {
    Start(0, 0);
    Frames(50);
    Load(0, 1);
    // 50 frames take one second off 120, and the new scene still reads 119 because its own timer
    // has not been started.
    EXPECT_NEAR(timeController::time, 119.f, 1e-3);
    EXPECT_EQ(timeController::timeI, 119);
    EXPECT_FALSE(timeController::instance->start);
}

}  // namespace
}  // namespace cd::test
