#pragma once
// SphereCollider: a sphere of `radius` around `center`; a non-uniform scale
// uses its largest axis.
#include "platform/physics/Collider.h"

namespace cd {

class SphereCollider : public Collider {
  public:
    float radius = 0.5f;
    ColliderShape Shape() const override;
};

}  // namespace cd
