#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/NavMeshAgent.h"
#include "platform/physics/PhysicsBullet.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/services/DevLog.h"

// Keeping Bullet in step with the scene: components joining and leaving,
// the proxy of each and its Bullet body and shapes, poses and settings
// pushed in before a step and dynamic bodies' poses written back after it.

namespace cd {

namespace {

// Broadphase groups. Which groups pair is the table of PhysicsWorld.h.
constexpr int kGroupStatic = 1;
constexpr int kGroupTrigger = 2;
constexpr int kGroupDynamic = 4;
constexpr int kGroupKinematic = 8;
constexpr int kGroupCharacter = 16;
constexpr int kGroupBodyTrigger = 32;
// The sum of the six bits above: 1 + 2 + 4 + 8 + 16 + 32. A new group has to be added here too, or
// dynamic bodies and body triggers will not pair with it.
constexpr int kGroupAll = 63;

// Bullet pairs two objects only if each one's mask holds the other's group, so the table has to
// stay symmetric. Static (1) and kinematic (8) leave each other out and never pair. Group 0 falls
// to the default and pairs with nothing.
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

// Drag 2 gives d = 0.865, and after half a second Bullet has scaled the velocity by 0.135^0.5 =
// 0.368, which is exp(-1) as wanted. Negative drag counts as 0, so damping cannot add speed.
float DampingOf(float dragPerSecond) {
    // Bullet scales velocity by (1 - d)^dt each step; exp(-drag dt) wanted.
    return std::clamp(1.f - std::exp(-std::max(dragPerSecond, 0.f)), 0.f, 1.f);
}

Vector3 AbsScale(const Vector3& s) {
    return {std::abs(s.x), std::abs(s.y), std::abs(s.z)};
}

// Sizes and scales are taken as absolute values, so mirrored objects still get valid shapes, and
// kMin keeps a flat or zero size from giving a degenerate one.
std::unique_ptr<btCollisionShape> MakeShape(const ColliderShape& s, const Vector3& scaleIn) {
    const Vector3 a = AbsScale(scaleIn);
    constexpr float kMin = 1e-3f;
    switch (s.kind) {
        case ColliderShape::Kind::Box: {
            const Vector3 half = glm::max(AbsScale(s.size) * a * 0.5f, Vector3(kMin));
            auto box = std::make_unique<btBoxShape>(ToBt(half));
            const float smallest = std::min({half.x, half.y, half.z});
            // The margin shrinks with thin boxes so that it stays inside them: a half extent of
            // 0.05 gives 0.0125, while 0.16 and more keep 0.04.
            box->setMargin(std::min(0.04f, smallest * 0.25f));
            return box;
        }
        case ColliderShape::Kind::Sphere:
            return std::make_unique<btSphereShape>(
                std::max(std::abs(s.radius) * std::max({a.x, a.y, a.z}), kMin));
        case ColliderShape::Kind::Capsule: {
            // The height follows the scale of the capsule's own axis, the radius the larger of the
            // other two. Radius 0.5 and height 2 along Y at scale (1,2,1) give r = 0.5 and a total
            // of 4, so the straight part is 3.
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

// ---- Registration ------------------------------------------------------------

Rigidbody* PhysicsWorld::RegisteredBodyOf(const Collider* c) const {
    for (const GameObject* g = c->gameObject(); g; g = g->parent())
        for (auto* b : g->GetComponents<Rigidbody>())
            if (b->world_ == this) return b;
    return nullptr;
}

// Does nothing for a collider that already belongs to a world. `world_` has to be set before
// RebuildBody runs, because the rebuild gathers only registered colliders and would miss this one.
void PhysicsWorld::Register(Collider* c) {
    if (!c || c->world_) return;
    c->world_ = this;
    c->proxy_ = nullptr;
    // Triggers and characters keep a proxy of their own even below a body; only solid colliders
    // join a compound.
    const bool standalone = c->isTrigger || dynamic_cast<CharacterController*>(c) != nullptr;
    Rigidbody* body = standalone ? nullptr : RegisteredBodyOf(c);
    if (body && body->proxy_)
        RebuildBody(body->proxy_);
    else
        AddStandalone(c);
}

// `deliver` tells an ordinary removal from a teardown. It is passed on to the ending of pairs, and
// without it a body's compound is not rebuilt.
void PhysicsWorld::Unregister(Collider* c, bool deliver) {
    if (!c || c->world_ != this) return;
    PhysicsProxy* p = c->proxy_;
    // Cleared before the proxy is touched: the rebuild below then leaves this collider out, and no
    // pointer to a freed proxy remains.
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
    // Listeners are told while the body still has its world and proxy. The loop runs over a copy,
    // so a listener may take itself off the list during the call.
    for (auto* l : std::vector<Rigidbody::Listener*>(b->listeners_))
        l->OnBodyRemoved(*b);
    b->world_ = nullptr;
    b->proxy_ = nullptr;
    if (!p) return;
    // The members are copied out because RemoveProxy frees the proxy and its list with it.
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
        // Register returns at once for a collider that has a world, so it is cleared first. The
        // body is no longer registered by now, so the search finds an outer body or none.
        c->world_ = nullptr;
        Register(c);
    }
    // Triggers that rode on this body now look for another one above it, and change group if there
    // is none.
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

// ---- Proxies in Bullet ---------------------------------------------------------

namespace {

// A transform that places its children exactly where they are (holders such
// as the folders of the city and of its people): every bit of its position
// and of its rotation's vector part zero, rotation's w and the scale one.
inline bool IsIdentity(const Transform& t) {
    const Vector3& p = t.localPosition();
    const Quaternion& q = t.localRotation();
    const Vector3& s = t.localScale();
    const std::uint32_t zeros =
        std::bit_cast<std::uint32_t>(p.x) | std::bit_cast<std::uint32_t>(p.y) |
        std::bit_cast<std::uint32_t>(p.z) | std::bit_cast<std::uint32_t>(q.x) |
        std::bit_cast<std::uint32_t>(q.y) | std::bit_cast<std::uint32_t>(q.z);
    return zeros == 0 && q.w == 1 && s.x == 1 && s.y == 1 && s.z == 1;
}

// True when the product of the identity with these values gives them back
// bit for bit: all finite, none a negative zero (which the product's sums of
// zeros would turn positive).
template <int N>
inline bool IdentityKeeps(const float* v) {
    std::uint32_t bad = 0;
    for (int i = 0; i < N; ++i) {
        const std::uint32_t b = std::bit_cast<std::uint32_t>(v[i]);
        bad |= static_cast<std::uint32_t>(b == 0x80000000u) |
               static_cast<std::uint32_t>((b & 0x7f800000u) == 0x7f800000u);
    }
    return bad == 0;
}

// Collider settings compared by their bits: equal bits of values that are
// all numbers are equal values, so the comparisons of the values could only
// find them the same.
static_assert(sizeof(ColliderShape) == 7 * 4 && sizeof(PhysicsProxy::Settings) == 12 * 4,
              "settings compared bit for bit have no padding");
inline bool SameBits(const PhysicsProxy::Settings& a, const PhysicsProxy::Settings& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}
inline bool NoNaN(const PhysicsProxy::Settings& s) {
    const float v[] = {s.shape.size.x, s.shape.size.y, s.shape.size.z, s.shape.radius,
                       s.shape.height, s.center.x,     s.center.y,     s.center.z,
                       s.friction,     s.bounciness};
    bool ok = true;
    for (float f : v)
        ok &= f == f;
    return ok;
}

// The world matrix and rotation of `b` as PoseOf works them out, kept in
// `chain` for the transform last asked about while no transform anywhere
// changes (a walker's body and its zone ask about the walker in turn).
const PoseChain& ChainOf(const Transform& b, bool rotation, PoseChain& chain) {
    const unsigned version = b.version();
    const unsigned long long changes = Transform::changes();
    if (chain.base != &b || chain.version != version || chain.changes != changes) {
        chain.base = &b;
        chain.version = version;
        chain.changes = changes;
        chain.rotationKnown = false;
        Matrix4 m = b.localMatrix();
        chain.localKeeps = IdentityKeeps<16>(&m[0][0]);
        // Whether the product of the identity with m gives m back; m stays
        // while identity ancestors are skipped, so the answer does too.
        int keeps = chain.localKeeps;
        // An identity's local matrix is exactly Matrix4(1).
        for (const Transform* a = b.parent(); a; a = a->parent()) {
            const bool identity = IsIdentity(*a);
            if (identity) {
                if (keeps < 0) keeps = IdentityKeeps<16>(&m[0][0]);
                if (keeps) continue;
            }
            m = (identity ? Matrix4(1.f) : a->localMatrix()) * m;
            keeps = -1;
        }
        chain.matrix = m;
    }
    if (rotation && !chain.rotationKnown) {
        Quaternion q = b.localRotation();
        chain.localRotationKeeps = IdentityKeeps<4>(&q[0]);
        int keeps = chain.localRotationKeeps;
        for (const Transform* a = b.parent(); a; a = a->parent()) {
            if (IsIdentity(*a)) {
                if (keeps < 0) keeps = IdentityKeeps<4>(&q[0]);
                if (keeps) continue;
            }
            q = a->localRotation() * q;
            keeps = -1;
        }
        chain.rotation = q;
        chain.rotationKnown = true;
    }
    return chain;
}

// The world pose of a point of `t` and of its rotation, bit for bit what
// Transform::TransformPoint and Transform::rotation give (the same products
// in the same order), without the products with identity ancestors that
// change nothing. Walkers sit two holders deep and are placed every step.
// A transform placed exactly on its parent (a walker's zone) takes the
// parent's matrix and rotation: the parent's local values times the identity
// are those values again when they are finite and none is a negative zero.
// `chain` is kept for `t`, `parentChain` for its parent.
btTransform PoseOf(const Transform& t, const Vector3& localOffset, bool upright, PoseChain& chain,
                   PoseChain& parentChain) {
    const PoseChain* c = nullptr;
    if (t.parent() && IsIdentity(t)) {
        const PoseChain& above = ChainOf(*t.parent(), !upright, parentChain);
        if (above.localKeeps && (upright || above.localRotationKeeps)) c = &above;
    }
    if (!c) c = &ChainOf(t, !upright, chain);
    const Vector3 p(c->matrix * Vector4(localOffset, 1.f));
    const Quaternion q = upright ? Quaternion(1, 0, 0, 0) : c->rotation;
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
    // From here to the bounciness the component's values are copied, so that SyncIn can later tell
    // what has changed.
    p->shapeDesc = c->Shape();
    p->center = c->center;
    p->scale = p->object->transform().lossyScale();
    p->friction = c->friction;
    p->bounciness = c->bounciness;
    p->shape = MakeShape(p->shapeDesc, p->scale);
    // Bullet reads a kinematic object's pose from its motion state at each step, so a character
    // needs one; static and trigger proxies do without.
    if (character) p->motion = std::make_unique<btDefaultMotionState>();
    btRigidBody::btRigidBodyConstructionInfo info(0, p->motion.get(), p->shape.get());
    info.m_friction = c->friction;
    info.m_restitution = c->bounciness;
    p->rb = std::make_unique<btRigidBody>(info);
    p->rb->setUserPointer(p);
    // The mass of 0 above makes Bullet flag the body as static. A character has to lose that flag
    // before it becomes kinematic.
    int flags = p->rb->getCollisionFlags();
    if (p->trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (character)
        flags =
            (flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
    p->rb->setCollisionFlags(flags);
    c->proxy_ = p;
    c->childIndex_ = -1;
    proxies_.push_back(std::move(owned));
    // The order matters: the pose is set before the body enters the world, so its broadphase box
    // starts in the right place, and the carrier is found before ReAddToBullet picks the group
    // from it.
    PushPose(p, true);
    p->carrier = p->trigger ? RegisteredBodyOf(c) : nullptr;
    ReAddToBullet(p);
    return p;
}

// The body must already have its `world_` set, since RegisteredBodyOf decides below which
// colliders are now nearest to it.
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
            // Cleared first, because RemoveProxy frees the proxy it points to.
            c->proxy_ = nullptr;
            RemoveProxy(old, true);
        } else if (c->proxy_ && c->proxy_ != p) {
            // Part of an outer body until now: that body rebuilds without it.
            PhysicsProxy* outer = c->proxy_;
            // Redirected before the outer body rebuilds. That rebuild finds this body nearer to
            // the collider and drops it from its members.
            c->proxy_ = p;
            RebuildBody(outer);
        }
        c->proxy_ = p;
    }
    RebuildBody(p);
    UpdateCarriers(p->object);
}

// Looks again for the body above each trigger at or below `root`. It is needed after a body joins
// or leaves, since that decides between the plain trigger group and the body trigger group, and
// only the latter pairs with static geometry.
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

// Bullet takes group and mask when a body is added, so changing them means taking it out and
// adding it again. A proxy that is not in the world yet gets the right group when it is added.
void PhysicsWorld::UpdateFilter(PhysicsProxy* p) {
    if (!p->rb->isInWorld()) return;
    bt_->world.removeRigidBody(p->rb.get());
    ReAddToBullet(p);
}

void PhysicsWorld::ReAddToBullet(PhysicsProxy* p) {
    if (p->kind == ProxyKind::Static) StaticChanged();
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
    p->boundsKnown = false;  // a new broadphase proxy, bounds without margin
    bt_->world.addRigidBody(p->rb.get(), group, MaskOf(group));
    // Triggers, kinematic volumes and characters are checked every step even
    // when what they overlap sleeps; dynamic bodies may sleep.
    if (p->kind != ProxyKind::Dynamic) p->rb->forceActivationState(DISABLE_DEACTIVATION);
    if (p->kind == ProxyKind::Dynamic && !p->gravity) p->rb->setGravity(btVector3(0, 0, 0));
}

// Makes the compound, mass and flags anew from the component, and creates the btRigidBody on the
// first call. Later calls keep the same btRigidBody, so pointers to it stay valid, and a dynamic
// body keeps its velocities.
void PhysicsWorld::RebuildBody(PhysicsProxy* p) {
    Rigidbody* b = p->body;
    GameObject* g = p->object;
    const bool hadBody = p->rb != nullptr;
    btVector3 lin(0, 0, 0), ang(0, 0, 0);
    if (hadBody) {
        lin = p->rb->getLinearVelocity();
        ang = p->rb->getAngularVelocity();
        // Taken out before shape, mass or flags change, so that Bullet drops the pairs and
        // contacts made with the old shape.
        if (p->rb->isInWorld()) bt_->world.removeRigidBody(p->rb.get());
    }

    // 1. Members: solid registered colliders whose nearest body is this one.
    p->members.clear();
    for (auto* c : g->GetComponentsInChildren<Collider>()) {
        if (c->world_ != this || c->isTrigger || dynamic_cast<CharacterController*>(c)) continue;
        if (RegisteredBodyOf(c) != b) continue;
        c->proxy_ = p;
        // The index equals the child's place in the compound, because children are added in member
        // order below. ColliderBounds relies on this.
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
    // Bullet takes a body's origin as its mass centre, so children are placed relative to it. With
    // `com` (0,1,0) and no scale or rotation, a collider centred on the object's origin lands at
    // (0,-1,0).
    const Vector3 comWorld = bt.TransformPoint(p->com);
    const Quaternion invRot = glm::inverse(bt.rotation());
    std::unique_ptr<btCollisionShape> shape;
    if (p->members.empty()) {
        // Bullet needs some shape even for a body without colliders. ReAddToBullet gives such a
        // body group 0, so this sphere touches nothing.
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
    // A frozen or kinematic body keeps zero inertia, which Bullet takes as no turning at all.
    // Without members the inertia comes from the mass alone, not from the tiny placeholder: mass 2
    // gives 0.2 about each axis.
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
    // A Bullet body has a single friction and restitution, so the first member's values serve for
    // the whole compound; without members 0.6 and 0 apply.
    Collider* first = p->members.empty() ? nullptr : p->members.front().collider;
    p->friction = first ? first->friction : 0.6f;
    p->bounciness = first ? first->bounciness : 0.f;
    p->rb->setFriction(p->friction);
    p->rb->setRestitution(p->bounciness);
    p->rb->setDamping(DampingOf(p->drag), DampingOf(p->angularDrag));
    p->rb->setAngularFactor(p->freeze ? 0.f : 1.f);
    // Setting the mass can turn the static flag on, so both flags are cleared and the kinematic
    // one is set again only where wanted.
    int flags = p->rb->getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (p->kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    p->rb->setCollisionFlags(flags);
    int rbFlags = p->rb->getFlags() & ~BT_DISABLE_WORLD_GRAVITY;
    if (!p->gravity) rbFlags |= BT_DISABLE_WORLD_GRAVITY;
    p->rb->setFlags(rbFlags);

    // 5. Pose from the transform; a rebuilt dynamic body keeps its motion.
    PushPose(p, true);
    // PushPose has just zeroed the velocities, so the ones saved at the top are put back after it,
    // not before.
    if (hadBody && !p->kinematic) {
        p->rb->setLinearVelocity(lin);
        p->rb->setAngularVelocity(p->freeze ? btVector3(0, 0, 0) : ang);
    }
    ReAddToBullet(p);
    p->rb->activate(true);
}

void PhysicsWorld::RemoveProxy(PhysicsProxy* p, bool deliver) {
    if (p->kind == ProxyKind::Static) StaticChanged();
    EndPairsOf(p, deliver);
    if (p->rb && p->rb->isInWorld()) bt_->world.removeRigidBody(p->rb.get());
    auto it = std::find_if(proxies_.begin(), proxies_.end(),
                           [&](const std::unique_ptr<PhysicsProxy>& u) { return u.get() == p; });
    if (it != proxies_.end()) proxies_.erase(it);
}

void PhysicsWorld::PushPose(PhysicsProxy* p, bool teleport) {
    if (p->kind == ProxyKind::Static) StaticChanged();
    const Transform& t = p->object->transform();
    // A trigger carried by the body of its parent shares the body's chain.
    PoseChain* parentChain = &p->chain;
    if (p->carrier && p->carrier->proxy_ && &p->carrier->gameObject()->transform() == t.parent())
        parentChain = &p->carrier->proxy_->chain;
    btTransform pose;
    if (p->isBody())
        pose = PoseOf(t, p->com, false, p->chain, *parentChain);
    else
        pose = PoseOf(t, p->center, p->kind == ProxyKind::Character, p->chain, *parentChain);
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
        bt_->world.RefreshBounds(rb);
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

// The reverse of PushPose for a body: the simulated pose goes to the transform.
void PhysicsWorld::WriteBack(PhysicsProxy* p) {
    const btTransform& pose = p->rb->getWorldTransform();
    const Quaternion rot = FromBt(pose.getRotation());
    Transform& t = p->object->transform();
    // The body is placed at the mass centre; the object origin sits `com` back.
    const Vector3 scaledCom = p->com * t.lossyScale();
    const Vector3 origin = FromBt(pose.getOrigin()) - rot * scaledCom;
    t.SetPositionAndRotation(origin, rot);
    // Setting the transform above may change its version. Without this stamp SyncPoses would take
    // the result of the step for a move by game code and zero the velocities.
    p->version = t.version();
    for (auto& m : p->members)
        m.version = m.collider->gameObject()->transform().version();
}

// Gives a world-aligned box at the pose Bullet holds, which may lag behind a transform moved
// since. On false `min` and `max` are left untouched.
bool PhysicsWorld::ColliderBounds(const Collider* c, Vector3& min, Vector3& max) const {
    if (!c || c->world_ != this || !c->proxy_) return false;
    const btRigidBody* rb = c->proxy_->rb.get();
    const btCollisionShape* shape = rb->getCollisionShape();
    btTransform t = rb->getWorldTransform();
    // A part of a body has an index of 0 or more and gets the box of its own child shape; a
    // standalone collider has -1 and uses the whole shape.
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

// Pushes at once instead of waiting for the next sync. If the collider is part of a dynamic body,
// the whole body is pushed and stops.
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
    const btTransform pose = PoseOf(t, p->com, false, p->chain, p->chain);
    if (p->kind == ProxyKind::Kinematic) {
        // Bullet derives the kinematic velocity from the motion state, so the
        // body pushes what it moves into.
        p->motion->setWorldTransform(pose);
    } else {
        p->rb->setWorldTransform(pose);
        p->rb->activate(true);
    }
    bt_->world.RefreshBounds(p->rb.get());
    p->version = t.version();
    for (auto& m : p->members)
        m.version = m.collider->gameObject()->transform().version();
}

// SyncPoses also pushes other objects that have moved since the last sync, not just this one. A
// null object returns false and changes nothing.
bool PhysicsWorld::Teleport(GameObject* object, const Vector3& position,
                            const Quaternion& rotation) {
    if (!object) return false;
    object->transform().SetPositionAndRotation(position, rotation);
    SyncPoses();
    return true;
}

void PhysicsWorld::SyncPoses() {
    // Queries come many to a frame: when no transform changed since the
    // last look, every proxy is where its transform is.
    const unsigned long long changes = Transform::changes();
    if (changes == syncedChanges_) return;
    for (auto& up : proxies_) {
        PhysicsProxy* p = up.get();
        if (p->object->transform().version() != p->version) PushPose(p, true);
    }
    syncedChanges_ = changes;
}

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
    const PhysicsProxy::Settings now{desc, c->center, c->friction, c->bounciness};
    if (!moved && p->seenPlain && SameBits(now, p->seen)) return;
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
    // What was read now equals what is applied (assigned, or found equal).
    p->seen = now;
    p->seenPlain = NoNaN(now) && !glm::any(glm::isnan(p->scale));
}

// ---- Broadphase bounds ----------------------------------------------------------

namespace {

// The broadphase's own stage lists (a proxy sits in the list of the stage it
// was last updated in).
void StageRemove(btDbvtProxy* item, btDbvtProxy*& list) {
    if (item->links[0])
        item->links[0]->links[1] = item->links[1];
    else
        list = item->links[1];
    if (item->links[1]) item->links[1]->links[0] = item->links[0];
}

void StagePrepend(btDbvtProxy* item, btDbvtProxy*& list) {
    item->links[0] = nullptr;
    item->links[1] = list;
    if (list) list->links[0] = item;
    list = item;
}

}  // namespace

namespace {

// Whether `words` (3 or 4) 16-byte words at a and b hold the same bits.
template <int words>
inline bool SameWords(const void* a, const void* b) {
    static_assert(words == 3 || words == 4);
#if defined(__SSE2__)
    const auto* x = static_cast<const __m128i*>(a);
    const auto* y = static_cast<const __m128i*>(b);
    const auto diff = [&](int i) {
        return _mm_xor_si128(_mm_loadu_si128(x + i), _mm_loadu_si128(y + i));
    };
    __m128i d = _mm_or_si128(_mm_or_si128(diff(0), diff(1)), diff(2));
    if constexpr (words == 4) d = _mm_or_si128(d, diff(3));
    return _mm_movemask_epi8(_mm_cmpeq_epi8(d, _mm_setzero_si128())) == 0xffff;
#else
    return std::memcmp(a, b, 16 * words) == 0;
#endif
}

// Two poses (or bases) of the same bits, row ends and all.
static_assert(sizeof(btTransform) == 16 * sizeof(float), "a pose is 16 floats, no padding");
static_assert(sizeof(btMatrix3x3) == 12 * sizeof(float), "a basis is 12 floats, no padding");
inline bool SameBits(const btTransform& a, const btTransform& b) {
    return SameWords<4>(&a, &b);
}
inline bool SameBits(const btMatrix3x3& a, const btMatrix3x3& b) {
    return SameWords<3>(&a, &b);
}

// Whether none of a pose's 16 floats (row ends too) is a NaN: then none of
// the values btTransform's == compares is.
inline bool NoNaN(const btTransform& t) {
#if defined(__SSE2__)
    const float* f = &t.getBasis()[0][0];
    const __m128 a = _mm_loadu_ps(f), b = _mm_loadu_ps(f + 4), c = _mm_loadu_ps(f + 8),
                 d = _mm_loadu_ps(f + 12);
    const __m128 nan = _mm_or_ps(_mm_or_ps(_mm_cmpunord_ps(a, a), _mm_cmpunord_ps(b, b)),
                                 _mm_or_ps(_mm_cmpunord_ps(c, c), _mm_cmpunord_ps(d, d)));
    return _mm_movemask_ps(nan) == 0;
#else
    float f[16];
    std::memcpy(f, &t, sizeof f);
    bool ok = true;
    for (float v : f)
        ok &= v == v;
    return ok;
#endif
}

// What the broadphase does when a leaf's bounds reach past its volume: the
// pairs of the moved leaf with both trees.
struct LeafCollider : btDbvt::ICollide {
    btDbvtBroadphase* bp;
    btDbvtNode* leaf;
    void Process(const btDbvtNode* na, const btDbvtNode* nb) override {
        if (na == nb) return;
        auto* pa = static_cast<btDbvtProxy*>(na->data);
        auto* pb = static_cast<btDbvtProxy*>(nb->data);
        if (pa > pb) std::swap(pa, pb);
        bp->m_paircache->addOverlappingPair(pa, pb);
        ++bp->m_newpairs;
    }
    void Process(const btDbvtNode* n) override { Process(n, leaf); }
};

}  // namespace

// Walkers, their zones and carried triggers move a little every step. Their
// broadphase leaves are made kFatLeaf wider on each side when they are
// moved, so a walker's leaf is rebuilt (and tested against both trees) every
// ten steps or so instead of every other step; the pairs it finds are
// settled by the near phase as before.
void DynamicsWorld::FatBounds(btCollisionObject* o) {
    auto* proxy = static_cast<btDbvtProxy*>(o->getBroadphaseHandle());
    if (!proxy) return;
    btVector3 lo, hi;
    o->getCollisionShape()->getAabb(o->getWorldTransform(), lo, hi);
    const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold,
                              gContactBreakingThreshold);
    lo -= threshold;
    hi += threshold;
    auto* bp = static_cast<btDbvtBroadphase*>(getBroadphase());
    btDbvtVolume bounds = btDbvtVolume::FromMM(lo, hi);
    const btVector3 fat(kFatLeaf, kFatLeaf, kFatLeaf);
    bool moved = false;
    if (proxy->stage == btDbvtBroadphase::STAGECOUNT) {
        bp->m_sets[1].remove(proxy->leaf);
        bounds.Expand(fat);
        proxy->leaf = bp->m_sets[0].insert(bounds, proxy);
        moved = true;
    } else {
        ++bp->m_updates_call;
        if (!proxy->leaf->volume.Contain(bounds)) {
            bounds.Expand(fat);
            bp->m_sets[0].update(proxy->leaf, bounds);
            ++bp->m_updates_done;
            moved = true;
        }
    }
    StageRemove(proxy, bp->m_stageRoots[proxy->stage]);
    proxy->m_aabbMin = lo;
    proxy->m_aabbMax = hi;
    proxy->stage = bp->m_stageCurrent;
    StagePrepend(proxy, bp->m_stageRoots[bp->m_stageCurrent]);
    if (moved) {
        static_cast<LeafBroadphase*>(bp)->Changed(proxy);
        bp->m_needcleanup = true;
        if (!bp->m_deferedcollide) {
            LeafCollider collider;
            collider.bp = bp;
            collider.leaf = proxy->leaf;
            bp->m_sets[1].collideTTpersistentStack(bp->m_sets[1].m_root, proxy->leaf, collider);
            bp->m_sets[0].collideTTpersistentStack(bp->m_sets[0].m_root, proxy->leaf, collider);
        }
    }
}

void DynamicsWorld::RefreshBounds(btCollisionObject* o) {
    const PhysicsProxy* q = ProxyOf(o);
    if (fatLeaves && q && (q->isKinematicLike() || q->kind == ProxyKind::Trigger))
        FatBounds(o);
    else
        updateSingleAabb(o);
    if (PhysicsProxy* p = ProxyOf(o)) {
        p->boundsPose = o->getWorldTransform();
        p->boundsShape = o->getCollisionShape();
        p->boundsKnown = true;
        p->boundsPlain = NoNaN(p->boundsPose);
    }
}

void DynamicsWorld::updateAabbs() {
    auto* bp = static_cast<btDbvtBroadphase*>(getBroadphase());
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        btCollisionObject* o = m_collisionObjects[i];
        if (!m_forceUpdateAllAabbs && !o->isActive()) continue;
        // Moving bodies' bounds grow with their motion: always recomputed.
        // The pose is compared by its bits first; a pose of other bits (a
        // negative zero for a zero) or with a NaN is compared by value.
        const PhysicsProxy* p = ProxyOf(o);
        auto* proxy = static_cast<btDbvtProxy*>(o->getBroadphaseHandle());
        const btTransform& pose = o->getWorldTransform();
        const bool settled =
            settledBounds && p && p->boundsKnown && proxy && o->isStaticOrKinematicObject() &&
            proxy->stage != btDbvtBroadphase::STAGECOUNT &&
            p->boundsShape == o->getCollisionShape() &&
            ((p->boundsPlain && SameBits(p->boundsPose, pose)) || p->boundsPose == pose);
        if (!settled) {
            RefreshBounds(o);
            continue;
        }
        // Unchanged bounds lie inside the proxy's leaf: the broadphase only
        // counts the call and moves the proxy to the current stage.
        ++bp->m_updates_call;
        StageRemove(proxy, bp->m_stageRoots[proxy->stage]);
        proxy->stage = bp->m_stageCurrent;
        StagePrepend(proxy, bp->m_stageRoots[bp->m_stageCurrent]);
    }
}

// ---- Kinematic bodies before a step --------------------------------------------

namespace {

// Whether a pose's product with the identity, and with the identity's
// inverse (its origin three negative zeros), gives it back to the bit: its
// twelve values are numbers and none a negative zero, and its row ends and
// the origin's fourth are positive zeros (the products leave those zero).
inline bool IdentityKeeps(const btTransform& t) {
#if defined(__SSE2__)
    const auto* v = reinterpret_cast<const __m128i*>(&t);
    const __m128i sign = _mm_set1_epi32(static_cast<int>(0x80000000u));
    const __m128i exponent = _mm_set1_epi32(0x7f800000);
    const __m128i values = _mm_set_epi32(0, -1, -1, -1), ends = _mm_set_epi32(-1, 0, 0, 0);
    __m128i bad = _mm_setzero_si128();
    for (int i = 0; i < 4; ++i) {
        const __m128i w = _mm_loadu_si128(v + i);
        const __m128i odd = _mm_or_si128(_mm_cmpeq_epi32(w, sign),
                                         _mm_cmpeq_epi32(_mm_and_si128(w, exponent), exponent));
        bad = _mm_or_si128(bad, _mm_or_si128(_mm_and_si128(odd, values), _mm_and_si128(w, ends)));
    }
    return _mm_movemask_epi8(_mm_cmpeq_epi8(bad, _mm_setzero_si128())) == 0xffff;
#else
    std::uint32_t w[16];
    std::memcpy(w, &t, sizeof w);
    std::uint32_t bad = 0;
    for (int i = 0; i < 16; ++i) {
        if (i % 4 == 3) {
            bad |= w[i];
            continue;
        }
        bad |= static_cast<std::uint32_t>(w[i] == 0x80000000u) |
               static_cast<std::uint32_t>((w[i] & 0x7f800000u) == 0x7f800000u);
    }
    return bad == 0;
#endif
}

inline bool SameBits(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

}  // namespace

void DynamicsWorld::saveKinematicState(btScalar timeStep) {
    // The bodies Bullet's own save visits, in its order.
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        btRigidBody* body = btRigidBody::upcast(m_collisionObjects[i]);
        if (!body || body->getActivationState() == ISLAND_SLEEPING || !body->isKinematicObject())
            continue;
        PhysicsProxy* p = ProxyOf(body);
        if (keptKinematics && p && timeStep != 0)
            SaveKinematic(*body, *p, timeStep);
        else
            body->saveKinematicState(timeStep);
    }
}

void DynamicsWorld::SaveKinematic(btRigidBody& body, PhysicsProxy& p, btScalar timeStep) {
    // 1. The pose the motion state gives: the body's own when the state has
    // no offset and holds the body's pose in bits the products keep.
    btTransform& pose = body.getWorldTransform();
    if (btMotionState* ms = body.getMotionState()) {
        const btDefaultMotionState* own = p.motion.get();
        const bool holds = ms == own && SameBits(own->m_graphicsWorldTrans, pose) &&
                           SameBits(own->m_centerOfMassOffset, btTransform::getIdentity()) &&
                           IdentityKeeps(pose);
        if (!holds) ms->getWorldTransform(pose);
    }
    // 2. The velocities from the last pose, as Bullet works them out; the
    // turn is kept from the last save while both bases and the step stay.
    const btTransform& last = body.getInterpolationWorldTransform();
    PhysicsProxy::Spin& spin = p.spin;
    if (!spin.known || !SameBits(spin.step, timeStep) || !SameBits(spin.from, last.getBasis()) ||
        !SameBits(spin.to, pose.getBasis())) {
        const btMatrix3x3 from = last.getBasis();
        body.saveKinematicState(timeStep);
        spin.known = true;
        spin.from = from;
        spin.to = pose.getBasis();
        spin.step = timeStep;
        spin.angular = body.getAngularVelocity();
        return;
    }
    const btScalar inv = btScalar(1.0) / timeStep;
    const btVector3 linear((pose.getOrigin().x() - last.getOrigin().x()) * inv,
                           (pose.getOrigin().y() - last.getOrigin().y()) * inv,
                           (pose.getOrigin().z() - last.getOrigin().z()) * inv);
    body.setLinearVelocity(linear);
    body.setAngularVelocity(spin.angular);
    body.setInterpolationLinearVelocity(linear);
    body.setInterpolationAngularVelocity(spin.angular);
    body.setInterpolationWorldTransform(pose);
}

}  // namespace cd
