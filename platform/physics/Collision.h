#pragma once
// Collision: what OnCollisionEnter tells a component about the other side of
// a new contact. The pointers are valid for the duration of the call.
#include <string>
#include <string_view>

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"

namespace cd {

class Collider;
class Rigidbody;

struct Collision {
    GameObject* gameObject = nullptr;   // object of the other collider
    Collider* collider = nullptr;       // the other collider that was touched
    Rigidbody* rigidbody = nullptr;     // the other body, null for static geometry
    std::string tag;                    // tag of `gameObject`
    Vector3 point{0, 0, 0};             // deepest contact point, world space
    Vector3 normal{0, 1, 0};            // contact normal pointing from the other side to this one
    Vector3 relativeVelocity{0, 0, 0};  // this side's velocity minus the other's, before the step
    float impulse = 0;                  // total contact impulse of the step, N s

    bool CompareTag(std::string_view t) const { return tag == t; }
    Transform* transform() const { return gameObject ? &gameObject->transform() : nullptr; }
};

}  // namespace cd
