#pragma once
// carpickup: the helicopter's car hook. The first body tagged as a parking
// car ("tagParking") that enters its trigger hangs the car's attachment
// object under the hook (local placement zeroed) and logs "CarHanged";
// later contacts do nothing.
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace cd {

class carpickup : public Component {
  public:
    Ref<GameObject> HeliHook;
    Ref<GameObject> Carpoint;
    bool CarPicked = false;

    void OnTriggerEnter(Collider& other) override;

    static void Register();
};

}  // namespace cd
