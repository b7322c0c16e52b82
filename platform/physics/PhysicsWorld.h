#pragma once
// PhysicsWorld: the Bullet world of one World. Make one right after the World
// and destroy it before the World (declare it after the World):
//
//   World world;
//   PhysicsWorld physics(world);   // hooks itself into world's frame loop
//
// Colliders, bodies and agents that are active join it by themselves (also
// those that were already awake when it was made). Colliders of a destroyed
// PhysicsWorld simply leave physics; nothing dangles.
//
// One physics step (FixedStep, run by the World after every FixedUpdate):
//   1. agents walk (NavMeshAgent)
//   2. poses and settings changed by game code are pushed into Bullet; a
//      moved dynamic body is teleported with its velocities cleared
//   3. Bullet steps once by the fixed step (vehicles update inside it)
//   4. dynamic bodies' poses are written back to their transforms
//   5. the overlapping pairs are compared with the previous step: trigger
//      pairs (settled in Bullet's near phase by one GJK overlap test, with no
//      contact manifold) give Exit (pair gone), Enter (new pair) and Stay
//      (pair kept, not on its first step), in this order; solid pairs, read
//      from Bullet's contact manifolds, give OnCollisionEnter when new. A pair
//      starts at contact and lasts while the volumes stay within 0.02 units
//   6. the callbacks run on both sides: the components of the collider's
//      object, and of its body's object when that is another one
// Callbacks may activate, deactivate or destroy anything, including the pair's
// own objects: each call first checks that its pair, both colliders and the
// receiving component are still there and active.
//
// A collider or body that leaves the world (deactivated, disabled,
// destroyed) ends its trigger pairs at once with an Exit to the side that is
// still active.
//
// Pairs: a trigger pairs with dynamic and kinematic bodies, characters and
// triggers carried by a body; static geometry pairs only with dynamic bodies
// and body-borne triggers. A body with several colliders is one side of a
// pair (it enters a zone once).
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/engine/World.h"
#include "platform/physics/RaycastHit.h"

class btCollisionObject;
class btDiscreteDynamicsWorld;
class btRigidBody;

namespace cd {

class Collider;
class Rigidbody;
class NavMeshAgent;
class CharacterController;
struct PhysicsProxy;
struct PhysicsBullet;

class PhysicsWorld : public EngineSystem {
  public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The physics world of `world` (null when it has none).
    static PhysicsWorld* Of(const World* world);
    // The physics world of World::Current().
    static PhysicsWorld* Current();

    World& world() const { return world_; }
    // Leaves the World's frame loop for good. For an owner that must free
    // the World first: the components then leave physics as they are freed,
    // and this physics world no longer touches the World.
    void Detach();

    void FixedStep(float dt) override;
    void SceneUnloaded() override;

    std::optional<RaycastHit> Raycast(const Vector3& origin, const Vector3& direction,
                                      float maxDistance, int layerMask, bool hitTriggers) const;
    // See Physics::Teleport.
    bool Teleport(GameObject* object, const Vector3& position, const Quaternion& rotation);

    Vector3 gravity() const;
    void SetGravity(const Vector3& g);

    // Counters, for tests and benchmarks.
    int objectCount() const { return static_cast<int>(proxies_.size()); }
    int triggerPairCount() const;
    int contactPairCount() const;
    long long stepCount() const { return steps_; }

    // ---- For the physics components and vehicles ---------------------------

    btDiscreteDynamicsWorld* bulletWorld() const;

    void Register(Collider* c);
    void Unregister(Collider* c, bool deliver = true);
    void Register(Rigidbody* b);
    void Unregister(Rigidbody* b, bool deliver = true);
    void Register(NavMeshAgent* a);
    void Unregister(NavMeshAgent* a);

    // World bounds of a registered collider's volume; false when not registered.
    bool ColliderBounds(const Collider* c, Vector3& min, Vector3& max) const;
    // The Bullet body of a registered Rigidbody (null otherwise).
    btRigidBody* BulletBodyOf(const Rigidbody* b) const;

    // Pushes a collider's or body's current transform into Bullet at once.
    void SyncNow(Collider* c);
    void SyncNow(Rigidbody* b);
    // Sets a dynamic body's pose without clearing its velocities; the
    // transform follows.
    void MoveBody(Rigidbody* b, const Vector3& position, const Quaternion& rotation);

    struct SweepHit {
        float fraction = 1;  // of the way from `from` to `to`
        Vector3 point{0, 0, 0};
        Vector3 normal{0, 1, 0};
        Collider* collider = nullptr;
    };
    // Sweeps an upright capsule (centre positions) against solid geometry:
    // static colliders, bodies and other characters, never triggers or
    // `self`. Hits of surfaces the motion leaves (normal along the motion)
    // are skipped so a capsule resting on a floor can slide over it.
    std::optional<SweepHit> SweepCapsule(float radius, float height, const Vector3& from,
                                         const Vector3& to, const Collider* self) const;
    // Sweeps a sphere against static solid geometry only, skipping colliders
    // on `ignore` and its descendants.
    std::optional<SweepHit> SweepSphereStatic(float radius, const Vector3& from, const Vector3& to,
                                              const GameObject* ignore = nullptr) const;
    // First static solid collider on the segment from `from` to `to`, skipping
    // colliders on `ignore` and its descendants.
    std::optional<SweepHit> RayStatic(const Vector3& from, const Vector3& to,
                                      const GameObject* ignore = nullptr) const;
    // First solid collider (static, body or character) on the segment, skipping
    // the colliders of `ignore`. Used by vehicle wheels.
    std::optional<SweepHit> RaySolid(const Vector3& from, const Vector3& to,
                                     const Rigidbody* ignore) const;
    // Sum of the pushes that take a character out of the solids it overlaps.
    Vector3 PenetrationPush(const CharacterController* c) const;

    // Static solid geometry as Bullet holds it (what RayStatic and
    // SweepSphereStatic can meet), for walkers that keep what stands near
    // them between steps instead of asking Bullet every step.
    struct StaticSolid {
        const btCollisionObject* object = nullptr;  // valid while staticRevision() holds
        const GameObject* owner = nullptr;          // the collider's object
        Vector3 min{0, 0, 0}, max{0, 0, 0};         // bounds of the volume itself
        bool box = false;                           // else a sphere or a capsule
    };
    // Appends the static solids whose bounds meet the box [min, max].
    void StaticSolidsIn(const Vector3& min, const Vector3& max,
                        std::vector<StaticSolid>& out) const;
    // Changes whenever static solid geometry joins or leaves Bullet, moves or
    // changes shape; what StaticSolidsIn gave holds until then. No two
    // physics worlds of a process ever share a value.
    std::uint64_t staticRevision() const { return staticRevision_; }

  private:
    friend class SightLine;  // brings poses in before it looks along its line
    struct PairState;
    struct Contact;
    struct Event;

    PhysicsProxy* AddStandalone(Collider* c);
    void AddBodyProxy(Rigidbody* b);
    void RemoveProxy(PhysicsProxy* p, bool deliver);
    void RebuildBody(PhysicsProxy* p);
    void AttachMembers(PhysicsProxy* p);
    void ReAddToBullet(PhysicsProxy* p);
    void UpdateFilter(PhysicsProxy* p);
    Rigidbody* RegisteredBodyOf(const Collider* c) const;
    void SyncIn(PhysicsProxy* p);
    void PushPose(PhysicsProxy* p, bool teleport);
    void WriteBack(PhysicsProxy* p);
    void GatherPairs();
    void Deliver(std::vector<Event>& events);
    void DeliverOne(const Event& e);
    void EndPairsOf(PhysicsProxy* p, bool deliver);
    void ForgetAll();
    void SyncPoses();
    void UpdateCarriers(GameObject* root);
    void ResetBullet();
    void StaticChanged();

    World& world_;
    std::unique_ptr<PhysicsBullet> bt_;
    std::vector<std::unique_ptr<PhysicsProxy>> proxies_;
    std::vector<NavMeshAgent*> agents_;
    std::unordered_map<std::uint64_t, std::unique_ptr<PairState>> pairs_;
    std::uint32_t nextId_ = 1;
    // Transform::changes() when SyncPoses last found every proxy in place.
    unsigned long long syncedChanges_ = ~0ull;
    long long steps_ = 0;
    std::uint64_t staticRevision_ = 0;
    bool attached_ = true;
};

}  // namespace cd
