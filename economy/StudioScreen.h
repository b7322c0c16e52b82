#pragma once
// StudioScreen: a full-screen panel that shows a 3D studio (the shop's and
// the garage's turning stand). The studio's camera draws under every canvas,
// so while the screen is open the canvases below it (lower sortingOrder than
// the canvas on this object) would show through; they are switched off while
// it is open and back on when it closes. Canvases above it (the wallet's cash
// panel and popup) stay. The cameras drawing before the studio's own (the
// menu's view of the city) are covered by it as well and are switched off
// the same way, so the open screen costs no more to draw than the menu.
#include <vector>

#include "platform/engine/Component.h"

namespace cd {

class Camera;
class Canvas;

class StudioScreen : public Component {
  public:
    void OnEnable() override;
    void OnDisable() override;

    static void Register();

  private:
    std::vector<Ref<Canvas>> covered_;
    std::vector<Ref<Camera>> coveredCameras_;
};

}  // namespace cd
