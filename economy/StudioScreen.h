#pragma once
// StudioScreen: a full-screen panel that shows a 3D studio (the shop's and
// the garage's turning stand). The studio's camera draws under every canvas,
// so while the screen is open the canvases below it (lower sortingOrder than
// the canvas on this object) would show through; they are switched off while
// it is open and back on when it closes. Canvases above it (the wallet's cash
// panel and popup) stay.
#include <vector>

#include "platform/engine/Component.h"

namespace cd {

class Canvas;

class StudioScreen : public Component {
  public:
    void OnEnable() override;
    void OnDisable() override;

    static void Register();

  private:
    std::vector<Ref<Canvas>> covered_;
};

}  // namespace cd
