#pragma once
// RaycastHit: the first thing a ray met.
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"

namespace cd {

class Collider;
class Rigidbody;

struct RaycastHit {
    GameObject* gameObject = nullptr;  // object of the collider hit
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // body the collider belongs to, if any
    Vector3 point{0, 0, 0};          // world space
    Vector3 normal{0, 1, 0};         // surface normal at the point
    float distance = 0;              // from the ray origin, world units

    Transform* transform() const { return gameObject ? &gameObject->transform() : nullptr; }
};

}  // namespace cd
