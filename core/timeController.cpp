#include "core/timeController.h"

#include <string>

#include "core/GamePlayManager.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/SingleInstance.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "state/FailReason.h"
#include "state/GameplayHud.h"

namespace cd {

void timeController::ResetStatics() {
    time = 100;
    timeI = 100;
    inc = 150;
}

void timeController::Awake() {
    duplicate_ = !ClaimFirstInstance(this, instance, LevelClock::current);
}

// The registration ends with the object (also when a world is torn down
// without callbacks).
timeController::~timeController() {
    ReleaseInstance(this, instance, LevelClock::current);
}

void timeController::startTimerLevel(int numT, bool flag) {
    if (duplicate_) return;
    StartCoroutine(ActiveTimerUI());
    if (GameObject* c = coinsCounterUI.get()) c->SetActive(true);
    if (GameplayHud* ui = GameplayHud::current) ui->SetGamePlayCoinsCounterText();
    start = true;
    time = static_cast<float>(flag ? numT / 2 : numT);
}

void timeController::closeTimerLevel() {
    if (GameObject* t = timerUI.get()) t->SetActive(false);
    start = false;
}

Routine timeController::ActiveTimerUI() {
    co_await WaitForSeconds(10.f);
    if (GameObject* t = timerUI.get()) t->SetActive(true);
}

// Inputs: `time`, `inc_Check`, the step length. Outputs: `time`, `timeI`,
// the timer text; at the run-out the timer stops and the game is failed
// (once: `start` is cleared in the same step). A bonus that lands in the
// run-out step is applied first.
void timeController::FixedUpdate() {
    if (!start || duplicate_) return;
    time -= Time::fixedDeltaTime;
    timeI = static_cast<int>(time);
    if (inc_Check) {
        timeI += inc;
        time += static_cast<float>(inc);
        if (GameplayHud* ui = GameplayHud::current) ui->TimeIncrementWork();
        inc_Check = false;
    }
    if (time < 0.1f) {
        start = false;
        time = 0;
        timeI = 0;
        closeTimerLevel();
        FailReason::Report(FailCause::timeUp);
        if (GamePlayManager* gm = GamePlayManager::instance) gm->GameOver();
    }
    if (GameplayHud* ui = GameplayHud::current) ui->SetTimerText(timeI);
}

void timeController::Register() {
    TypeRegistry::Get()
        .Component<timeController>("timeController")
        .Field("inc_Check", &timeController::inc_Check)
        .Field("start", &timeController::start)
        .Field("timerUI", &timeController::timerUI)
        .Field("coinsCounterUI", &timeController::coinsCounterUI)
        .Static("time", &timeController::time)
        .Static("timeI", &timeController::timeI)
        .Static("inc", &timeController::inc)
        .Method("startTimerLevel", &timeController::startTimerLevel)
        .Method("closeTimerLevel", &timeController::closeTimerLevel)
        .Method("SetBoolForTimeInc", &timeController::SetBoolForTimeInc)
        .Method("GetCurrentTime", &timeController::GetCurrentTime)
        .Instance(&timeController::instance);
}

}  // namespace cd
