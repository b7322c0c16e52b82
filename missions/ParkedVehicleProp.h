#pragma once
// ParkedVehicleProp: a look-alike of a player vehicle that stands where the
// vehicle will appear while the player is still on foot (the vehicle itself
// stays hidden until it is boarded). It hides its own object as soon as the
// vehicle is shown, so the two are never seen together.
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace cd {

class ParkedVehicleProp : public Component {
  public:
    Ref<GameObject> vehicle;  // the vehicle this prop stands in for

    void Update() override;

    static void Register();
};

}  // namespace cd
