#pragma once
// FollowTargetCamera: the helicopter camera. Every physics step, with s the
// step length in seconds, it moves its object toward the target's position
// by linear interpolation with factor PositionFolowForce x s, and turns it
// toward the rotation looking along the target's forward direction by
// spherical interpolation with factor RotationFolowForce x s. Without a
// target it stays where it is.
#include "platform/engine/Component.h"

namespace cd {

class FollowTargetCamera : public Component {
  public:
    Ref<GameObject> Target;
    float PositionFolowForce = 5.f;
    float RotationFolowForce = 5.f;

    void FixedUpdate() override;
};

}  // namespace cd
