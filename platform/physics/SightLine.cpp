#include "platform/physics/SightLine.h"

#include <algorithm>

#include "platform/physics/PhysicsBullet.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace cd {

namespace {

// As PhysicsWorld::Raycast bounds an unbounded ray.
constexpr float kLongestRay = 1e5f;
// Bullet's casts meet a volume to well within this; what lies further from
// the ray cannot be hit.
constexpr float kReach = 0.05f;

const LeafBroadphase& Leaves(const PhysicsWorld& world) {
    return *static_cast<const LeafBroadphase*>(world.bulletWorld()->getBroadphase());
}

}  // namespace

SightLine::Seen SightLine::SeenOf(const btBroadphaseProxy& bp, const btCollisionObject& o,
                                  const PhysicsProxy& p) {
    Seen s;
    s.id = p.id;
    s.leaf = bp.m_uniqueId;
    const btTransform& t = o.getWorldTransform();
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            s.pose[r * 3 + c] = t.getBasis()[r][c];
    for (int c = 0; c < 3; ++c) {
        s.pose[9 + c] = t.getOrigin()[c];
        s.bounds[c] = bp.m_aabbMin[c];
        s.bounds[3 + c] = bp.m_aabbMax[c];
    }
    s.shape = o.getCollisionShape();
    s.body = p.bodyOf();
    s.group = p.group;
    if (p.collider) s.layers = p.collider->gameObject()->layer + 1;
    for (const auto& m : p.members)
        s.layers = s.layers * 37 + m.collider->gameObject()->layer + 1;
    return s;
}

template <class Visit>
void SightLine::Walk(const PhysicsWorld& world, const Vector3& min, const Vector3& max,
                     Visit&& visit) {
    // The broadphase's own box test (both of its trees, leaves whose volume
    // meets the box), walked here with a kept stack and no call per leaf.
    auto* broadphase = static_cast<btDbvtBroadphase*>(world.bulletWorld()->getBroadphase());
    const btDbvtVolume box = btDbvtVolume::FromMM(ToBt(min), ToBt(max));
    for (const btDbvt& tree : broadphase->m_sets) {
        if (!tree.m_root) continue;
        stack_.clear();
        stack_.push_back(tree.m_root);
        do {
            const btDbvtNode* n = stack_.back();
            stack_.pop_back();
            if (!Intersect(n->volume, box)) continue;
            if (n->isinternal()) {
                stack_.push_back(n->childs[0]);
                stack_.push_back(n->childs[1]);
                continue;
            }
            const auto* bp = static_cast<const btBroadphaseProxy*>(n->data);
            const auto* o = static_cast<const btCollisionObject*>(bp->m_clientObject);
            const PhysicsProxy* p = ProxyOf(o);
            if (!p || p->group == 0) continue;
            if (!visit(*bp, *o, *p)) return;
        } while (!stack_.empty());
    }
}

void SightLine::Look(const PhysicsWorld& world, const Vector3& min, const Vector3& max) {
    std::vector<std::pair<Seen, Source>> met;
    Walk(world, min, max,
         [&met](const btBroadphaseProxy& bp, const btCollisionObject& o, const PhysicsProxy& p) {
             met.push_back({SeenOf(bp, o, p), Source{&bp, &o, &p}});
             return true;
         });
    std::sort(met.begin(), met.end(),
              [](const auto& a, const auto& b) { return a.first.id < b.first.id; });
    seen_.clear();
    sources_.clear();
    for (const auto& [s, from] : met) {
        seen_.push_back(s);
        sources_.push_back(from);
    }
    leafChanges_ = Leaves(world).changeCount();
}

bool SightLine::Unchanged(const PhysicsWorld& world, const Vector3& min, const Vector3& max) {
    const LeafBroadphase& leaves = Leaves(world);
    const std::uint64_t now = leaves.changeCount();
    if (now - leafChanges_ <= LeafBroadphase::kChanges) {
        // A leaf that did not change meets the box as it did; a seen one
        // that changed may have gone (its source with it).
        const btDbvtVolume box = btDbvtVolume::FromMM(ToBt(min), ToBt(max));
        for (std::uint64_t n = leafChanges_; n < now; ++n) {
            const LeafBroadphase::Change& c = leaves.change(n);
            for (const Seen& s : seen_)
                if (s.leaf == c.uid) return false;
            if (Intersect(c.volume, box)) return false;
        }
        for (size_t i = 0; i < seen_.size(); ++i) {
            const Source& from = sources_[i];
            if (!(SeenOf(*from.leaf, *from.object, *from.proxy) == seen_[i])) return false;
        }
        leafChanges_ = now;
        return true;
    }
    // What meets the box now, against seen_ (sorted by id; ids are unique).
    size_t met = 0;
    bool same = true;
    Walk(world, min, max,
         [&](const btBroadphaseProxy& bp, const btCollisionObject& o, const PhysicsProxy& p) {
             const auto it =
                 std::lower_bound(seen_.begin(), seen_.end(), p.id,
                                  [](const Seen& s, std::uint32_t id) { return s.id < id; });
             same = it != seen_.end() && it->id == p.id && *it == SeenOf(bp, o, p);
             ++met;
             return same;
         });
    if (!same || met != seen_.size()) return false;
    // The same leaves of the same proxies: the sources stand.
    leafChanges_ = now;
    return true;
}

bool SightLine::Cast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                     float maxDistance, int layerMask, bool hitTriggers) {
    ++casts_;
    PhysicsWorld* world = PhysicsWorld::Current();
    const float len = glm::length(direction);
    if (!world || !(len > 1e-9f) || !(maxDistance > 0)) {
        world_ = nullptr;
        return false;
    }
    // Queries see what game code moved since the last step.
    world->SyncPoses();
    const Vector3 end = origin + direction / len * std::min(maxDistance, kLongestRay);
    const Vector3 min = glm::min(origin, end) - Vector3(kReach);
    const Vector3 max = glm::max(origin, end) + Vector3(kReach);
    // The ray and the world first: when they changed, what lies along the
    // line need not be compared.
    const bool same = world == world_ && world->staticRevision() == worldRevision_ &&
                      origin == origin_ && direction == direction_ && maxDistance == maxDistance_ &&
                      layerMask == layerMask_ && hitTriggers == hitTriggers_ &&
                      Unchanged(*world, min, max);
    if (!same) {
        ++asked_;
        world_ = world;
        worldRevision_ = world->staticRevision();
        origin_ = origin;
        direction_ = direction;
        maxDistance_ = maxDistance;
        layerMask_ = layerMask;
        hitTriggers_ = hitTriggers;
        Look(*world, min, max);
        last_ = world->Raycast(origin, direction, maxDistance, layerMask, hitTriggers);
    }
    if (!last_) return false;
    hit = *last_;
    return true;
}

}  // namespace cd
