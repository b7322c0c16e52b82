#pragma once
// PickupRing: the progress of a passenger pickup. While the HUD's vehicle
// (GamePlayUIManager::vTH) stands in a pickup zone with nobody boarded yet,
// `ring` (a HUD element with a filled radial Image) hangs over the zone,
// `height` metres above it as the drawing camera sees it, and fills over
// the three seconds the passenger takes to board; it hides when the vehicle
// leaves, when the passenger is aboard, and while the zone is behind the
// camera. Game time: a paused game holds the fill.
#include "platform/engine/Component.h"

namespace cd {

class PickupRing : public Component {
  public:
    Ref<GameObject> ring;
    float height = 3;  // metres above the zone's origin

    // The fill shown now, 0..1 (0 while hidden).
    float fill() const { return fill_; }

    void Update() override;

    static void Register();

  private:
    void Hide();
    float seconds_ = 0;  // game time in the zone this visit
    float fill_ = 0;
};

}  // namespace cd
