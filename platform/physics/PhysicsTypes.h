#pragma once
namespace cd {
// Registers the physics components (colliders, Rigidbody, CharacterController,
// NavMeshAgent, PhysicsProbe) with the reflection registry. Idempotent.
void RegisterPhysicsTypes();
}  // namespace cd
