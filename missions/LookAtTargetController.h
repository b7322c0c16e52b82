#pragma once
// LookAtTargetController: the arrow of a checkpoint sequence. After every
// frame's movement (LateUpdate) it turns towards Target: at once when
// `smooth` is off (world up stays up), otherwise by a spherical step of
// deltaTime * damping of the way towards the look rotation.
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace cd {

class LookAtTargetController : public Component {
  public:
    Ref<GameObject> Target;  // may be empty: the arrow stays still
    bool smooth = true;
    float damping = 6.f;  // turning rate per second when smooth

    void LateUpdate() override;

    static void Register();
};

}  // namespace cd
