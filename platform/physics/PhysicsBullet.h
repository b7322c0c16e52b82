#pragma once
// PhysicsBullet: what the physics files share inside the engine layer, and
// no game code sees. The conversions between the engine's vectors and
// Bullet's; the proxy (one collision object in Bullet standing for a
// standalone collider or a Rigidbody with its member colliders); the Bullet
// world of one PhysicsWorld; and the state of a pair between two steps.
//
// PhysicsWorld's work lives in one file a job:
//   PhysicsWorld.cpp    life of the world and the order of one step
//   PhysicsSync.cpp     keeping Bullet in step with the scene: registration,
//                       proxies and their Bullet bodies, poses in and out
//   PhysicsPairs.cpp    the near phase's trigger overlaps, pairs from one
//                       step to the next, and their callbacks
//   ConvexGap.cpp       how far apart two convex parts are, for those overlaps
//   PhysicsQueries.cpp  rays, sweeps and the character's penetration push
//   PhysicsStatic.cpp   the static solids near a place, for walkers
//   SightLine.cpp       a ray cast again only when what lies on it changed
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ConvexGap.h"
#include "platform/physics/PhysicsWorld.h"

namespace cd {

class Rigidbody;

// ---- Conversions -------------------------------------------------------------

inline btVector3 ToBt(const Vector3& v) {
    return {v.x, v.y, v.z};
}
inline Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quaternion FromBt(const btQuaternion& q) {
    return Quaternion(q.w(), q.x(), q.y(), q.z());
}

// ---- Proxies -------------------------------------------------------------------

enum class ProxyKind : std::uint8_t { Static, Trigger, Dynamic, Kinematic, Character };

// A member collider of a body proxy, with what was last applied of it.
struct ProxyMember {
    Collider* collider = nullptr;
    unsigned version = 0;
    ColliderShape shape;
    Vector3 center{0, 0, 0};
    Vector3 scale{1, 1, 1};
};

// The world matrix and rotation of a transform as the poses pushed into
// Bullet work them out, with whether its own local matrix and rotation come
// back bit for bit from a product with the identity. Good while `base` keeps
// `version` and Transform::changes() stays at `changes`. (A transform made at
// a freed one's address matches only while no transform has been placed
// since: it is an unplaced root at version 0, and so was the freed one if
// that is the version kept.)
struct PoseChain {
    const Transform* base = nullptr;
    unsigned version = 0;
    unsigned long long changes = 0;
    Matrix4 matrix{1.f};
    Quaternion rotation{1, 0, 0, 0};
    bool localKeeps = false, localRotationKeeps = false, rotationKnown = false;
};

// One collision object in Bullet: a standalone collider, or a Rigidbody with
// the compound of its member colliders. Components point back here while
// registered and always unregister before they go, so the raw pointers hold.
struct PhysicsProxy {
    std::uint32_t id = 0;
    ProxyKind kind = ProxyKind::Static;
    Collider* collider = nullptr;  // standalone
    Rigidbody* body = nullptr;     // body proxy
    Rigidbody* carrier = nullptr;  // standalone trigger carried by a body
    GameObject* object = nullptr;  // whose transform places it
    std::vector<ProxyMember> members;
    std::unique_ptr<btCollisionShape> shape;
    std::vector<std::unique_ptr<btCollisionShape>> childShapes;
    std::unique_ptr<btDefaultMotionState> motion;
    std::unique_ptr<btRigidBody> rb;
    int group = 0;
    unsigned version = 0;
    // Applied settings, compared each step.
    ColliderShape shapeDesc;
    Vector3 center{0, 0, 0};
    Vector3 scale{1, 1, 1};
    bool trigger = false;
    float friction = 0, bounciness = 0;
    float mass = 0, drag = 0, angularDrag = 0;
    bool kinematic = false, freeze = false, gravity = true;
    Vector3 com{0, 0, 0};
    Vector3 preVelocity{0, 0, 0};
    // The pose and shape its broadphase bounds were last computed from
    // (see DynamicsWorld::updateAabbs); `boundsKnown` is false until then.
    // `boundsPlain`: none of the pose's compared values is a NaN, so a pose
    // of the same bits is the same pose.
    btTransform boundsPose;
    const btCollisionShape* boundsShape = nullptr;
    bool boundsKnown = false, boundsPlain = false;
    // The angular velocity Bullet last worked out for this kinematic body:
    // turning from basis `from` to `to` in `step` seconds is `angular`.
    struct Spin {
        bool known = false;
        btMatrix3x3 from, to;
        float step = 0;
        btVector3 angular;
    } spin;
    // Of the transform last placed; a trigger placed exactly on the body
    // that carries it reads the body's.
    PoseChain chain;
    // A standalone collider's settings as the sync last read them, bit for
    // bit, and whether they and `scale` are all numbers (no NaN): then they
    // equal what is applied, and while the collider's bits stay these and
    // its transform stays, the sync has nothing to apply.
    struct Settings {
        ColliderShape shape;
        Vector3 center;
        float friction, bounciness;
    } seen{};
    bool seenPlain = false;

    bool isBody() const { return body != nullptr; }
    bool isTrigger() const { return kind == ProxyKind::Trigger; }
    bool isKinematicLike() const {
        return kind == ProxyKind::Kinematic || kind == ProxyKind::Character;
    }
    Rigidbody* bodyOf() const { return body ? body : carrier; }
    // The collider that stands for this side of a contact with child `index`.
    Collider* ColliderFor(int index) const {
        if (collider) return collider;
        if (index >= 0 && static_cast<size_t>(index) < members.size())
            return members[static_cast<size_t>(index)].collider;
        return members.empty() ? nullptr : members.front().collider;
    }
};

// An overlap of a trigger with something, found in the near phase.
struct TriggerOverlap {
    PhysicsProxy* proxy[2];
    int child[2];
    float distance;  // negative when the volumes overlap
};

// The dispatcher, knowing where the near phase puts trigger overlaps.
struct OverlapDispatcher : btCollisionDispatcher {
    explicit OverlapDispatcher(btCollisionConfiguration* config) : btCollisionDispatcher(config) {}
    std::vector<TriggerOverlap> overlaps;  // of the latest step
    GjkGaps gjkGaps;                       // of part pairs the near phase left to GJK
};

// Bullet's broadphase, telling which of its leaves changed: moved, came or
// went. A query that keeps what met it (SightLine) reads the changes made
// since it last looked instead of walking the trees again: a leaf that did
// not change meets what it met. The changes are a ring; a reader that fell
// more than kChanges behind walks again. Nothing the broadphase does is
// changed.
struct LeafBroadphase : btDbvtBroadphase {
    struct Change {
        int uid = 0;          // the proxy's m_uniqueId
        btDbvtVolume volume;  // its leaf after the change; empty once it went
    };
    static constexpr std::uint64_t kChanges = 1024;

    // Changes so far, and change `n` of them (one of the last kChanges).
    std::uint64_t changeCount() const { return count_; }
    const Change& change(std::uint64_t n) const { return ring_[n % kChanges]; }
    // Records that the proxy's leaf is what it is now (ours for leaves the
    // world moves itself).
    void Changed(const btBroadphaseProxy* proxy);

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax,
                                   int shapeType, void* userPtr, int collisionFilterGroup,
                                   int collisionFilterMask, btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
    // Proxies that stood still for a whole round of stages move to the tree
    // of still leaves, with leaves as tight as their bounds.
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;
    void resetPool(btDispatcher* dispatcher) override;

  private:
    void Log(int uid, const btDbvtVolume& volume);
    std::vector<Change> ring_ = std::vector<Change>(kChanges);
    std::uint64_t count_ = 0;
};

// The Bullet world, with a cheaper refresh of the broadphase bounds at the
// start of each step. Bullet recomputes the bounds of every awake object;
// static geometry, zones and walkers (which never sleep, so zones see what
// rests in them) mostly stand where they stood when their bounds were last
// computed. For those the refresh only does what the broadphase does with
// unchanged bounds: it counts the update and moves the proxy to the current
// stage, in the same order, so the broadphase, its pairs and so every
// result are bit for bit those of Bullet's own refresh.
struct DynamicsWorld : btDiscreteDynamicsWorld {
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void updateAabbs() override;
    // Recomputes an object's bounds and remembers what they came from.
    void RefreshBounds(btCollisionObject* o);
    void FatBounds(btCollisionObject* o);
    static constexpr float kFatLeaf = 0.3f;  // metres
    bool fatLeaves = true;
    // Off: every object's bounds are recomputed, as Bullet does (for tests).
    bool settledBounds = true;

    // Bullet's save of each awake kinematic body's pose and velocities before
    // a step, with two of its costs left out where they can only give what
    // the body already holds: the pose read from a motion state with no
    // offset that holds the body's pose to the bit (all numbers, no negative
    // zero, so the products with the identity give it back), and the turn
    // from the last pose's basis to this one's when both bases and the step
    // are those of the body's last save (a walker keeps its rotation for
    // many steps). Velocities and poses are Bullet's to the bit.
    void saveKinematicState(btScalar timeStep) override;
    void SaveKinematic(btRigidBody& body, PhysicsProxy& p, btScalar timeStep);
    // Off: Bullet's own save for every body (for tests).
    bool keptKinematics = true;
};

struct PhysicsBullet {
    PhysicsBullet();
    // Bullet's default pools hold 4,096 contact manifolds and as many pair
    // algorithms, 4.4 MB whose every page is written when the world is made;
    // the city's levels use at most a few manifolds and about 110 broadphase
    // pairs. Past its pools Bullet takes from the heap, so smaller ones
    // change nothing but memory.
    static btDefaultCollisionConstructionInfo Pools() {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 256;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
        return info;
    }
    btDefaultCollisionConfiguration config{Pools()};
    OverlapDispatcher dispatcher{&config};
    LeafBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    DynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
};

inline PhysicsProxy* ProxyOf(const btCollisionObject* o) {
    return o ? static_cast<PhysicsProxy*>(o->getUserPointer()) : nullptr;
}

// ---- Pairs -------------------------------------------------------------------

struct PhysicsWorld::PairState {
    std::uint32_t id[2] = {0, 0};
    PhysicsProxy* proxy[2] = {nullptr, nullptr};
    Ref<Collider> collider[2];
    bool trigger = false;
    bool entered[2] = {false, false};
    long long lastSeen = 0;
    std::uint64_t serial = 0;
};

}  // namespace cd
