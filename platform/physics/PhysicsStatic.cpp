#include "platform/physics/PhysicsBullet.h"
#include "platform/physics/PhysicsWorld.h"

// The static solid geometry that walkers keep near them: what RayStatic and
// SweepSphereStatic would test, read from the Bullet objects themselves so it
// is what the queries would meet.

namespace cd {

void PhysicsWorld::StaticSolidsIn(const Vector3& min, const Vector3& max,
                                  std::vector<StaticSolid>& out) const {
    for (const auto& up : proxies_) {
        const PhysicsProxy* p = up.get();
        if (p->kind != ProxyKind::Static || p->group == 0 || !p->collider) continue;
        const btRigidBody* rb = p->rb.get();
        if (!rb || !rb->isInWorld()) continue;
        const btCollisionShape* shape = rb->getCollisionShape();
        btVector3 a, b;
        shape->getAabb(rb->getWorldTransform(), a, b);
        const Vector3 lo = FromBt(a), hi = FromBt(b);
        if (hi.x < min.x || lo.x > max.x || hi.y < min.y || lo.y > max.y || hi.z < min.z ||
            lo.z > max.z)
            continue;
        StaticSolid s;
        s.object = rb;
        s.owner = p->collider->gameObject();
        s.min = lo;
        s.max = hi;
        s.box = shape->getShapeType() == BOX_SHAPE_PROXYTYPE;
        out.push_back(s);
    }
}

}  // namespace cd
