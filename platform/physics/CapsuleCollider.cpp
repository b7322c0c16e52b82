/*
 * Copies the capsule's fields into a shape description by value; the box-only size keeps its
 * default.
 */
#include "platform/physics/CapsuleCollider.h"

namespace cd {

ColliderShape CapsuleCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.radius = radius;
    s.height = height;
    s.direction = direction;
    return s;
}

}  // namespace cd
