#pragma once
// fps3: a development overlay with the frame rate, "FPS :60", refreshed
// about twice a second, or "Pause" while the game-time scale is not 1. Its
// waits are in game time, so while the game is paused the label stays
// "Pause" until the game resumes and the loop comes round again. Drawn in
// `recc` with `gui1` while DevOverlay::shown.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"
#include "platform/ui/GUIStyle.h"

namespace cd {

class fps3 : public Component {
  public:
    std::string label;             // the text drawn
    float count = 0;               // last frames-per-second figure
    Vector4 recc{5, 40, 100, 25};  // x, y, width, height in window points
    GUIStyle gui1;

    void Start() override;
    void Update() override;
    void OnGUI() override;

    static void Register();

  private:
    Routine Refresh();
};

}  // namespace cd
