/*
 * Describes the collider as a sphere shape with its current radius.
 */
#include "platform/physics/SphereCollider.h"

namespace cd {

ColliderShape SphereCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.radius = radius;
    return s;
}

}  // namespace cd
