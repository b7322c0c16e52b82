#pragma once
// FailReason: why the running level was lost, for the wording of the fail
// panel. The piece that fails the level reports its reason just before it
// calls GameOver(); the first report of a game stands (as the first end of a
// game does), and the start of a level clears it. A game ended without a
// report (a script, a call from elsewhere) keeps `unknown`, and the panel
// keeps its general wording.
namespace cd {

enum class FailCause { unknown, timeUp, obstacle, water };

class FailReason {
  public:
    static inline FailCause cause = FailCause::unknown;

    static void Report(FailCause why) {
        if (cause == FailCause::unknown) cause = why;
    }
    static void Clear() { cause = FailCause::unknown; }
};

}  // namespace cd
