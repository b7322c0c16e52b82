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

}  // namespace

void SightLine::Look(const PhysicsWorld& world, const Vector3& min, const Vector3& max,
                     std::vector<Seen>& out) const {
    struct Collect : btBroadphaseAabbCallback {
        std::vector<Seen>* out = nullptr;
        bool process(const btBroadphaseProxy* bp) override {
            const auto* o = static_cast<const btCollisionObject*>(bp->m_clientObject);
            const PhysicsProxy* p = ProxyOf(o);
            if (!p || p->group == 0) return true;
            Seen s;
            s.id = p->id;
            const btTransform& t = o->getWorldTransform();
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 3; ++c)
                    s.pose[r * 3 + c] = t.getBasis()[r][c];
            for (int c = 0; c < 3; ++c) {
                s.pose[9 + c] = t.getOrigin()[c];
                s.bounds[c] = bp->m_aabbMin[c];
                s.bounds[3 + c] = bp->m_aabbMax[c];
            }
            s.shape = o->getCollisionShape();
            s.body = p->bodyOf();
            s.group = p->group;
            if (p->collider) s.layers = p->collider->gameObject()->layer + 1;
            for (const auto& m : p->members)
                s.layers = s.layers * 37 + m.collider->gameObject()->layer + 1;
            out->push_back(s);
            return true;
        }
    } cb;
    cb.out = &out;
    world.bulletWorld()->getBroadphase()->aabbTest(ToBt(min), ToBt(max), cb);
    std::sort(out.begin(), out.end(), [](const Seen& a, const Seen& b) { return a.id < b.id; });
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
    now_.clear();
    Look(*world, glm::min(origin, end) - Vector3(kReach), glm::max(origin, end) + Vector3(kReach),
         now_);
    const bool same = world == world_ && world->staticRevision() == worldRevision_ &&
                      origin == origin_ && direction == direction_ && maxDistance == maxDistance_ &&
                      layerMask == layerMask_ && hitTriggers == hitTriggers_ && now_ == seen_;
    if (!same) {
        ++asked_;
        world_ = world;
        worldRevision_ = world->staticRevision();
        origin_ = origin;
        direction_ = direction;
        maxDistance_ = maxDistance;
        layerMask_ = layerMask;
        hitTriggers_ = hitTriggers;
        std::swap(seen_, now_);
        last_ = world->Raycast(origin, direction, maxDistance, layerMask, hitTriggers);
    }
    if (!last_) return false;
    hit = *last_;
    return true;
}

}  // namespace cd
