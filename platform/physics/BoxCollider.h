#pragma once
// BoxCollider: an oriented box of `size` (full edge lengths, local units)
// around `center`.
#include "platform/physics/Collider.h"

namespace cd {

class BoxCollider : public Collider {
  public:
    Vector3 size{1, 1, 1};
    ColliderShape Shape() const override;
};

}  // namespace cd
