/*
 * Reports the box by value, in local units before any scale.
 */
#include "platform/physics/BoxCollider.h"

namespace cd {

ColliderShape BoxCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.size = size;
    return s;
}

}  // namespace cd
