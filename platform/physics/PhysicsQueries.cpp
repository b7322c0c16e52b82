#include <BulletCollision/NarrowPhaseCollision/btConvexCast.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include <algorithm>
#include <cstring>

#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsBullet.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

// Queries: rays and sweeps through the Bullet world, and the push that takes
// a character out of what it overlaps.

namespace cd {

namespace {

// Longest ray a query casts when asked for an unbounded one.
constexpr float kLongestRay = 1e5f;

// True for `root` itself as well as for what hangs below it; false when either pointer is null.
bool Under(const GameObject* g, const GameObject* root) {
    return root && g && (g == root || g->transform().IsChildOf(&root->transform()));
}

// The range test comes first because shifting an int by a negative count or by 32 and more is
// undefined. Layer 3 passes when the mask has bit 8 set.
bool LayerIn(const GameObject* g, int mask) {
    return g && g->layer >= 0 && g->layer < 32 && (mask & (1 << g->layer)) != 0;
}

struct RayFilter : btCollisionWorld::RayResultCallback {
    // Game rays use GJK casts, which hit to within a fraction of a
    // millimetre; the wheels' and agents' own rays keep Bullet's quicker
    // sub-simplex cast, a few millimetres off on long rays.
    void Precise() { m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest; }
    // -1 has all bits set, so callers that leave the mask alone accept layers 0 to 31.
    int mask = -1;
    bool triggers = true;
    bool staticOnly = false;
    bool solidOnly = false;
    const Rigidbody* ignore = nullptr;
    const GameObject* ignoreRoot = nullptr;
    btVector3 from, to;
    Collider* collider = nullptr;
    btVector3 normal{0, 1, 0};

    bool needsCollision(btBroadphaseProxy* bp) const override {
        const PhysicsProxy* p = ProxyOf(static_cast<const btCollisionObject*>(bp->m_clientObject));
        // Group 0 marks a body without member colliders. Its shape is only a placeholder, so a ray
        // must not hit it.
        if (!p || p->group == 0) return false;
        if (p->isTrigger() && (!triggers || solidOnly)) return false;
        if (staticOnly && p->kind != ProxyKind::Static) return false;
        if (ignore && p->body == ignore) return false;
        if (ignoreRoot && Under(p->object, ignoreRoot)) return false;
        // A standalone proxy has one collider and can be refused by layer here. A body's members
        // may lie on different layers, so they are judged one by one in addSingleResult.
        if (p->collider && !LayerIn(p->collider->gameObject(), mask)) return false;
        return true;
    }
    // Returning the old fraction for a refused hit leaves the ray at its length, so what lies
    // behind still counts: a member at 0.3 on a masked layer leaves the limit at 1, and a hit at
    // 0.6 is then taken.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        const PhysicsProxy* p = ProxyOf(r.m_collisionObject);
        // For a compound shape Bullet passes the child's index in m_triangleIndex; -1 stands for a
        // shape without children.
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = p->ColliderFor(child);
        if (!c || !LayerIn(c->gameObject(), mask)) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        collider = c;
        normal = normalInWorld
                     ? r.m_hitNormalLocal
                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
};

struct SweepFilter : btCollisionWorld::ClosestConvexResultCallback {
    SweepFilter(const btVector3& a, const btVector3& b) : ClosestConvexResultCallback(a, b) {}
    const Collider* self = nullptr;
    const GameObject* ignoreRoot = nullptr;
    bool staticOnly = false;
    bool skipLeaving = false;
    Collider* collider = nullptr;

    // Triggers never stop a sweep. `self` is matched against the proxy's own collider, which keeps
    // a moving character from hitting itself.
    bool needsCollision(btBroadphaseProxy* bp) const override {
        const PhysicsProxy* p = ProxyOf(static_cast<const btCollisionObject*>(bp->m_clientObject));
        if (!p || p->group == 0 || p->isTrigger()) return false;
        if (self && p->collider == self) return false;
        if (staticOnly && p->kind != ProxyKind::Static) return false;
        if (ignoreRoot && Under(p->object, ignoreRoot)) return false;
        return true;
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                    : r.m_hitCollisionObject->getWorldTransform().getBasis() *
                                          r.m_hitNormalLocal;
        const btVector3 motion = m_convexToWorld - m_convexFromWorld;
        // Surfaces the shape slides along or moves away from are passed over, or a capsule resting
        // on the floor could not move. With motion (1,0,0) and floor normal (0,1,0) the product is
        // 0 and the hit is skipped; with motion (1,-1,0) it is -1 and the hit counts.
        if (skipLeaving && n.dot(motion) >= -1e-5f * motion.length()) return m_closestHitFraction;
        const PhysicsProxy* p = ProxyOf(r.m_hitCollisionObject);
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        collider = p->ColliderFor(child);
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorld);
    }
};

// Sweeps `shape` from `from` to `to` through `world`; the filter decides what
// may be hit. The closest hit as a SweepHit, or nothing.
std::optional<PhysicsWorld::SweepHit> Sweep(btCollisionWorld& world, const btConvexShape& shape,
                                            const Vector3& from, const Vector3& to,
                                            SweepFilter& cb) {
    // Both ends have the identity rotation, so the shape keeps its own axes while it moves; a
    // capsule stays upright along Y.
    const btTransform a(btQuaternion::getIdentity(), ToBt(from));
    const btTransform b(btQuaternion::getIdentity(), ToBt(to));
    world.convexSweepTest(&shape, a, b, cb);
    if (!cb.hasHit()) return std::nullopt;
    PhysicsWorld::SweepHit h;
    h.fraction = cb.m_closestHitFraction;
    h.point = FromBt(cb.m_hitPointWorld);
    h.normal = FromBt(cb.m_hitNormalWorld.normalized());
    h.collider = cb.collider;
    return h;
}

// Bullet's ray test of one convex shape, as btCollisionWorld::rayTestSingle
// does it with its default sub-simplex cast: a point cast from `from` to `to`
// against the shape standing at `pose`, the same operations in the same
// order, so fraction and normal are Bullet's to the bit. Two things are
// cheaper. The point's support is the origin, so its shape is never asked.
// And the cast often reaches a state no further step changes (no advance,
// no new vertex, nothing left for the simplex to update) and would then
// repeat it until its iteration limit; it stops there instead, with what
// the remaining steps would have left. True with `fraction` and the unit
// world normal when the ray enters the shape.
bool PointCast(const btConvexShape& shape, const btTransform& pose, const btVector3& from,
               const btVector3& to, btScalar& fraction, btVector3& normal) {
    const bool box = shape.getShapeType() == BOX_SHAPE_PROXYTYPE;
    const auto support = [&](const btVector3& dir) {
        return box ? static_cast<const btBoxShape&>(shape).btBoxShape::localGetSupportingVertex(dir)
                   : shape.localGetSupportingVertex(dir);
    };
    btTransform fromA, toA;
    fromA.setIdentity();
    fromA.setOrigin(from);
    toA.setIdentity();
    toA.setOrigin(to);
    const btTransform& fromB = pose;
    const btTransform& toB = pose;
    const btVector3 zero(0, 0, 0);

    const btConvexCast::CastResult defaults;
    btVoronoiSimplexSolver simplex;
    simplex.reset();
    const btVector3 linVelA = toA.getOrigin() - fromA.getOrigin();
    const btVector3 linVelB = toB.getOrigin() - fromB.getOrigin();
    btScalar lambda = 0;
    btTransform interpA = fromA, interpB = fromB;
    const btVector3 r = linVelA - linVelB;
    btVector3 supA = interpA(zero);
    btVector3 supB = fromB(support(r * fromB.getBasis()));
    btVector3 v = supA - supB;
    int maxIter = defaults.m_subSimplexCastMaxIterations;
    btVector3 n(0, 0, 0);
    btScalar dist2 = v.length2();
    const btScalar epsilon = defaults.m_subSimplexCastEpsilon;
    const auto same = [](const btVector3& a, const btVector3& b) {
        return std::memcmp(&a, &b, 3 * sizeof(btScalar)) == 0;
    };
    while (dist2 > epsilon && maxIter--) {
        const btScalar lambda0 = lambda;
        const btVector3 v0 = v, n0 = n, originA0 = interpA.getOrigin(),
                        originB0 = interpB.getOrigin();
        supA = interpA(zero);
        supB = interpB(support(v * interpB.getBasis()));
        btVector3 w = supA - supB;
        const btScalar VdotW = v.dot(w);
        if (lambda > btScalar(1.0)) return false;
        if (VdotW > btScalar(0.)) {
            const btScalar VdotR = v.dot(r);
            if (VdotR >= -(SIMD_EPSILON * SIMD_EPSILON)) return false;
            lambda = lambda - VdotW / VdotR;
            interpA.getOrigin().setInterpolate3(fromA.getOrigin(), toA.getOrigin(), lambda);
            interpB.getOrigin().setInterpolate3(fromB.getOrigin(), toB.getOrigin(), lambda);
            w = supA - supB;
            n = v;
        }
        const bool added = !simplex.inSimplex(w);
        if (added) simplex.addVertex(w, supA, supB);
        const bool pending = simplex.m_needsUpdate;
        if (simplex.closest(v))
            dist2 = v.length2();
        else
            dist2 = btScalar(0.);
        // Nothing this step read has changed: every further step is this one.
        if (!added && !pending && dist2 > epsilon &&
            std::memcmp(&lambda, &lambda0, sizeof lambda) == 0 && same(v, v0) && same(n, n0) &&
            same(interpA.getOrigin(), originA0) && same(interpB.getOrigin(), originB0))
            break;
    }
    btVector3 castNormal = n.length2() >= (SIMD_EPSILON * SIMD_EPSILON) ? n.normalized() : zero;
    if (castNormal.dot(r) >= -defaults.m_allowedPenetration) return false;
    // rayTestSingleInternal: hits need a normal, which it turns by the ray's
    // (identity) basis and normalizes again.
    if (!(castNormal.length2() > btScalar(0.0001))) return false;
    normal = fromA.getBasis() * castNormal;
    normal.normalize();
    fraction = lambda;
    return true;
}

// The broadphase walk of btCollisionWorld::rayTest (the same candidates in
// the same order), with convex shapes tested by PointCast; compounds and
// anything else go to Bullet's own test.
struct SolidRay : btBroadphaseRayCallback {
    SolidRay(const btVector3& from, const btVector3& to, RayFilter& cb)
        : from(from), to(to), cb(cb) {
        fromT.setIdentity();
        fromT.setOrigin(from);
        toT.setIdentity();
        toT.setOrigin(to);
        btVector3 dir = to - from;
        dir.normalize();
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] =
                dir[i] == btScalar(0.0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.0;
        }
        m_lambda_max = dir.dot(to - from);
    }
    bool process(const btBroadphaseProxy* proxy) override {
        if (cb.m_closestHitFraction == btScalar(0.f)) return false;
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!cb.needsCollision(o->getBroadphaseHandle())) return true;
        const btCollisionShape* shape = o->getCollisionShape();
        if (!shape->isConvex()) {
            btCollisionWorld::rayTestSingle(fromT, toT, o, shape, o->getWorldTransform(), cb);
            return true;
        }
        btScalar fraction;
        btVector3 normal;
        if (PointCast(*static_cast<const btConvexShape*>(shape), o->getWorldTransform(), from, to,
                      fraction, normal) &&
            fraction < cb.m_closestHitFraction) {
            btCollisionWorld::LocalRayResult r(o, nullptr, normal, fraction);
            cb.addSingleResult(r, true);
        }
        return true;
    }
    btVector3 from, to;
    btTransform fromT, toT;
    RayFilter& cb;
};

// Casts a ray from `from` to `to` through `world`; the filter decides what
// may be hit. The closest hit as a SweepHit, or nothing.
std::optional<PhysicsWorld::SweepHit> CastRay(btCollisionWorld& world, const Vector3& from,
                                              const Vector3& to, RayFilter& cb) {
    cb.from = ToBt(from);
    cb.to = ToBt(to);
    SolidRay ray(cb.from, cb.to, cb);
    world.getBroadphase()->rayTest(cb.from, cb.to, ray);
    if (!cb.hasHit() || !cb.collider) return std::nullopt;
    PhysicsWorld::SweepHit h;
    h.fraction = cb.m_closestHitFraction;
    h.point = from + (to - from) * h.fraction;
    h.normal = glm::normalize(FromBt(cb.normal));
    h.collider = cb.collider;
    return h;
}

}  // namespace

// `direction` need not be a unit vector, since it is normalised here and the reported distance is
// in world units.
std::optional<RaycastHit> PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction,
                                                float maxDistance, int layerMask,
                                                bool hitTriggers) const {
    const float len = glm::length(direction);
    // Written as negated comparisons so that NaN is refused along with a zero direction or
    // distance.
    if (!(len > 1e-9f) || !(maxDistance > 0)) return std::nullopt;
    // Queries see what game code moved since the last step.
    const_cast<PhysicsWorld*>(this)->SyncPoses();
    // An infinite distance would give an infinite end point, so it is cut first. The fraction is
    // then scaled by this same length: 0.0005 of 1e5 is a distance of 50.
    const float dist = std::min(maxDistance, kLongestRay);
    const Vector3 dir = direction / len;
    RayFilter cb;
    cb.Precise();
    cb.mask = layerMask;
    cb.triggers = hitTriggers;
    cb.from = ToBt(origin);
    cb.to = ToBt(origin + dir * dist);
    bt_->world.rayTest(cb.from, cb.to, cb);
    if (!cb.hasHit() || !cb.collider) return std::nullopt;
    RaycastHit hit;
    hit.collider = cb.collider;
    hit.gameObject = cb.collider->gameObject();
    hit.rigidbody = ProxyOf(cb.m_collisionObject)->bodyOf();
    hit.distance = cb.m_closestHitFraction * dist;
    hit.point = origin + dir * hit.distance;
    hit.normal = glm::normalize(FromBt(cb.normal));
    return hit;
}

// `from` and `to` are positions of the capsule's centre. A move shorter than 1e-7 has no useful
// direction and reports no hit.
std::optional<PhysicsWorld::SweepHit> PhysicsWorld::SweepCapsule(float radius, float height,
                                                                 const Vector3& from,
                                                                 const Vector3& to,
                                                                 const Collider* self) const {
    if (glm::length(to - from) < 1e-7f) return std::nullopt;
    // Bullet's capsule height leaves out the two round ends: radius 0.3 and height 1.8 give a
    // straight part of 1.2. A height below twice the radius gives a sphere.
    btCapsuleShape shape(radius, std::max(height - 2 * radius, 0.f));
    SweepFilter cb(ToBt(from), ToBt(to));
    cb.self = self;
    cb.skipLeaving = true;
    return Sweep(bt_->world, shape, from, to, cb);
}

// Only static geometry outside the `ignore` subtree can stop the sphere; moving bodies, characters
// and triggers do not.
std::optional<PhysicsWorld::SweepHit> PhysicsWorld::SweepSphereStatic(
    float radius, const Vector3& from, const Vector3& to, const GameObject* ignore) const {
    if (glm::length(to - from) < 1e-7f) return std::nullopt;
    btSphereShape shape(radius);
    SweepFilter cb(ToBt(from), ToBt(to));
    cb.staticOnly = true;
    cb.ignoreRoot = ignore;
    cb.skipLeaving = true;
    return Sweep(bt_->world, shape, from, to, cb);
}

// Unlike Raycast this does not call SyncPoses, so a transform changed since the last push is still
// met at its old place.
std::optional<PhysicsWorld::SweepHit> PhysicsWorld::RayStatic(const Vector3& from,
                                                              const Vector3& to,
                                                              const GameObject* ignore) const {
    RayFilter cb;
    cb.staticOnly = true;
    cb.ignoreRoot = ignore;
    cb.solidOnly = true;
    return CastRay(bt_->world, from, to, cb);
}

// Hits static, dynamic, kinematic and character volumes alike; only triggers and the body `ignore`
// are left out.
std::optional<PhysicsWorld::SweepHit> PhysicsWorld::RaySolid(const Vector3& from, const Vector3& to,
                                                             const Rigidbody* ignore) const {
    RayFilter cb;
    cb.solidOnly = true;
    cb.ignore = ignore;
    return CastRay(bt_->world, from, to, cb);
}

// Returns the sum of the pushes from the contact points, or zero for a character that is not
// registered here. It moves nothing itself; applying the result is up to the caller.
Vector3 PhysicsWorld::PenetrationPush(const CharacterController* c) const {
    if (!c || c->world_ != this || !c->proxy_) return {0, 0, 0};
    struct Push : btCollisionWorld::ContactResultCallback {
        const btCollisionObject* self = nullptr;
        btVector3 push{0, 0, 0};
        bool needsCollision(btBroadphaseProxy* bp) const override {
            const PhysicsProxy* p =
                ProxyOf(static_cast<const btCollisionObject*>(bp->m_clientObject));
            return p && p->group != 0 && !p->isTrigger() && bp->m_clientObject != self;
        }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                                 const btCollisionObjectWrapper*, int, int) override {
            const float d = cp.getDistance();
            // Distance is negative when shapes overlap. Contacts that only touch, or overlap by no
            // more than 0.0001, add nothing; a distance of -0.02 adds 0.02 along the normal.
            if (d >= -1e-4f) return 0;
            // The normal points from b towards a.
            const btVector3 n =
                a->getCollisionObject() == self ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
            push += n * -d;
            return 0;
        }
    } cb;
    PhysicsProxy* p = c->proxy_;
    // The character's transform may have changed since the last step, and contactTest works from
    // the pose in Bullet.
    const_cast<PhysicsWorld*>(this)->PushPose(p, true);
    cb.self = p->rb.get();
    bt_->world.contactTest(p->rb.get(), cb);
    return FromBt(cb.push);
}

}  // namespace cd
