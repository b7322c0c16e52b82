#pragma once
// FPS_Test_: a development overlay with the smoothed frame time and rate,
// "16.7 ms (60 fps)", at the top of the screen. It keeps its object across
// scene loads from its first frame on. Drawn while DevOverlay::shown.
#include <string>

#include "platform/engine/Component.h"

namespace cd {

class FPS_Test_ : public Component {
  public:
    float deltaTime = 0;  // smoothed frame time, seconds

    // The label text for the current figure.
    std::string Text() const;

    void Start() override;
    void Update() override;
    void OnGUI() override;

    static void Register();
};

}  // namespace cd
