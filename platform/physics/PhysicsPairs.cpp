#include <algorithm>

#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/ConvexGap.h"
#include "platform/physics/PhysicsBullet.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

// Pairs and their callbacks: the near phase settles pairs with a trigger by
// an overlap test, each step's overlaps and contacts are compared with the
// previous step's, and the Enter, Stay, Exit and collision calls go out.

namespace cd {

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

// A pair starts when its deepest contact reaches this distance and lasts
// while any contact stays within Bullet's breaking threshold, so a resting
// contact that hovers around zero does not flicker.
constexpr float kPairStartDistance = 0.f;
constexpr float kPairKeepDistance = 0.02f;

std::uint64_t PairKey(std::uint32_t a, std::uint32_t b) {
    if (a > b) std::swap(a, b);
    return (static_cast<std::uint64_t>(a) << 32) | b;
}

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
    // A body's own triggers never pair with it or with each other (a walker
    // and the sense zone it carries overlap on every step): no test.
    if (pa->bodyOf() && pa->bodyOf() == pb->bodyOf()) return;
    TriggerOverlap best{{pa, pb}, {-1, -1}, 1e9f};
    GjkGaps& gjk = static_cast<OverlapDispatcher&>(dispatcher).gjkGaps;
    // The best part pair so far, to measure it again by GJK on a near tie.
    const btConvexShape* bestShape[2] = {nullptr, nullptr};
    btTransform bestPose[2];
    float bestSlack = 0;
    ForEachPart(a, [&](const btConvexShape* sa, const btTransform& ta, int ia) {
        btVector3 amin, amax;
        sa->getAabb(ta, amin, amax);
        ForEachPart(b, [&](const btConvexShape* sb, const btTransform& tb, int ib) {
            btVector3 bmin, bmax;
            sb->getAabb(tb, bmin, bmax);
            if (!TestAabbAgainstAabb2(amin - btVector3(0.05f, 0.05f, 0.05f),
                                      amax + btVector3(0.05f, 0.05f, 0.05f), bmin, bmax))
                return;
            // A gap within its slack of a threshold, or of the best part
            // pair's gap, is settled by GJK (see Gap).
            Gap gap = ConvexGap(sa, ta, sb, tb);
            auto close = [&](float threshold) {
                return std::abs(gap.distance - threshold) <= gap.slack;
            };
            if (gap.slack > 0 && (close(kPairStartDistance) || close(kPairKeepDistance)))
                gap = {gjk.Gap(sa, ta, sb, tb), 0.f};
            if (bestShape[0] && std::abs(gap.distance - best.distance) < gap.slack + bestSlack) {
                if (gap.slack > 0) gap = {gjk.Gap(sa, ta, sb, tb), 0.f};
                if (bestSlack > 0) {
                    best.distance = gjk.Gap(bestShape[0], bestPose[0], bestShape[1], bestPose[1]);
                    bestSlack = 0;
                }
            }
            if (gap.distance < best.distance) {
                best = {{pa, pb}, {ia, ib}, gap.distance};
                bestShape[0] = sa;
                bestShape[1] = sb;
                bestPose[0] = ta;
                bestPose[1] = tb;
                bestSlack = gap.slack;
            }
        });
    });
    if (best.distance < 1e9f) static_cast<OverlapDispatcher&>(dispatcher).overlaps.push_back(best);
}

}  // namespace

PhysicsBullet::PhysicsBullet() {
    dispatcher.setNearCallback(&NearCallback);
}

void PhysicsWorld::GatherPairs() {
    std::vector<Event> exits, enters, stays, hits;

    // 1. Candidates: trigger overlaps of the near phase, and the solid
    //    contacts of Bullet's manifolds (deepest point of each).
    std::vector<Contact> found;
    found.reserve(bt_->dispatcher.overlaps.size() +
                  static_cast<size_t>(bt_->dispatcher.getNumManifolds()));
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
    // Most pairs of a step are known ones (each a stay, when it has a trigger).
    stays.reserve(found.size());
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
    const Component::ContactCall call = e.kind == Event::Kind::Enter  ? Component::kTriggerEnter
                                        : e.kind == Event::Kind::Stay ? Component::kTriggerStay
                                        : e.kind == Event::Kind::Exit ? Component::kTriggerExit
                                                                      : Component::kCollisionEnter;
    const auto anyHears = [call](const GameObject* g) {
        for (auto& c : g->components())
            if (c->Hears(call)) return true;
        return false;
    };
    for (int s = 0; s < 2; ++s) {
        if (!e.deliverTo[s] && e.kind != Event::Kind::Enter &&
            e.kind != Event::Kind::CollisionEnter)
            continue;
        const int o = 1 - s;
        Collider* self = e.collider[s].get();
        if (!self || !e.collider[o]) continue;
        GameObject* own = self->gameObject();
        Rigidbody* b = e.body[s].get();
        GameObject* carrier = b && b->gameObject() != own ? b->gameObject() : nullptr;
        // A stay or an exit that no component of either object listens to
        // changes nothing (most stays: a walker's zone on the floor).
        if ((e.kind == Event::Kind::Stay || e.kind == Event::Kind::Exit) && !anyHears(own) &&
            !(carrier && anyHears(carrier)))
            continue;
        if (!pairAlive()) continue;
        if (e.kind == Event::Kind::Enter) pairs_.find(e.key)->second->entered[s] = true;

        Ref<GameObject> targets[2] = {own, carrier};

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
            // Those that listen, held by reference: a callback may destroy
            // the others or this object.
            std::vector<Ref<Component>> comps;
            for (auto& c : g->components())
                if (c->Hears(call)) comps.emplace_back(c.get());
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

}  // namespace cd
