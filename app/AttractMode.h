#pragma once
// AttractMode: what a headless run without a script shows. The built-in
// autopilot plays the first level of the mode with levels — it confirms the
// objective, then holds the throttle and steers the car toward the point its
// guiding arrow shows — and reports how the level ended. It plays on a
// settings store of its own, so the player's cash and unlocks stay as they are.
#include <iosfwd>

namespace cd {

class World;

// Plays level 1 until it ends or `maxSeconds` of game time pass, writing one
// line of outcome to `out`. Returns 0 when the level was completed.
int RunAttractMode(World& world, float frameDt, float maxSeconds, std::ostream& out);

}  // namespace cd
