#pragma once
// Rigidbody: puts its object under physics. Its shape is the union of the
// enabled solid colliders on its object and on descendants that have no
// nearer Rigidbody. A dynamic body moves under gravity, forces and contacts,
// and the world writes its pose back to the transform after every physics
// step; a kinematic body (`isKinematic`) follows its transform and pushes
// dynamic bodies without being pushed.
//
// Setting the transform of a body's object (or of an ancestor) from game code
// teleports the body: the next step starts from the new pose with velocities
// cleared. To move a dynamic body without clearing its velocity use
// MovePosition / MoveRotation.
//
// Fields may be changed at any time; the world applies the change at the next
// step. Units: kilograms, seconds, world units.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

class btRigidBody;

namespace cd {

class PhysicsWorld;
struct PhysicsProxy;

enum class ForceMode {
    Force,           // mass x distance / s^2, applied over the step
    Acceleration,    // distance / s^2, whatever the mass
    Impulse,         // mass x distance / s, at once
    VelocityChange,  // distance / s, at once, whatever the mass
};

class Rigidbody : public Component {
  public:
    // Told when the Bullet body goes away or is teleported; vehicles that hang
    // Bullet actions on the body use it to drop or reset them.
    class Listener {
      public:
        virtual ~Listener() = default;
        virtual void OnBodyRemoved(Rigidbody& body) = 0;
        virtual void OnBodyTeleported(Rigidbody& /*body*/) {}
    };

    ~Rigidbody() override;

    float mass = 1.f;
    float drag = 0.f;           // linear slow-down per second
    float angularDrag = 0.05f;  // angular slow-down per second
    bool useGravity = true;
    bool isKinematic = false;
    bool freezeRotation = false;    // contacts and torques never turn the body
    Vector3 centerOfMass{0, 0, 0};  // local offset of the mass centre from the object origin

    // Velocities in world units per second (radians per second for angular).
    Vector3 velocity() const;
    void SetVelocity(const Vector3& v);
    Vector3 angularVelocity() const;
    void SetAngularVelocity(const Vector3& w);
    // Velocity of the body at a world point.
    Vector3 GetPointVelocity(const Vector3& worldPoint) const;

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vector3& localForce, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vector3& force, const Vector3& worldPoint,
                            ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const Vector3& localTorque, ForceMode mode = ForceMode::Force);

    // Moves the body (and its transform) without clearing its velocity.
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);

    // World pose of the object as the physics world sees it.
    Vector3 position() const;
    Quaternion rotation() const;

    bool IsSleeping() const;
    void WakeUp();

    // True while the body is part of the physics world.
    bool inWorld() const { return world_ != nullptr; }
    // The Bullet body (null while not in the world). For vehicle actions only.
    btRigidBody* bulletBody() const;
    PhysicsWorld* physicsWorld() const { return world_; }

    void AddListener(Listener* l);
    void RemoveListener(Listener* l);

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class PhysicsWorld;
    PhysicsWorld* world_ = nullptr;
    PhysicsProxy* proxy_ = nullptr;
    std::vector<Listener*> listeners_;
};

}  // namespace cd
