#pragma once
// Collider: the base of every collision volume (BoxCollider, SphereCollider,
// CapsuleCollider, CharacterController). A collider joins the physics world
// while its object is active and the component enabled, and leaves it
// otherwise; leaving ends its trigger overlaps with an Exit.
//
// A solid collider moves with the nearest enabled Rigidbody on its own object
// or an ancestor (it becomes one part of that body's shape); without one it is
// static city geometry that follows its transform when moved. A trigger
// (`isTrigger`) never pushes anything: it reports Enter / Stay / Exit with
// every body, character or body-borne trigger that overlaps it.
//
// Fields may be changed at any time; the world picks the change up at the
// next physics step. Sizes are in world units before the object's scale.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace cd {

class PhysicsWorld;
class Rigidbody;
struct PhysicsProxy;

// What a collider's volume is, in the collider's own (unscaled) units.
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule };
    Kind kind = Kind::Box;
    Vector3 size{1, 1, 1};  // box: full edge lengths
    float radius = 0.5f;    // sphere, capsule
    float height = 2.f;     // capsule: end to end, caps included
    int direction = 1;      // capsule axis: 0 x, 1 y, 2 z
    bool operator==(const ColliderShape&) const = default;
};

class Collider : public Component {
  public:
    ~Collider() override;

    bool isTrigger = false;
    Vector3 center{0, 0, 0};  // offset of the volume from the object, local units
    float friction = 0.6f;    // Coulomb friction, 0 = ice; a body uses its first collider's
    float bounciness = 0.f;   // restitution in [0, 1]

    virtual ColliderShape Shape() const = 0;

    // The body this collider moves with, when it is part of one.
    Rigidbody* attachedRigidbody() const;
    // True while the collider is part of the physics world.
    bool inWorld() const { return world_ != nullptr; }
    // World-space axis-aligned bounds of the volume (zero size when not in the world).
    void GetBounds(Vector3& min, Vector3& max) const;
    // World-space centre of the volume.
    Vector3 WorldCenter() const;

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class PhysicsWorld;
    PhysicsWorld* world_ = nullptr;  // set while registered
    PhysicsProxy* proxy_ = nullptr;  // its own proxy, or the body proxy it is part of
    int childIndex_ = -1;            // part number inside a body's shape
};

}  // namespace cd
