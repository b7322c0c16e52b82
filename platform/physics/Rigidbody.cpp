/*
 * Passes calls on the component through to the Bullet body that the physics world holds for it.
 * Enabling registers the component with its object's world, and the methods then look the Bullet
 * body up on each call instead of storing it. Without a body, velocities read as zero, pushes are
 * dropped and moves go straight to the transform. A kinematic body also ignores velocity writes,
 * forces and torques.
 */
#include "platform/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "platform/physics/PhysicsBullet.h"
#include "platform/physics/PhysicsWorld.h"

namespace cd {

// A component destroyed while still registered has to leave here, or the world would keep a
// registration for an object that no longer exists.
Rigidbody::~Rigidbody() {
    if (world_) world_->Unregister(this, false);
}

void Rigidbody::OnEnable() {
    if (auto* pw = PhysicsWorld::Of(gameObject()->world())) pw->Register(this);
}

void Rigidbody::OnDisable() {
    if (world_) world_->Unregister(this, true);
}

btRigidBody* Rigidbody::bulletBody() const {
    return world_ ? world_->BulletBodyOf(this) : nullptr;
}

Vector3 Rigidbody::velocity() const {
    const btRigidBody* b = bulletBody();
    return b ? FromBt(b->getLinearVelocity()) : Vector3(0);
}

void Rigidbody::SetVelocity(const Vector3& v) {
    if (btRigidBody* b = bulletBody(); b && !isKinematic) {
        b->setLinearVelocity(ToBt(v));
        // Bullet does not integrate a sleeping body, so without the wake-up the new velocity would
        // have no effect until something else woke it. The force and torque methods end the same
        // way for this reason.
        b->activate(true);
    }
}

Vector3 Rigidbody::angularVelocity() const {
    const btRigidBody* b = bulletBody();
    return b ? FromBt(b->getAngularVelocity()) : Vector3(0);
}

void Rigidbody::SetAngularVelocity(const Vector3& w) {
    if (btRigidBody* b = bulletBody(); b && !isKinematic && !freezeRotation) {
        b->setAngularVelocity(ToBt(w));
        b->activate(true);
    }
}

Vector3 Rigidbody::GetPointVelocity(const Vector3& worldPoint) const {
    const btRigidBody* b = bulletBody();
    if (!b) return Vector3(0);
    // Bullet expects the point as an offset from the centre of mass in world axes, and adds the
    // cross product of spin and offset to the linear velocity. A spin of 2 rad/s about +y, 3 units
    // out along +x, adds 6 units per second along -z.
    return FromBt(b->getVelocityInLocalPoint(ToBt(worldPoint) - b->getCenterOfMassPosition()));
}

void Rigidbody::AddForce(const Vector3& f, ForceMode mode) {
    btRigidBody* b = bulletBody();
    if (!b || isKinematic) return;
    // Bullet divides by mass, so the two modes that disregard mass multiply by it first. For a
    // 1200 kg body a VelocityChange of 2 becomes an impulse of 2400, which gives back 2. The floor
    // keeps the factor positive when the field is zero or negative.
    const float m = std::max(mass, 1e-4f);
    switch (mode) {
        case ForceMode::Force:
            b->applyCentralForce(ToBt(f));
            break;
        case ForceMode::Acceleration:
            b->applyCentralForce(ToBt(f * m));
            break;
        case ForceMode::Impulse:
            b->applyCentralImpulse(ToBt(f));
            break;
        case ForceMode::VelocityChange:
            b->applyCentralImpulse(ToBt(f * m));
            break;
    }
    b->activate(true);
}

void Rigidbody::AddRelativeForce(const Vector3& f, ForceMode mode) {
    AddForce(rotation() * f, mode);
}

void Rigidbody::AddForceAtPosition(const Vector3& f, const Vector3& worldPoint, ForceMode mode) {
    btRigidBody* b = bulletBody();
    if (!b || isKinematic) return;
    // The offset from the centre of mass makes an off-centre push turn the body as well. The mass
    // factor below cancels only the mass, so the turn still depends on the inertia.
    const btVector3 rel = ToBt(worldPoint) - b->getCenterOfMassPosition();
    const float m = std::max(mass, 1e-4f);
    switch (mode) {
        case ForceMode::Force:
            b->applyForce(ToBt(f), rel);
            break;
        case ForceMode::Acceleration:
            b->applyForce(ToBt(f * m), rel);
            break;
        case ForceMode::Impulse:
            b->applyImpulse(ToBt(f), rel);
            break;
        case ForceMode::VelocityChange:
            b->applyImpulse(ToBt(f * m), rel);
            break;
    }
    b->activate(true);
}

void Rigidbody::AddTorque(const Vector3& t, ForceMode mode) {
    btRigidBody* b = bulletBody();
    if (!b || isKinematic || freezeRotation) return;
    switch (mode) {
        case ForceMode::Force:
            b->applyTorque(ToBt(t));
            break;
        case ForceMode::Impulse:
            b->applyTorqueImpulse(ToBt(t));
            break;
        case ForceMode::Acceleration:
        case ForceMode::VelocityChange: {
            // Whatever the inertia: scale by the body's inertia tensor.
            const btVector3 scaled = b->getInvInertiaTensorWorld().inverse() * ToBt(t);
            if (mode == ForceMode::Acceleration)
                b->applyTorque(scaled);
            else
                b->applyTorqueImpulse(scaled);
            break;
        }
    }
    b->activate(true);
}

void Rigidbody::AddRelativeTorque(const Vector3& t, ForceMode mode) {
    AddTorque(rotation() * t, mode);
}

// Hands over the transform's current rotation so that only the position changes; MoveRotation does
// the reverse.
void Rigidbody::MovePosition(const Vector3& p) {
    if (world_ && world_->BulletBodyOf(this))
        world_->MoveBody(this, p, transform().rotation());
    else
        transform().SetPosition(p);
}

void Rigidbody::MoveRotation(const Quaternion& q) {
    if (world_ && world_->BulletBodyOf(this))
        world_->MoveBody(this, transform().position(), q);
    else
        transform().SetRotation(q);
}

Vector3 Rigidbody::position() const {
    return transform().position();
}

Quaternion Rigidbody::rotation() const {
    return transform().rotation();
}

bool Rigidbody::IsSleeping() const {
    const btRigidBody* b = bulletBody();
    // Also false when there is no Bullet body, so false alone does not mean that the body is being
    // simulated.
    return b && !b->isActive();
}

void Rigidbody::WakeUp() {
    if (btRigidBody* b = bulletBody()) b->activate(true);
}

// Adding a listener twice keeps one entry. The pointers are not owned, so a listener must be
// removed before it is destroyed.
void Rigidbody::AddListener(Listener* l) {
    if (std::find(listeners_.begin(), listeners_.end(), l) == listeners_.end())
        listeners_.push_back(l);
}

void Rigidbody::RemoveListener(Listener* l) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), l), listeners_.end());
}

}  // namespace cd
