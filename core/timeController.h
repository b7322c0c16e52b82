#pragma once
// timeController: the countdown of a game. Started by the gameplay manager
// with the level's play time, it counts down once per physics step (so it
// stands still while the game-time scale is 0), applies pending time
// bonuses, fails the game when it runs out, and writes the HUD's timer text.
// The time left (`time`, `timeI`, `inc`) is LevelClock's static state, so
// that trigger handlers and result screens can read it; it keeps its value
// across scene loads.
//
// Single instance: the first live timer is `instance`; a second one in the
// same scene destroys its own object. The registration ends with the timer's
// scene, so the next scene's timer registers itself.
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "state/LevelClock.h"

namespace cd {

class timeController : public Component, public LevelClock {
  public:
    static inline timeController* instance = nullptr;

    bool inc_Check = false;          // a bonus is pending; the next physics step applies it
    bool start = false;              // the countdown runs
    Ref<GameObject> timerUI;         // the HUD's timer display
    Ref<GameObject> coinsCounterUI;  // the HUD's cash display

    // Starts (or restarts) the countdown from numT seconds, halved (integer
    // division) when `flag` is set (the continue by video). timeI follows at
    // the next physics step.
    void startTimerLevel(int numT, bool flag);
    // Hides the timer display and stops counting.
    void closeTimerLevel();
    void SetBoolForTimeInc(bool flag) override { inc_Check = flag; }
    int GetCurrentTime() const { return timeI; }

    // Back to the built-in values (tests and scripts).
    static void ResetStatics();

    ~timeController() override;
    void Awake() override;
    void FixedUpdate() override;

    static void Register();

  private:
    // Shows the timer display 10 s of game time after a start.
    Routine ActiveTimerUI();
    bool duplicate_ = false;
};

}  // namespace cd
