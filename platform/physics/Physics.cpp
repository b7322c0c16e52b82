/*
 * Forwards static calls to a physics world. Ray casts and gravity use the current one, while
 * Teleport uses the world of the object it moves.
 */
#include "platform/physics/Physics.h"

#include "platform/physics/PhysicsWorld.h"

namespace cd {

std::optional<RaycastHit> Physics::Raycast(const Vector3& origin, const Vector3& direction,
                                           float maxDistance, int layerMask, bool hitTriggers) {
    const PhysicsWorld* pw = PhysicsWorld::Current();
    if (!pw) return std::nullopt;
    return pw->Raycast(origin, direction, maxDistance, layerMask, hitTriggers);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                      float maxDistance, int layerMask, bool hitTriggers) {
    auto h = Raycast(origin, direction, maxDistance, layerMask, hitTriggers);
    if (!h) return false;
    // Written only on a hit, so a miss leaves the caller's value untouched.
    hit = *h;
    return true;
}

bool Physics::Teleport(GameObject* object, const Vector3& position, const Quaternion& rotation) {
    if (!object) return false;
    if (PhysicsWorld* pw = PhysicsWorld::Of(object->world()))
        return pw->Teleport(object, position, rotation);
    // With no physics world there are no bodies to move, so setting the pose is enough and counts
    // as success.
    object->transform().SetPositionAndRotation(position, rotation);
    return true;
}

Vector3 Physics::gravity() {
    const PhysicsWorld* pw = PhysicsWorld::Current();
    return pw ? pw->gravity() : Vector3(0, -9.81f, 0);
}

void Physics::SetGravity(const Vector3& g) {
    // Without a current world the value is dropped, and gravity() goes on returning its default.
    if (PhysicsWorld* pw = PhysicsWorld::Current()) pw->SetGravity(g);
}

}  // namespace cd
