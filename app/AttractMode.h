#pragma once
// AttractMode: what a headless run without a script shows, and the check
// that a level can be played with the controls alone. The autopilot
// (AutoPilot) confirms the objective and plays one level of the mode with
// levels, or the free ride, through the input axes and the on-screen buttons,
// and one line reports how it ended. It plays on a settings store of its own,
// so the player's cash and unlocks stay as they are.
#include <functional>
#include <iosfwd>
#include <string>

namespace cd {

class World;

// What to play: a level of the mode with levels by its number as the menu
// shows it (1 is the first), or the free ride.
struct AttractChoice {
    int level = 1;
    bool freeRide = false;
};

// Who plays, and what the run reports back. Without `beforeFrame` the
// autopilot plays; with it, `beforeFrame` runs before every frame instead
// (a replay sets the axes there; nothing at all lets a person play) and the
// run stops when it returns false. `loaded` runs once the gameplay scene has
// loaded, before its first frame.
struct AttractDriver {
    std::function<void()> loaded;
    std::function<bool()> beforeFrame;
};

// How a run ended: "completed", "failed", "ended" (the free ride's clock),
// "missing" (no such level) or "running"; the cash at the end; the frames run
// from the scene's load.
struct AttractOutcome {
    std::string result;
    int cash = 0;
    long long frames = 0;
};

// Plays the choice until it ends, `maxSeconds` of game time pass or `frame`
// (which runs one World frame) returns false, writing the outcome to
// `out`, after a line of the frames run and the game time
// ("attract mode: F frames, T s of game time"):
//   "attract mode: level N completed after S s of game time, cash A -> B"
//   "attract mode: level N failed after S s (ACTIVITY)"
//   "attract mode: free ride ended after S s, D passengers delivered, cash A -> B"
// Returns 0 when the level was completed (the free ride: at least one
// passenger delivered).
int RunAttractMode(World& world, const std::function<bool()>& frame, float maxSeconds,
                   AttractChoice choice, std::ostream& out, const AttractDriver& driver = {},
                   AttractOutcome* outcome = nullptr);

}  // namespace cd
