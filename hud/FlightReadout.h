#pragma once
// FlightReadout: the altitude and speed line of the flying HUD, "ALT 37 m
// SPD 240 km/h". It reads `vehicle` (the plane or helicopter object): the
// altitude is its height above the city's ground level (world y 0), the speed
// that of its Rigidbody. The text of `label` is rewritten only when a shown
// figure changes.
#include "platform/engine/Component.h"
#include "platform/ui/Text.h"

namespace cd {

class FlightReadout : public Component {
  public:
    Ref<GameObject> vehicle;
    Ref<Text> label;

    void Update() override;

    static void Register();

  private:
    int shownAltitude_ = -1000000;
    int shownSpeed_ = -1;
};

}  // namespace cd
