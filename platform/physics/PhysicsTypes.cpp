/*
 * Describes the physics components to the reflection registry, so that their members can be
 * reached by name. RegisterPhysicsTypes opens a builder per component type and chains its fields,
 * properties and methods onto it. The box, sphere and capsule builders then pass through
 * ColliderFields, which adds the members they share from Collider. No simulation happens here: a
 * plain field exposes the member itself, and PhysicsWorld picks up changes such as a flipped
 * isTrigger in its next FixedStep.
 */
#include "platform/physics/PhysicsTypes.h"

#include "platform/engine/Reflection.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/NavMeshAgent.h"
#include "platform/physics/PhysicsProbe.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace cd {

namespace {
// T is deduced from the builder passed in, so one template serves collider types that inherit
// these members from Collider. The builder comes by value and nothing is returned, so a type's own
// fields are chained on before the call.
template <class T>
void ColliderFields(TypeBuilder<T> b) {
    b.Field("isTrigger", &Collider::isTrigger)
        .Field("center", &Collider::center)
        .Field("friction", &Collider::friction)
        .Field("bounciness", &Collider::bounciness);
}
}  // namespace

// The quoted names are independent of the C++ identifiers: renaming a member in code leaves its
// registered name as it was, while changing the string changes what lookups by name must use.
void RegisterPhysicsTypes() {
    auto& r = TypeRegistry::Get();
    ColliderFields(r.Component<BoxCollider>("BoxCollider").Field("size", &BoxCollider::size));
    ColliderFields(
        r.Component<SphereCollider>("SphereCollider").Field("radius", &SphereCollider::radius));
    ColliderFields(r.Component<CapsuleCollider>("CapsuleCollider")
                       .Field("radius", &CapsuleCollider::radius)
                       .Field("height", &CapsuleCollider::height)
                       .Field("direction", &CapsuleCollider::direction));
    // velocity is a property because reads and writes have to go through velocity() and
    // SetVelocity() instead of a data member.
    r.Component<Rigidbody>("Rigidbody")
        .Field("mass", &Rigidbody::mass)
        .Field("drag", &Rigidbody::drag)
        .Field("angularDrag", &Rigidbody::angularDrag)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("freezeRotation", &Rigidbody::freezeRotation)
        .Field("centerOfMass", &Rigidbody::centerOfMass)
        .Property<Vector3>(
            "velocity", [](Rigidbody& b) { return b.velocity(); },
            [](Rigidbody& b, const Vector3& v) { b.SetVelocity(v); })
        .Method("WakeUp", &Rigidbody::WakeUp);
    // Doesn't go through ColliderFields: of the shared collider members only center is exposed.
    // FixedStep likewise leaves characters out of its check for a flipped isTrigger.
    r.Component<CharacterController>("CharacterController")
        .Field("center", &Collider::center)
        .Field("radius", &CharacterController::radius)
        .Field("height", &CharacterController::height)
        .Field("slopeLimit", &CharacterController::slopeLimit)
        .Field("stepOffset", &CharacterController::stepOffset)
        .Field("skinWidth", &CharacterController::skinWidth)
        .Field("minMoveDistance", &CharacterController::minMoveDistance)
        .Method("isGrounded", &CharacterController::isGrounded);
    // Writing destination calls SetDestination, whereas isStopped and the tuning values are set
    // directly on the agent. remainingDistance is registered as a method, so it is called, not
    // read as a field.
    r.Component<NavMeshAgent>("NavMeshAgent")
        .Field("speed", &NavMeshAgent::speed)
        .Field("angularSpeed", &NavMeshAgent::angularSpeed)
        .Field("acceleration", &NavMeshAgent::acceleration)
        .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
        .Field("autoBraking", &NavMeshAgent::autoBraking)
        .Field("radius", &NavMeshAgent::radius)
        .Field("height", &NavMeshAgent::height)
        .Field("baseOffset", &NavMeshAgent::baseOffset)
        .Field("updatePosition", &NavMeshAgent::updatePosition)
        .Field("updateRotation", &NavMeshAgent::updateRotation)
        .Field("isStopped", &NavMeshAgent::isStopped)
        .Property<Vector3>(
            "destination", [](NavMeshAgent& a) { return a.destination(); },
            [](NavMeshAgent& a, const Vector3& v) { a.SetDestination(v); })
        .Method("ResetPath", &NavMeshAgent::ResetPath)
        .Method("remainingDistance", &NavMeshAgent::remainingDistance);
    r.Component<PhysicsProbe>("PhysicsProbe")
        .Field("enterCount", &PhysicsProbe::enterCount)
        .Field("stayCount", &PhysicsProbe::stayCount)
        .Field("exitCount", &PhysicsProbe::exitCount)
        .Field("collisionCount", &PhysicsProbe::collisionCount)
        .Field("sequence", &PhysicsProbe::sequence)
        .Field("lastOther", &PhysicsProbe::lastOther)
        .Field("lastTag", &PhysicsProbe::lastTag)
        .Method("Clear", &PhysicsProbe::Clear);
}

}  // namespace cd
