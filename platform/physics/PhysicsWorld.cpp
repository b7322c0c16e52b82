#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cassert>

#include "platform/physics/NavMeshAgent.h"
#include "platform/physics/PhysicsBullet.h"
#include "platform/physics/Rigidbody.h"

// The life of a physics world and the order of one step; the steps' work is
// in PhysicsSync.cpp (Bullet in step with the scene) and PhysicsPairs.cpp.

namespace cd {

namespace {

std::vector<std::pair<const World*, PhysicsWorld*>>& Registry() {
    static std::vector<std::pair<const World*, PhysicsWorld*>> r;
    return r;
}

// Static revisions are drawn from one count for the whole process.
std::uint64_t gLastStaticRevision = 0;

}  // namespace

void PhysicsWorld::StaticChanged() {
    staticRevision_ = ++gLastStaticRevision;
}

PhysicsWorld::PhysicsWorld(World& world) : world_(world), bt_(std::make_unique<PhysicsBullet>()) {
    assert(!Of(&world) && "a World has one PhysicsWorld");
    StaticChanged();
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
    StaticChanged();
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
        // The old world's pools go before the new world's are made, so two
        // are never held at once.
        StaticChanged();
        bt_.reset();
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

// ---- The step ------------------------------------------------------------------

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
    bt_->dispatcher.gjkGaps.NextStep();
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

}  // namespace cd
