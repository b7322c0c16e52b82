#pragma once
// PlayerNotice: what the player must be told about the run itself (progress
// that cannot be saved, saved progress that was damaged), as opposed to the
// development log. Each distinct text is told once a run: a line on standard
// error when that is switched on (the game does, tests do not), and a banner
// in the window on the first menu or gameplay screen. Main thread only.
#include <string>
#include <string_view>
#include <vector>

namespace cd {

class PlayerNotice {
  public:
    // Tells `text` unless it was told already this run.
    static void Post(std::string_view text);
    // Every text posted this run, oldest first.
    static const std::vector<std::string>& Posted();
    // The texts the window has not shown yet, and marking them shown.
    static std::vector<std::string> TakeUnshown();
    // Writes each new notice to standard error as it is posted (default off).
    static void SetStderr(bool on);
    // Forgets every notice (tests).
    static void Clear();
};

}  // namespace cd
