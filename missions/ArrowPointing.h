#pragma once
// ArrowPointing: the guiding arrow of a vehicle. Every frame it turns its
// object so that the forward axis points at the target, with the world's up
// kept as up. Without a target it stays still.
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace cd {

class ArrowPointing : public Component {
  public:
    Ref<GameObject> target;  // may be empty

    void SetTarget(GameObject* nextTarget) { target = nextTarget; }

    void Update() override;

    static void Register();
};

}  // namespace cd
