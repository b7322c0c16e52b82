#pragma once
// CapsuleCollider: a capsule of `radius` and end-to-end `height` (caps
// included) along local axis `direction` (0 x, 1 y, 2 z) around `center`.
#include "platform/physics/Collider.h"

namespace cd {

class CapsuleCollider : public Collider {
  public:
    float radius = 0.5f;
    float height = 2.f;
    int direction = 1;
    ColliderShape Shape() const override;
};

}  // namespace cd
