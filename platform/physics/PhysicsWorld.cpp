#include "platform/physics/PhysicsWorld.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/NavMeshAgent.h"
#include "platform/physics/Rigidbody.h"
#include "platform/services/DevLog.h"

// Sections: 1. conversions and proxies  2. life of the world  3. registration
// 4. proxies in Bullet  5. the step  6. pairs and callbacks  7. queries

namespace cd {

// ---- 1. Conversions and proxies --------------------------------------------

namespace {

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

// Broadphase groups. Which groups pair is the table of PhysicsWorld.h.
constexpr int kGroupStatic = 1;
constexpr int kGroupTrigger = 2;
constexpr int kGroupDynamic = 4;
constexpr int kGroupKinematic = 8;
constexpr int kGroupCharacter = 16;
constexpr int kGroupBodyTrigger = 32;
constexpr int kGroupAll = 63;

int MaskOf(int group) {
    switch (group) {
        case kGroupStatic:
            return kGroupDynamic | kGroupBodyTrigger;
        case kGroupTrigger:
            return kGroupDynamic | kGroupKinematic | kGroupCharacter | kGroupBodyTrigger;
        case kGroupDynamic:
            return kGroupAll;
        case kGroupKinematic:
            return kGroupTrigger | kGroupDynamic | kGroupBodyTrigger;
        case kGroupCharacter:
            return kGroupTrigger | kGroupDynamic | kGroupBodyTrigger;
        case kGroupBodyTrigger:
            return kGroupAll;
        default:
            return 0;
    }
}

// A pair starts when its deepest contact reaches this distance and lasts
// while any contact stays within Bullet's breaking threshold, so a resting
// contact that hovers around zero does not flicker.
constexpr float kPairStartDistance = 0.f;
constexpr float kPairKeepDistance = 0.02f;

// Longest ray a query casts when asked for an unbounded one.
constexpr float kLongestRay = 1e5f;

float DampingOf(float dragPerSecond) {
    // Bullet scales velocity by (1 - d)^dt each step; exp(-drag dt) wanted.
    return std::clamp(1.f - std::exp(-std::max(dragPerSecond, 0.f)), 0.f, 1.f);
}

Vector3 AbsScale(const Vector3& s) {
    return {std::abs(s.x), std::abs(s.y), std::abs(s.z)};
}

std::unique_ptr<btCollisionShape> MakeShape(const ColliderShape& s, const Vector3& scaleIn) {
    const Vector3 a = AbsScale(scaleIn);
    constexpr float kMin = 1e-3f;
    switch (s.kind) {
        case ColliderShape::Kind::Box: {
            const Vector3 half = glm::max(AbsScale(s.size) * a * 0.5f, Vector3(kMin));
            auto box = std::make_unique<btBoxShape>(ToBt(half));
            const float smallest = std::min({half.x, half.y, half.z});
            box->setMargin(std::min(0.04f, smallest * 0.25f));
            return box;
        }
        case ColliderShape::Kind::Sphere:
            return std::make_unique<btSphereShape>(
                std::max(std::abs(s.radius) * std::max({a.x, a.y, a.z}), kMin));
        case ColliderShape::Kind::Capsule: {
            const int dir = std::clamp(s.direction, 0, 2);
            const float axial = a[dir];
            const float radial = std::max(a[(dir + 1) % 3], a[(dir + 2) % 3]);
            const float r = std::max(std::abs(s.radius) * radial, kMin);
            const float cyl = std::max(std::abs(s.height) * axial - 2 * r, 0.f);
            if (dir == 0) return std::make_unique<btCapsuleShapeX>(r, cyl);
            if (dir == 2) return std::make_unique<btCapsuleShapeZ>(r, cyl);
            return std::make_unique<btCapsuleShape>(r, cyl);
        }
    }
    return std::make_unique<btSphereShape>(kMin);
}

}  // namespace

enum class ProxyKind : std::uint8_t { Static, Trigger, Dynamic, Kinematic, Character };

// A member collider of a body proxy, with what was last applied of it.
struct ProxyMember {
    Collider* collider = nullptr;
    unsigned version = 0;
    ColliderShape shape;
    Vector3 center{0, 0, 0};
    Vector3 scale{1, 1, 1};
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
};

struct PhysicsBullet {
    PhysicsBullet();
    btDefaultCollisionConfiguration config;
    OverlapDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
};

struct PhysicsWorld::PairState {
    std::uint32_t id[2] = {0, 0};
    PhysicsProxy* proxy[2] = {nullptr, nullptr};
    Ref<Collider> collider[2];
    bool trigger = false;
    bool entered[2] = {false, false};
    long long lastSeen = 0;
    std::uint64_t serial = 0;
};

struct PhysicsWorld::Contact {
    PhysicsProxy* proxy[2];
    int child[2];
    float distance;
    Vector3 point;
    Vector3 normal;  // from side 1 towards side 0
    float impulse;
};

struct PhysicsWorld::Event {
    enum class Kind { Enter, Stay, Exit, CollisionEnter };
    Kind kind = Kind::Enter;
    std::uint64_t key = 0;
    std::uint64_t serial = 0;
    Ref<Collider> collider[2];
    Ref<Rigidbody> body[2];
    bool deliverTo[2] = {true, true};
    Vector3 point{0, 0, 0};
    Vector3 normal{0, 1, 0};
    Vector3 velocity[2] = {{0, 0, 0}, {0, 0, 0}};
    float impulse = 0;
};

namespace {

std::uint64_t PairKey(std::uint32_t a, std::uint32_t b) {
    if (a > b) std::swap(a, b);
    return (static_cast<std::uint64_t>(a) << 32) | b;
}

std::vector<std::pair<const World*, PhysicsWorld*>>& Registry() {
    static std::vector<std::pair<const World*, PhysicsWorld*>> r;
    return r;
}

PhysicsProxy* ProxyOf(const btCollisionObject* o) {
    return o ? static_cast<PhysicsProxy*>(o->getUserPointer()) : nullptr;
}

bool Under(const GameObject* g, const GameObject* root) {
    return root && g && (g == root || g->transform().IsChildOf(&root->transform()));
}

bool LayerIn(const GameObject* g, int mask) {
    return g && g->layer >= 0 && g->layer < 32 && (mask & (1 << g->layer)) != 0;
}

}  // namespace

namespace {

// The convex parts of a proxy's shape in world space, with their part index.
template <class F>
void ForEachPart(const btCollisionObject* o, F&& f) {
    const btCollisionShape* shape = o->getCollisionShape();
    const btTransform& t = o->getWorldTransform();
    if (shape->isCompound()) {
        const auto* c = static_cast<const btCompoundShape*>(shape);
        for (int i = 0; i < c->getNumChildShapes(); ++i)
            if (c->getChildShape(i)->isConvex())
                f(static_cast<const btConvexShape*>(c->getChildShape(i)),
                  t * c->getChildTransform(i), i);
    } else if (shape->isConvex()) {
        f(static_cast<const btConvexShape*>(shape), t, -1);
    }
}

// Distance between two convex volumes (negative or zero when they overlap),
// from one GJK run on the core shapes: zones only need to know whether they
// overlap, not how deep, which spares the penetration solver.
float ConvexGap(const btConvexShape* a, const btTransform& ta, const btConvexShape* b,
                const btTransform& tb) {
    btGjkEpaSolver2::sResults r;
    btVector3 guess = ta.getOrigin() - tb.getOrigin();
    if (guess.length2() < 1e-12f) guess = btVector3(1, 0, 0);
    if (!btGjkEpaSolver2::Distance(a, ta, b, tb, guess, r)) return -1.f;
    return r.distance - a->getMargin() - b->getMargin();
}

// Bullet's near phase: pairs with a trigger are settled here with an overlap
// test and never get a contact manifold; all other pairs go the usual way.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                  const btDispatcherInfo& info) {
    const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    PhysicsProxy* pa = ProxyOf(a);
    PhysicsProxy* pb = ProxyOf(b);
    if (!pa || !pb || !(pa->isTrigger() || pb->isTrigger())) {
        btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
        return;
    }
    TriggerOverlap best{{pa, pb}, {-1, -1}, 1e9f};
    ForEachPart(a, [&](const btConvexShape* sa, const btTransform& ta, int ia) {
        btVector3 amin, amax;
        sa->getAabb(ta, amin, amax);
        ForEachPart(b, [&](const btConvexShape* sb, const btTransform& tb, int ib) {
            btVector3 bmin, bmax;
            sb->getAabb(tb, bmin, bmax);
            if (!TestAabbAgainstAabb2(amin - btVector3(0.05f, 0.05f, 0.05f),
                                      amax + btVector3(0.05f, 0.05f, 0.05f), bmin, bmax))
                return;
            const float gap = ConvexGap(sa, ta, sb, tb);
            if (gap < best.distance) best = {{pa, pb}, {ia, ib}, gap};
        });
    });
    if (best.distance < 1e9f) static_cast<OverlapDispatcher&>(dispatcher).overlaps.push_back(best);
}

}  // namespace

PhysicsBullet::PhysicsBullet() {
    dispatcher.setNearCallback(&NearCallback);
}

// ---- 2. Life of the world ---------------------------------------------------

PhysicsWorld::PhysicsWorld(World& world) : world_(world), bt_(std::make_unique<PhysicsBullet>()) {
    assert(!Of(&world) && "a World has one PhysicsWorld");
    ResetBullet();
    Registry().emplace_back(&world, this);
    world_.AddSystem(this);
    // Components that woke before the physics world existed join it now:
    // bodies first so their colliders become their parts.
    for (auto* root : world_.roots())
        for (auto* b : root->GetComponentsInChildren<Rigidbody>())
            if (b->isActiveAndEnabled()) Register(b);
    for (auto* root : world_.roots())
        for (auto* c : root->GetComponentsInChildren<Collider>())
            if (c->isActiveAndEnabled()) Register(c);
    for (auto* root : world_.roots())
        for (auto* a : root->GetComponentsInChildren<NavMeshAgent>())
            if (a->isActiveAndEnabled()) Register(a);
}

PhysicsWorld::~PhysicsWorld() {
    ForgetAll();
    Detach();
}

void PhysicsWorld::Detach() {
    if (!attached_) return;
    attached_ = false;
    world_.RemoveSystem(this);
    auto& r = Registry();
    r.erase(std::remove_if(r.begin(), r.end(), [&](auto& e) { return e.second == this; }), r.end());
}

void PhysicsWorld::ResetBullet() {
    bt_->world.setGravity(btVector3(0, -9.81f, 0));
    // Static geometry never moves on its own; moved objects update their
    // bounds when they are moved.
    bt_->world.setForceUpdateAllAabbs(false);
}

PhysicsWorld* PhysicsWorld::Of(const World* world) {
    if (!world) return nullptr;
    for (auto& [w, p] : Registry())
        if (w == world) return p;
    return nullptr;
}

PhysicsWorld* PhysicsWorld::Current() {
    return Of(World::Current());
}

btDiscreteDynamicsWorld* PhysicsWorld::bulletWorld() const {
    return &bt_->world;
}

Vector3 PhysicsWorld::gravity() const {
    return FromBt(bt_->world.getGravity());
}

void PhysicsWorld::SetGravity(const Vector3& g) {
    bt_->world.setGravity(ToBt(g));
}

void PhysicsWorld::ForgetAll() {
    pairs_.clear();
    for (auto* a : agents_)
        if (a) a->world_ = nullptr;
    agents_.clear();
    // Bodies first tell their listeners, so vehicle actions leave Bullet
    // before the bodies they act on.
    while (!proxies_.empty()) {
        PhysicsProxy* p = proxies_.back().get();
        if (p->body) {
            Rigidbody* b = p->body;
            for (auto* l : std::vector<Rigidbody::Listener*>(b->listeners_))
                l->OnBodyRemoved(*b);
            b->world_ = nullptr;
            b->proxy_ = nullptr;
            for (auto& m : p->members) {
                m.collider->world_ = nullptr;
                m.collider->proxy_ = nullptr;
            }
        }
        if (p->collider) {
            p->collider->world_ = nullptr;
            p->collider->proxy_ = nullptr;
        }
        if (p->rb) bt_->world.removeRigidBody(p->rb.get());
        proxies_.pop_back();
    }
}

void PhysicsWorld::SceneUnloaded() {
    // With the old scene gone and nothing kept across the load, start the new
    // scene on a fresh Bullet world (empty caches, no stale pairs).
    if (proxies_.empty() && pairs_.empty()) {
        const btVector3 g = bt_->world.getGravity();
        bt_ = std::make_unique<PhysicsBullet>();
        ResetBullet();
        bt_->world.setGravity(g);
    }
}

int PhysicsWorld::triggerPairCount() const {
    int n = 0;
    for (auto& [k, s] : pairs_)
        n += s->trigger ? 1 : 0;
    return n;
}

int PhysicsWorld::contactPairCount() const {
    return static_cast<int>(pairs_.size()) - triggerPairCount();
}

// ---- 3. Registration ---------------------------------------------------------

Rigidbody* PhysicsWorld::RegisteredBodyOf(const Collider* c) const {
    for (const GameObject* g = c->gameObject(); g; g = g->parent())
        for (auto* b : g->GetComponents<Rigidbody>())
            if (b->world_ == this) return b;
    return nullptr;
}

void PhysicsWorld::Register(Collider* c) {
    if (!c || c->world_) return;
    c->world_ = this;
    c->proxy_ = nullptr;
    const bool standalone = c->isTrigger || dynamic_cast<CharacterController*>(c) != nullptr;
    Rigidbody* body = standalone ? nullptr : RegisteredBodyOf(c);
    if (body && body->proxy_)
        RebuildBody(body->proxy_);
    else
        AddStandalone(c);
}

void PhysicsWorld::Unregister(Collider* c, bool deliver) {
    if (!c || c->world_ != this) return;
    PhysicsProxy* p = c->proxy_;
    c->world_ = nullptr;
    c->proxy_ = nullptr;
    c->childIndex_ = -1;
    if (!p) return;
    if (!p->isBody()) {
        RemoveProxy(p, deliver);
    } else if (deliver) {
        RebuildBody(p);
    } else {
        // Freed without OnDisable: the World is being torn down and the
        // hierarchy may be half gone, so only forget the part.
        auto& m = p->members;
        m.erase(std::remove_if(m.begin(), m.end(),
                               [&](const ProxyMember& pm) { return pm.collider == c; }),
                m.end());
    }
}

void PhysicsWorld::Register(Rigidbody* b) {
    if (!b || b->world_) return;
    b->world_ = this;
    AddBodyProxy(b);
}

void PhysicsWorld::Unregister(Rigidbody* b, bool deliver) {
    if (!b || b->world_ != this) return;
    PhysicsProxy* p = b->proxy_;
    for (auto* l : std::vector<Rigidbody::Listener*>(b->listeners_))
        l->OnBodyRemoved(*b);
    b->world_ = nullptr;
    b->proxy_ = nullptr;
    if (!p) return;
    std::vector<Collider*> members;
    for (auto& m : p->members)
        members.push_back(m.collider);
    for (auto* c : members) {
        c->proxy_ = nullptr;
        if (!deliver) c->world_ = nullptr;  // torn down without callbacks
    }
    RemoveProxy(p, deliver);
    if (!deliver) {
        // Torn down: no walks through a hierarchy that may be half gone.
        for (auto& up : proxies_)
            if (up->carrier == b) up->carrier = nullptr;
        return;
    }
    // Parts that stay active become static geometry again (or parts of an
    // outer body); those going inactive unregister themselves next.
    for (auto* c : members) {
        if (c->world_ != this || !c->isActiveAndEnabled()) continue;
        c->world_ = nullptr;
        Register(c);
    }
    UpdateCarriers(b->gameObject());
}

void PhysicsWorld::Register(NavMeshAgent* a) {
    if (!a || a->world_) return;
    a->world_ = this;
    agents_.push_back(a);
}

void PhysicsWorld::Unregister(NavMeshAgent* a) {
    if (!a || a->world_ != this) return;
    a->world_ = nullptr;
    // Leaves a hole while the step walks the list; holes close afterwards.
    std::replace(agents_.begin(), agents_.end(), a, static_cast<NavMeshAgent*>(nullptr));
}

// ---- 4. Proxies in Bullet ---------------------------------------------------

namespace {

btTransform PoseOf(const Transform& t, const Vector3& localOffset, bool upright) {
    const Vector3 p = t.TransformPoint(localOffset);
    const Quaternion q = upright ? Quaternion(1, 0, 0, 0) : t.rotation();
    return btTransform(ToBt(q), ToBt(p));
}

}  // namespace

PhysicsProxy* PhysicsWorld::AddStandalone(Collider* c) {
    auto owned = std::make_unique<PhysicsProxy>();
    PhysicsProxy* p = owned.get();
    p->id = nextId_++;
    p->collider = c;
    p->object = c->gameObject();
    const bool character = dynamic_cast<CharacterController*>(c) != nullptr;
    p->kind = character      ? ProxyKind::Character
              : c->isTrigger ? ProxyKind::Trigger
                             : ProxyKind::Static;
    p->trigger = c->isTrigger && !character;
    p->shapeDesc = c->Shape();
    p->center = c->center;
    p->scale = p->object->transform().lossyScale();
    p->friction = c->friction;
    p->bounciness = c->bounciness;
    p->shape = MakeShape(p->shapeDesc, p->scale);
    if (character) p->motion = std::make_unique<btDefaultMotionState>();
    btRigidBody::btRigidBodyConstructionInfo info(0, p->motion.get(), p->shape.get());
    info.m_friction = c->friction;
    info.m_restitution = c->bounciness;
    p->rb = std::make_unique<btRigidBody>(info);
    p->rb->setUserPointer(p);
    int flags = p->rb->getCollisionFlags();
    if (p->trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (character)
        flags =
            (flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
    p->rb->setCollisionFlags(flags);
    c->proxy_ = p;
    c->childIndex_ = -1;
    proxies_.push_back(std::move(owned));
    PushPose(p, true);
    p->carrier = p->trigger ? RegisteredBodyOf(c) : nullptr;
    ReAddToBullet(p);
    return p;
}

void PhysicsWorld::AddBodyProxy(Rigidbody* b) {
    auto owned = std::make_unique<PhysicsProxy>();
    PhysicsProxy* p = owned.get();
    p->id = nextId_++;
    p->body = b;
    p->object = b->gameObject();
    p->motion = std::make_unique<btDefaultMotionState>();
    b->proxy_ = p;
    proxies_.push_back(std::move(owned));
    // Solid colliders below that now belong to this body leave their
    // standalone proxies.
    for (auto* c : p->object->GetComponentsInChildren<Collider>()) {
        if (c->world_ != this || c->isTrigger || dynamic_cast<CharacterController*>(c)) continue;
        if (RegisteredBodyOf(c) != b) continue;
        if (c->proxy_ && !c->proxy_->isBody()) {
            PhysicsProxy* old = c->proxy_;
            c->proxy_ = nullptr;
            RemoveProxy(old, true);
        } else if (c->proxy_ && c->proxy_ != p) {
            // Part of an outer body until now: that body rebuilds without it.
            PhysicsProxy* outer = c->proxy_;
            c->proxy_ = p;
            RebuildBody(outer);
        }
        c->proxy_ = p;
    }
    RebuildBody(p);
    UpdateCarriers(p->object);
}

void PhysicsWorld::UpdateCarriers(GameObject* root) {
    for (auto& up : proxies_) {
        PhysicsProxy* p = up.get();
        if (!p->trigger || !p->collider) continue;
        if (!p->object->transform().IsChildOf(&root->transform()) && p->object != root) continue;
        Rigidbody* carrier = RegisteredBodyOf(p->collider);
        if (carrier != p->carrier) {
            p->carrier = carrier;
            UpdateFilter(p);
        }
    }
}

void PhysicsWorld::UpdateFilter(PhysicsProxy* p) {
    if (!p->rb->isInWorld()) return;
    bt_->world.removeRigidBody(p->rb.get());
    ReAddToBullet(p);
}

void PhysicsWorld::ReAddToBullet(PhysicsProxy* p) {
    int group = 0;
    switch (p->kind) {
        case ProxyKind::Static:
            group = kGroupStatic;
            break;
        case ProxyKind::Trigger:
            group = p->carrier ? kGroupBodyTrigger : kGroupTrigger;
            break;
        case ProxyKind::Dynamic:
            group = kGroupDynamic;
            break;
        case ProxyKind::Kinematic:
            group = kGroupKinematic;
            break;
        case ProxyKind::Character:
            group = kGroupCharacter;
            break;
    }
    if (p->isBody() && p->members.empty()) group = 0;  // no volume: pairs with nothing
    p->group = group;
    bt_->world.addRigidBody(p->rb.get(), group, MaskOf(group));
    // Triggers, kinematic volumes and characters are checked every step even
    // when what they overlap sleeps; dynamic bodies may sleep.
    if (p->kind != ProxyKind::Dynamic) p->rb->forceActivationState(DISABLE_DEACTIVATION);
    if (p->kind == ProxyKind::Dynamic && !p->gravity) p->rb->setGravity(btVector3(0, 0, 0));
}

void PhysicsWorld::RebuildBody(PhysicsProxy* p) {
    Rigidbody* b = p->body;
    GameObject* g = p->object;
    const bool hadBody = p->rb != nullptr;
    btVector3 lin(0, 0, 0), ang(0, 0, 0);
    if (hadBody) {
        lin = p->rb->getLinearVelocity();
        ang = p->rb->getAngularVelocity();
        if (p->rb->isInWorld()) bt_->world.removeRigidBody(p->rb.get());
    }

    // 1. Members: solid registered colliders whose nearest body is this one.
    p->members.clear();
    for (auto* c : g->GetComponentsInChildren<Collider>()) {
        if (c->world_ != this || c->isTrigger || dynamic_cast<CharacterController*>(c)) continue;
        if (RegisteredBodyOf(c) != b) continue;
        c->proxy_ = p;
        c->childIndex_ = static_cast<int>(p->members.size());
        ProxyMember m;
        m.collider = c;
        m.shape = c->Shape();
        m.center = c->center;
        m.scale = c->gameObject()->transform().lossyScale();
        m.version = c->gameObject()->transform().version();
        p->members.push_back(m);
    }

    // 2. Settings.
    p->kinematic = b->isKinematic;
    p->kind = b->isKinematic ? ProxyKind::Kinematic : ProxyKind::Dynamic;
    p->mass = b->mass;
    p->freeze = b->freezeRotation;
    p->gravity = b->useGravity;
    p->drag = b->drag;
    p->angularDrag = b->angularDrag;
    p->com = b->centerOfMass;

    // 3. Compound of the members, placed relative to the mass centre.
    std::unique_ptr<btCollisionShape> oldShape = std::move(p->shape);
    std::vector<std::unique_ptr<btCollisionShape>> oldChildren = std::move(p->childShapes);
    p->childShapes.clear();
    const Transform& bt = g->transform();
    const Vector3 comWorld = bt.TransformPoint(p->com);
    const Quaternion invRot = glm::inverse(bt.rotation());
    std::unique_ptr<btCollisionShape> shape;
    if (p->members.empty()) {
        shape = std::make_unique<btSphereShape>(0.05f);
    } else {
        auto compound =
            std::make_unique<btCompoundShape>(true, static_cast<int>(p->members.size()));
        for (auto& m : p->members) {
            const Transform& ct = m.collider->gameObject()->transform();
            const Vector3 pos = invRot * (ct.TransformPoint(m.center) - comWorld);
            const Quaternion rot = invRot * ct.rotation();
            p->childShapes.push_back(MakeShape(m.shape, m.scale));
            compound->addChildShape(btTransform(ToBt(rot), ToBt(pos)), p->childShapes.back().get());
        }
        shape = std::move(compound);
    }
    p->shape = std::move(shape);

    // 4. Mass properties.
    const float mass = p->kinematic ? 0.f : std::max(p->mass, 1e-4f);
    btVector3 inertia(0, 0, 0);
    if (mass > 0 && !p->freeze) {
        if (p->members.empty())
            inertia = btVector3(1, 1, 1) * (0.4f * mass * 0.25f);
        else
            p->shape->calculateLocalInertia(mass, inertia);
    }
    if (!hadBody) {
        btRigidBody::btRigidBodyConstructionInfo info(mass, p->motion.get(), p->shape.get(),
                                                      inertia);
        p->rb = std::make_unique<btRigidBody>(info);
        p->rb->setUserPointer(p);
    } else {
        p->rb->setCollisionShape(p->shape.get());
        p->rb->setMassProps(mass, inertia);
        p->rb->updateInertiaTensor();
    }
    Collider* first = p->members.empty() ? nullptr : p->members.front().collider;
    p->friction = first ? first->friction : 0.6f;
    p->bounciness = first ? first->bounciness : 0.f;
    p->rb->setFriction(p->friction);
    p->rb->setRestitution(p->bounciness);
    p->rb->setDamping(DampingOf(p->drag), DampingOf(p->angularDrag));
    p->rb->setAngularFactor(p->freeze ? 0.f : 1.f);
    int flags = p->rb->getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (p->kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    p->rb->setCollisionFlags(flags);
    int rbFlags = p->rb->getFlags() & ~BT_DISABLE_WORLD_GRAVITY;
    if (!p->gravity) rbFlags |= BT_DISABLE_WORLD_GRAVITY;
    p->rb->setFlags(rbFlags);

    // 5. Pose from the transform; a rebuilt dynamic body keeps its motion.
    PushPose(p, true);
    if (hadBody && !p->kinematic) {
        p->rb->setLinearVelocity(lin);
        p->rb->setAngularVelocity(p->freeze ? btVector3(0, 0, 0) : ang);
    }
    ReAddToBullet(p);
    p->rb->activate(true);
}

void PhysicsWorld::RemoveProxy(PhysicsProxy* p, bool deliver) {
    EndPairsOf(p, deliver);
    if (p->rb && p->rb->isInWorld()) bt_->world.removeRigidBody(p->rb.get());
    auto it = std::find_if(proxies_.begin(), proxies_.end(),
                           [&](const std::unique_ptr<PhysicsProxy>& u) { return u.get() == p; });
    if (it != proxies_.end()) proxies_.erase(it);
}

void PhysicsWorld::PushPose(PhysicsProxy* p, bool teleport) {
    const Transform& t = p->object->transform();
    btTransform pose;
    if (p->isBody())
        pose = PoseOf(t, p->com, false);
    else
        pose = PoseOf(t, p->center, p->kind == ProxyKind::Character);
    btRigidBody* rb = p->rb.get();
    if (p->motion) p->motion->setWorldTransform(pose);
    rb->setWorldTransform(pose);
    rb->setInterpolationWorldTransform(pose);
    if (p->kind == ProxyKind::Dynamic && teleport) {
        rb->setLinearVelocity(btVector3(0, 0, 0));
        rb->setAngularVelocity(btVector3(0, 0, 0));
        rb->setInterpolationLinearVelocity(btVector3(0, 0, 0));
        rb->setInterpolationAngularVelocity(btVector3(0, 0, 0));
        rb->activate(true);
    }
    if (rb->isInWorld()) {
        bt_->world.updateSingleAabb(rb);
        if (teleport && p->kind == ProxyKind::Dynamic && rb->getBroadphaseHandle())
            bt_->world.getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(
                rb->getBroadphaseHandle(), &bt_->dispatcher);
    }
    p->version = t.version();
    for (auto& m : p->members)
        m.version = m.collider->gameObject()->transform().version();
    if (p->body && teleport && p->kind == ProxyKind::Dynamic)
        for (auto* l : std::vector<Rigidbody::Listener*>(p->body->listeners_))
            l->OnBodyTeleported(*p->body);
}

void PhysicsWorld::WriteBack(PhysicsProxy* p) {
    const btTransform& pose = p->rb->getWorldTransform();
    const Quaternion rot = FromBt(pose.getRotation());
    Transform& t = p->object->transform();
    // The body is placed at the mass centre; the object origin sits `com` back.
    const Vector3 scaledCom = p->com * t.lossyScale();
    const Vector3 origin = FromBt(pose.getOrigin()) - rot * scaledCom;
    t.SetPositionAndRotation(origin, rot);
    p->version = t.version();
    for (auto& m : p->members)
        m.version = m.collider->gameObject()->transform().version();
}

bool PhysicsWorld::ColliderBounds(const Collider* c, Vector3& min, Vector3& max) const {
    if (!c || c->world_ != this || !c->proxy_) return false;
    const btRigidBody* rb = c->proxy_->rb.get();
    const btCollisionShape* shape = rb->getCollisionShape();
    btTransform t = rb->getWorldTransform();
    if (c->childIndex_ >= 0 && shape->isCompound()) {
        const auto* compound = static_cast<const btCompoundShape*>(shape);
        if (c->childIndex_ < compound->getNumChildShapes()) {
            t = t * compound->getChildTransform(c->childIndex_);
            shape = compound->getChildShape(c->childIndex_);
        }
    }
    btVector3 a, b;
    shape->getAabb(t, a, b);
    min = FromBt(a);
    max = FromBt(b);
    return true;
}

btRigidBody* PhysicsWorld::BulletBodyOf(const Rigidbody* b) const {
    return b && b->world_ == this && b->proxy_ ? b->proxy_->rb.get() : nullptr;
}

void PhysicsWorld::SyncNow(Collider* c) {
    if (c && c->world_ == this && c->proxy_) PushPose(c->proxy_, true);
}

void PhysicsWorld::SyncNow(Rigidbody* b) {
    if (b && b->world_ == this && b->proxy_) PushPose(b->proxy_, true);
}

void PhysicsWorld::MoveBody(Rigidbody* b, const Vector3& position, const Quaternion& rotation) {
    if (!b || b->world_ != this || !b->proxy_) return;
    PhysicsProxy* p = b->proxy_;
    Transform& t = p->object->transform();
    t.SetPositionAndRotation(position, rotation);
    const btTransform pose = PoseOf(t, p->com, false);
    if (p->kind == ProxyKind::Kinematic) {
        // Bullet derives the kinematic velocity from the motion state, so the
        // body pushes what it moves into.
        p->motion->setWorldTransform(pose);
    } else {
        p->rb->setWorldTransform(pose);
        p->rb->activate(true);
    }
    bt_->world.updateSingleAabb(p->rb.get());
    p->version = t.version();
    for (auto& m : p->members)
        m.version = m.collider->gameObject()->transform().version();
}

bool PhysicsWorld::Teleport(GameObject* object, const Vector3& position,
                            const Quaternion& rotation) {
    if (!object) return false;
    object->transform().SetPositionAndRotation(position, rotation);
    SyncPoses();
    return true;
}

void PhysicsWorld::SyncPoses() {
    for (auto& up : proxies_) {
        PhysicsProxy* p = up.get();
        if (p->object->transform().version() != p->version) PushPose(p, true);
    }
}

// ---- 5. The step -------------------------------------------------------------

void PhysicsWorld::SyncIn(PhysicsProxy* p) {
    if (p->isBody()) {
        Rigidbody* b = p->body;
        bool rebuild = b->isKinematic != p->kinematic || b->mass != p->mass ||
                       b->freezeRotation != p->freeze || b->useGravity != p->gravity ||
                       b->drag != p->drag || b->angularDrag != p->angularDrag ||
                       b->centerOfMass != p->com;
        bool moveParts = false;
        for (auto& m : p->members) {
            const Transform& ct = m.collider->gameObject()->transform();
            if (m.collider->isTrigger) continue;  // re-registered after the sync pass
            if (ct.version() != m.version) {
                if (m.collider->gameObject() != p->object) moveParts = true;
                if (ct.lossyScale() != m.scale) rebuild = true;
            }
            if (!(m.collider->Shape() == m.shape) || m.collider->center != m.center) rebuild = true;
        }
        if (!p->members.empty()) {
            Collider* first = p->members.front().collider;
            if (first->friction != p->friction || first->bounciness != p->bounciness) {
                p->friction = first->friction;
                p->bounciness = first->bounciness;
                p->rb->setFriction(p->friction);
                p->rb->setRestitution(p->bounciness);
            }
        }
        const bool moved = p->object->transform().version() != p->version;
        if (rebuild || moveParts) {
            // Parts moved against the body: rebuild keeps the velocities
            // unless the body itself was moved too.
            const bool teleported = moved;
            RebuildBody(p);
            if (teleported && p->kind == ProxyKind::Dynamic) PushPose(p, true);
        } else if (moved) {
            PushPose(p, true);
        }
        if (p->kind == ProxyKind::Dynamic) p->preVelocity = FromBt(p->rb->getLinearVelocity());
        return;
    }

    Collider* c = p->collider;
    const Transform& t = p->object->transform();
    const bool moved = t.version() != p->version;
    const ColliderShape desc = c->Shape();
    const Vector3 scale = moved ? t.lossyScale() : p->scale;
    if (!(desc == p->shapeDesc) || scale != p->scale) {
        p->shapeDesc = desc;
        p->scale = scale;
        bt_->world.removeRigidBody(p->rb.get());
        std::unique_ptr<btCollisionShape> old = std::move(p->shape);
        p->shape = MakeShape(desc, scale);
        p->rb->setCollisionShape(p->shape.get());
        p->center = c->center;
        PushPose(p, true);
        ReAddToBullet(p);
    } else if (moved || c->center != p->center) {
        p->center = c->center;
        PushPose(p, true);
    }
    if (c->friction != p->friction || c->bounciness != p->bounciness) {
        p->friction = c->friction;
        p->bounciness = c->bounciness;
        p->rb->setFriction(p->friction);
        p->rb->setRestitution(p->bounciness);
    }
}

void PhysicsWorld::FixedStep(float dt) {
    ++steps_;

    // 1. Agents walk; holes left by agents that went away close afterwards.
    for (size_t i = 0; i < agents_.size(); ++i)
        if (NavMeshAgent* a = agents_[i]; a && a->isActiveAndEnabled()) a->Advance(dt, *this);
    agents_.erase(std::remove(agents_.begin(), agents_.end(), nullptr), agents_.end());

    // 2. Game code's changes into Bullet. A collider whose trigger switch
    // flipped changes kind: it leaves and joins again after the pass.
    std::vector<Collider*> flipped;
    for (auto& up : proxies_) {
        PhysicsProxy* p = up.get();
        if (p->collider && p->kind != ProxyKind::Character && p->collider->isTrigger != p->trigger)
            flipped.push_back(p->collider);
        for (auto& m : p->members)
            if (m.collider->isTrigger) flipped.push_back(m.collider);
        SyncIn(p);
    }
    for (auto* c : flipped) {
        Unregister(c, true);
        if (c->isActiveAndEnabled()) Register(c);
    }

    // 3. One Bullet step of exactly dt.
    bt_->dispatcher.overlaps.clear();
    bt_->world.stepSimulation(dt, 0, dt);

    // 4. Dynamic bodies back into their transforms, then the triggers they
    // carry follow at once so queries and the next step agree.
    for (auto& up : proxies_) {
        PhysicsProxy* p = up.get();
        if (p->kind == ProxyKind::Dynamic && p->rb->isActive()) WriteBack(p);
    }
    for (auto& up : proxies_) {
        PhysicsProxy* p = up.get();
        if (p->carrier && p->object->transform().version() != p->version) PushPose(p, false);
    }

    // 5-6. Pairs and callbacks.
    GatherPairs();
}

// ---- 6. Pairs and callbacks ----------------------------------------------------

void PhysicsWorld::GatherPairs() {
    std::vector<Event> exits, enters, stays, hits;

    // 1. Candidates: trigger overlaps of the near phase, and the solid
    //    contacts of Bullet's manifolds (deepest point of each).
    std::vector<Contact> found;
    for (const TriggerOverlap& o : bt_->dispatcher.overlaps) {
        const bool swap = o.proxy[0]->id > o.proxy[1]->id;
        Contact c;
        c.proxy[0] = o.proxy[swap ? 1 : 0];
        c.proxy[1] = o.proxy[swap ? 0 : 1];
        c.child[0] = o.child[swap ? 1 : 0];
        c.child[1] = o.child[swap ? 0 : 1];
        c.distance = o.distance;
        c.point = Vector3(0);
        c.normal = Vector3(0, 1, 0);
        c.impulse = 0;
        found.push_back(c);
    }
    btCollisionDispatcher& d = bt_->dispatcher;
    const int n = d.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = d.getManifoldByIndexInternal(i);
        const int count = m->getNumContacts();
        if (count == 0) continue;
        PhysicsProxy* pa = ProxyOf(m->getBody0());
        PhysicsProxy* pb = ProxyOf(m->getBody1());
        if (!pa || !pb) continue;
        int best = 0;
        float impulse = 0;
        for (int j = 0; j < count; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            impulse += pt.getAppliedImpulse();
            if (pt.getDistance() < m->getContactPoint(best).getDistance()) best = j;
        }
        const btManifoldPoint& pt = m->getContactPoint(best);
        // Side 0 is the proxy made first, so the order of calls is stable.
        const bool swap = pa->id > pb->id;
        Contact c;
        c.proxy[0] = swap ? pb : pa;
        c.proxy[1] = swap ? pa : pb;
        c.child[0] = swap ? pt.m_index1 : pt.m_index0;
        c.child[1] = swap ? pt.m_index0 : pt.m_index1;
        c.distance = pt.getDistance();
        c.point = FromBt(swap ? pt.getPositionWorldOnB() : pt.getPositionWorldOnA());
        // Bullet's normal points from body 1 towards body 0.
        c.normal = FromBt(swap ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB);
        c.impulse = impulse;
        found.push_back(c);
    }

    // 2. New pairs start at contact; known pairs last within the keep distance.
    for (const Contact& c : found) {
        if (c.proxy[0] == c.proxy[1]) continue;
        // A body's own triggers do not pair with it or with each other.
        if (c.proxy[0]->bodyOf() && c.proxy[0]->bodyOf() == c.proxy[1]->bodyOf()) continue;
        const std::uint64_t key = PairKey(c.proxy[0]->id, c.proxy[1]->id);
        auto it = pairs_.find(key);
        if (it == pairs_.end() ? c.distance > kPairStartDistance : c.distance >= kPairKeepDistance)
            continue;
        if (it != pairs_.end() && it->second->lastSeen == steps_) continue;  // seen already
        const bool trigger = c.proxy[0]->isTrigger() || c.proxy[1]->isTrigger();

        Event e;
        e.key = key;
        for (int s = 0; s < 2; ++s) {
            e.collider[s] = c.proxy[s]->ColliderFor(c.child[s]);
            e.body[s] = c.proxy[s]->bodyOf();
            if (c.proxy[s]->kind == ProxyKind::Dynamic) e.velocity[s] = c.proxy[s]->preVelocity;
        }
        e.point = c.point;
        e.normal = c.normal;
        e.impulse = c.impulse;
        if (it == pairs_.end()) {
            auto st = std::make_unique<PairState>();
            for (int s = 0; s < 2; ++s) {
                st->id[s] = c.proxy[s]->id;
                st->proxy[s] = c.proxy[s];
                st->collider[s] = e.collider[s];
            }
            st->trigger = trigger;
            st->lastSeen = steps_;
            static std::uint64_t serials = 0;
            st->serial = ++serials;
            e.serial = st->serial;
            pairs_.emplace(key, std::move(st));
            e.kind = trigger ? Event::Kind::Enter : Event::Kind::CollisionEnter;
            (trigger ? enters : hits).push_back(std::move(e));
        } else {
            PairState& st = *it->second;
            st.lastSeen = steps_;
            for (int s = 0; s < 2; ++s)
                if (e.collider[s]) st.collider[s] = e.collider[s];
            if (st.trigger) {
                e.kind = Event::Kind::Stay;
                e.serial = st.serial;
                for (int s = 0; s < 2; ++s)
                    e.deliverTo[s] = st.entered[s];
                stays.push_back(std::move(e));
            }
        }
    }

    // Pairs not seen this step have ended.
    std::vector<std::uint64_t> gone;
    for (auto& [key, st] : pairs_)
        if (st->lastSeen != steps_) gone.push_back(key);
    std::sort(gone.begin(), gone.end());
    for (auto key : gone) {
        auto it = pairs_.find(key);
        PairState& st = *it->second;
        if (st.trigger) {
            Event e;
            e.kind = Event::Kind::Exit;
            e.key = key;
            for (int s = 0; s < 2; ++s) {
                e.collider[s] = st.collider[s];
                e.body[s] = st.proxy[s]->bodyOf();
                e.deliverTo[s] = st.entered[s];
            }
            exits.push_back(std::move(e));
        }
        pairs_.erase(it);
    }

    Deliver(exits);
    Deliver(enters);
    Deliver(stays);
    Deliver(hits);
}

void PhysicsWorld::EndPairsOf(PhysicsProxy* p, bool deliver) {
    std::vector<std::uint64_t> keys;
    for (auto& [key, st] : pairs_)
        if (st->proxy[0] == p || st->proxy[1] == p) keys.push_back(key);
    if (keys.empty()) return;
    std::sort(keys.begin(), keys.end());
    std::vector<Event> exits;
    for (auto key : keys) {
        auto it = pairs_.find(key);
        PairState& st = *it->second;
        if (st.trigger && deliver) {
            Event e;
            e.kind = Event::Kind::Exit;
            e.key = key;
            for (int s = 0; s < 2; ++s) {
                e.collider[s] = st.collider[s];
                e.body[s] = st.proxy[s] == p ? nullptr : st.proxy[s]->bodyOf();
                e.deliverTo[s] = st.entered[s];
            }
            exits.push_back(std::move(e));
        }
        pairs_.erase(it);
    }
    Deliver(exits);
}

void PhysicsWorld::Deliver(std::vector<Event>& events) {
    for (auto& e : events)
        DeliverOne(e);
}

void PhysicsWorld::DeliverOne(const Event& e) {
    // A pair event still counts only while its pair lives on (a callback
    // before this one may have ended it).
    auto pairAlive = [&]() {
        if (e.kind == Event::Kind::Exit) return true;
        auto it = pairs_.find(e.key);
        return it != pairs_.end() && it->second->serial == e.serial;
    };
    for (int s = 0; s < 2; ++s) {
        if (!e.deliverTo[s] && e.kind != Event::Kind::Enter &&
            e.kind != Event::Kind::CollisionEnter)
            continue;
        const int o = 1 - s;
        Collider* self = e.collider[s].get();
        if (!self || !e.collider[o] || !pairAlive()) continue;
        if (e.kind == Event::Kind::Enter) pairs_.find(e.key)->second->entered[s] = true;

        Ref<GameObject> targets[2] = {self->gameObject(), nullptr};
        if (Rigidbody* b = e.body[s].get(); b && b->gameObject() != self->gameObject())
            targets[1] = b->gameObject();

        Collision hit;
        if (e.kind == Event::Kind::CollisionEnter) {
            Collider* other = e.collider[o].get();
            hit.gameObject = other->gameObject();
            hit.collider = other;
            hit.rigidbody = e.body[o].get();
            hit.tag = other->gameObject()->tag;
            hit.point = e.point;
            hit.normal = s == 0 ? e.normal : -e.normal;
            hit.relativeVelocity = e.velocity[s] - e.velocity[o];
            hit.impulse = e.impulse;
        }
        for (auto& target : targets) {
            GameObject* g = target.get();
            if (!g || !g->activeInHierarchy()) continue;
            std::vector<Ref<Component>> comps;
            comps.reserve(g->components().size());
            for (auto& c : g->components())
                comps.emplace_back(c.get());
            for (auto& rc : comps) {
                Component* c = rc.get();
                Collider* other = e.collider[o].get();
                if (!c || !other || !c->isActiveAndEnabled() || !pairAlive()) continue;
                switch (e.kind) {
                    case Event::Kind::Enter:
                        c->OnTriggerEnter(*other);
                        break;
                    case Event::Kind::Stay:
                        c->OnTriggerStay(*other);
                        break;
                    case Event::Kind::Exit:
                        c->OnTriggerExit(*other);
                        break;
                    case Event::Kind::CollisionEnter:
                        c->OnCollisionEnter(hit);
                        break;
                }
            }
        }
    }
}

// ---- 7. Queries --------------------------------------------------------------

namespace {

struct RayFilter : btCollisionWorld::RayResultCallback {
    // Game rays use GJK casts, which hit to within a fraction of a
    // millimetre; the wheels' and agents' own rays keep Bullet's quicker
    // sub-simplex cast, a few millimetres off on long rays.
    void Precise() { m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest; }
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
        if (!p || p->group == 0) return false;
        if (p->isTrigger() && (!triggers || solidOnly)) return false;
        if (staticOnly && p->kind != ProxyKind::Static) return false;
        if (ignore && p->body == ignore) return false;
        if (ignoreRoot && Under(p->object, ignoreRoot)) return false;
        if (p->collider && !LayerIn(p->collider->gameObject(), mask)) return false;
        return true;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        const PhysicsProxy* p = ProxyOf(r.m_collisionObject);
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

// Casts a ray from `from` to `to` through `world`; the filter decides what
// may be hit. The closest hit as a SweepHit, or nothing.
std::optional<PhysicsWorld::SweepHit> CastRay(btCollisionWorld& world, const Vector3& from,
                                              const Vector3& to, RayFilter& cb) {
    cb.from = ToBt(from);
    cb.to = ToBt(to);
    world.rayTest(cb.from, cb.to, cb);
    if (!cb.hasHit() || !cb.collider) return std::nullopt;
    PhysicsWorld::SweepHit h;
    h.fraction = cb.m_closestHitFraction;
    h.point = from + (to - from) * h.fraction;
    h.normal = glm::normalize(FromBt(cb.normal));
    h.collider = cb.collider;
    return h;
}

}  // namespace

std::optional<RaycastHit> PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction,
                                                float maxDistance, int layerMask,
                                                bool hitTriggers) const {
    const float len = glm::length(direction);
    if (!(len > 1e-9f) || !(maxDistance > 0)) return std::nullopt;
    // Queries see what game code moved since the last step.
    const_cast<PhysicsWorld*>(this)->SyncPoses();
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

std::optional<PhysicsWorld::SweepHit> PhysicsWorld::SweepCapsule(float radius, float height,
                                                                 const Vector3& from,
                                                                 const Vector3& to,
                                                                 const Collider* self) const {
    if (glm::length(to - from) < 1e-7f) return std::nullopt;
    btCapsuleShape shape(radius, std::max(height - 2 * radius, 0.f));
    SweepFilter cb(ToBt(from), ToBt(to));
    cb.self = self;
    cb.skipLeaving = true;
    return Sweep(bt_->world, shape, from, to, cb);
}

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

std::optional<PhysicsWorld::SweepHit> PhysicsWorld::RayStatic(const Vector3& from,
                                                              const Vector3& to,
                                                              const GameObject* ignore) const {
    RayFilter cb;
    cb.staticOnly = true;
    cb.ignoreRoot = ignore;
    cb.solidOnly = true;
    return CastRay(bt_->world, from, to, cb);
}

std::optional<PhysicsWorld::SweepHit> PhysicsWorld::RaySolid(const Vector3& from, const Vector3& to,
                                                             const Rigidbody* ignore) const {
    RayFilter cb;
    cb.solidOnly = true;
    cb.ignore = ignore;
    return CastRay(bt_->world, from, to, cb);
}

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
            if (d >= -1e-4f) return 0;
            // The normal points from b towards a.
            const btVector3 n =
                a->getCollisionObject() == self ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
            push += n * -d;
            return 0;
        }
    } cb;
    PhysicsProxy* p = c->proxy_;
    const_cast<PhysicsWorld*>(this)->PushPose(p, true);
    cb.self = p->rb.get();
    bt_->world.contactTest(p->rb.get(), cb);
    return FromBt(cb.push);
}

}  // namespace cd
