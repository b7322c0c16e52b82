#pragma once
// LevelClock: the countdown of a game as zones and result screens see it
// (timeController implements it). The time left is static so that it can be
// read with no timer in the scene; it keeps its value across scene loads.
// `current` names the live timer, or is null.
namespace cd {

class LevelClock {
  public:
    static inline LevelClock* current = nullptr;

    static inline float time = 100;  // seconds left, exact
    static inline int timeI = 100;   // seconds left as shown (truncated, plus a bonus)
    static inline int inc = 150;     // seconds of one time bonus

    // Sets or clears the pending time bonus; the next physics step applies it.
    virtual void SetBoolForTimeInc(bool flag) = 0;

  protected:
    ~LevelClock() = default;
};

}  // namespace cd
