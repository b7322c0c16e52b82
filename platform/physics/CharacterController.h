#pragma once
// CharacterController: an upright capsule moved by game code, not by forces.
// It collides with static geometry and bodies (it slides along walls, climbs
// steps up to `stepOffset` and walks slopes up to `slopeLimit`), pushes
// dynamic bodies as a kinematic volume, and has trigger overlaps like a body.
//
//   Move(offset)      moves by `offset` (world units) with collision.
//   SimpleMove(speed) moves at `speed` (units per second) for this frame's
//                     delta time; the vertical part is ignored and gravity is
//                     applied (accumulated while falling, reset on ground).
//
// Moves take effect at once (the transform is written before they return).
// The capsule is `height` tall end to end and `radius` wide, around `center`
// (local units; the object's largest horizontal scale widens it).
#include "platform/physics/Collider.h"

namespace cd {

enum CollisionFlags : int {
    kCollidedNone = 0,
    kCollidedSides = 1,
    kCollidedAbove = 2,
    kCollidedBelow = 4,
};

class CharacterController : public Collider {
  public:
    CharacterController();

    float radius = 0.5f;
    float height = 2.f;
    float slopeLimit = 45.f;    // steepest walkable ground, degrees
    float stepOffset = 0.3f;    // highest step climbed, world units
    float skinWidth = 0.02f;    // gap kept to surfaces, world units
    float minMoveDistance = 0;  // shorter moves are ignored

    // Returns a combination of CollisionFlags.
    int Move(const Vector3& offset);
    // Returns whether the capsule stands on ground afterwards.
    bool SimpleMove(const Vector3& speed);

    bool isGrounded() const { return grounded_; }
    // Velocity of the last move, units per second.
    Vector3 velocity() const { return velocity_; }
    int collisionFlags() const { return flags_; }

    ColliderShape Shape() const override;

  private:
    bool grounded_ = false;
    int flags_ = kCollidedNone;
    Vector3 velocity_{0, 0, 0};
    float fallSpeed_ = 0;  // accumulated by SimpleMove, negative downwards
};

}  // namespace cd
