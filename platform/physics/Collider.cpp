/*
 * Ties a collider to its physics world: enabling registers it, disabling or destroying it
 * unregisters it, and a null world_ makes the queries below take their fallback.
 */
#include "platform/physics/Collider.h"

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace cd {

Collider::~Collider() {
    // Freed without OnDisable (world teardown): leave quietly.
    if (world_) world_->Unregister(this, false);
}

void Collider::OnEnable() {
    if (auto* pw = PhysicsWorld::Of(gameObject()->world())) pw->Register(this);
}

void Collider::OnDisable() {
    if (world_) world_->Unregister(this, true);
}

Rigidbody* Collider::attachedRigidbody() const {
    if (!world_) return nullptr;
    // Starts at the collider's own object, so the nearest registered body wins over one higher up.
    for (const GameObject* g = gameObject(); g; g = g->parent())
        for (auto* b : g->GetComponents<Rigidbody>())
            if (b->inWorld()) return b;
    return nullptr;
}

Vector3 Collider::WorldCenter() const {
    return transform().TransformPoint(center);
}

void Collider::GetBounds(Vector3& min, Vector3& max) const {
    if (!world_ || !world_->ColliderBounds(this, min, max)) min = max = WorldCenter();
}

}  // namespace cd
