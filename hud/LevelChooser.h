#pragma once
// LevelChooser: the plain "MainMenu" of this build: one button per playable
// level of the mode with levels and one per mode without levels. A press
// stores the choice in the run state and loads "GamePlay".
#include "platform/engine/Component.h"

namespace cd {

class LevelChooser : public Component {
  public:
    // Mode 0, level `level` (zero-based).
    void PlayLevel(int level);
    // A mode without levels; it runs with level 0.
    void PlayMode(int mode);

    static void Register();
};

}  // namespace cd
