#pragma once
// FollowCamera: the bike and plane cameras. It keeps its object at `offset`
// from the target, in the target's frame (heading only, or the full rotation
// with `followPitchAndRoll`, as a plane camera wants), easing there by
// `positionDamping` per second, and looks at `lookOffset` in the same frame,
// easing its turn by `rotationDamping` per second. It moves in LateUpdate and
// stands still while game time is paused.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace cd {

class FollowCamera : public Component {
  public:
    Ref<GameObject> target;
    Vector3 offset{0, 3, -8};
    Vector3 lookOffset{0, 1, 4};
    float positionDamping = 6.f;
    float rotationDamping = 6.f;
    bool followPitchAndRoll = false;

    // Follows `object` from now on, starting at the resting place.
    void SetTarget(GameObject* object);
    void SnapToTarget();

    void Start() override;
    void LateUpdate() override;

  private:
    void Follow(float dt, bool snap);
};

}  // namespace cd
