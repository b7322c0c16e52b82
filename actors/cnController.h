#pragma once
// cnController: copies the movement stick into the Character_Controller on
// the same object every physics step ("Horizontal" turns, "Vertical" walks).
// Put it before the Character_Controller on the object so both run in the
// same step with this step's stick.
#include "actors/Character_Controller.h"
#include "platform/engine/Component.h"

namespace cd {

class cnController : public Component {
  public:
    Ref<Character_Controller> cc;  // fetched on the first frame

    void Start() override;
    void FixedUpdate() override;

    static void Register();
};

}  // namespace cd
