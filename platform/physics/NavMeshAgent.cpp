#include "platform/physics/NavMeshAgent.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/physics/PhysicsBullet.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/services/DevLog.h"

namespace cd {

namespace {
const Vector3 kUp{0, 1, 0};
// Kerbs and steps lower than this pass under the obstacle probe.
constexpr float kStepHeight = 0.3f;
constexpr float kGroundReachDown = 4.f;
// The neighbourhood of static solids an agent keeps reaches this far beyond
// what one step asks about, in x and z.
constexpr float kNearReach = 6.f;
// A Bullet sweep reports contact within a millimetre or so; solids further
// than this from the swept sphere's bounds cannot be met.
constexpr float kSweepClearance = 0.1f;

template <typename T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Where a ray from `from` to `to` enters `box` (placed by `pose`), as the
// fraction of the way, or nothing when it misses or starts inside.
std::optional<float> BoxEntry(const btTransform& pose, const btBoxShape& box, const Vector3& from,
                              const Vector3& to) {
    const btVector3 h = box.getHalfExtentsWithMargin();
    const btVector3 o = pose.invXform(ToBt(from));
    const btVector3 d = pose.invXform(ToBt(to)) - o;
    float enter = -1e30f, exit = 1e30f;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < 1e-12f) {
            if (std::abs(o[i]) > h[i]) return std::nullopt;
            continue;
        }
        const float t1 = (-h[i] - o[i]) / d[i], t2 = (h[i] - o[i]) / d[i];
        enter = std::max(enter, std::min(t1, t2));
        exit = std::min(exit, std::max(t1, t2));
    }
    if (enter > exit || enter < 0 || enter > 1) return std::nullopt;
    return enter;
}

// Where a ray from `o` along `d` (local to a capsule whose segment runs from
// -halfHeight to halfHeight along axis `up`) first meets the capsule, as the
// fraction of `d`, or nothing when it misses or starts inside. A sphere is a
// capsule of no height.
std::optional<float> CapsuleEntry(const btVector3& o, const btVector3& d, int up, float radius,
                                  float halfHeight) {
    const float r2 = radius * radius;
    const float along = std::clamp(o[up], -halfHeight, halfHeight);
    btVector3 nearest(0, 0, 0);
    nearest[up] = along;
    if ((o - nearest).length2() <= r2) return std::nullopt;  // starts inside
    std::optional<float> best;
    auto take = [&](float t) {
        if (t >= 0 && t <= 1 && (!best || t < *best)) best = t;
    };
    // The two end spheres.
    for (float end : {-halfHeight, halfHeight}) {
        btVector3 c(0, 0, 0);
        c[up] = end;
        const btVector3 oc = o - c;
        const float a = d.length2(), b = 2 * oc.dot(d), cc = oc.length2() - r2;
        const float disc = b * b - 4 * a * cc;
        if (a > 0 && disc >= 0) take((-b - std::sqrt(disc)) / (2 * a));
    }
    // The side, between the ends.
    btVector3 op = o, dp = d;
    op[up] = 0;
    dp[up] = 0;
    const float a = dp.length2(), b = 2 * op.dot(dp), cc = op.length2() - r2;
    const float disc = b * b - 4 * a * cc;
    if (a > 1e-12f && disc >= 0) {
        const float t = (-b - std::sqrt(disc)) / (2 * a);
        const float at = o[up] + d[up] * t;
        if (at >= -halfHeight && at <= halfHeight) take(t);
    }
    return best;
}

// Where a straight ray from `from` to `to` first meets static solid `s`, as
// the fraction of the way; nothing when it misses or starts inside, and a
// negative value when the shape is none of those the engine makes.
std::optional<float> Entry(const PhysicsWorld::StaticSolid& s, const Vector3& from,
                           const Vector3& to) {
    const btTransform& pose = s.object->getWorldTransform();
    const btCollisionShape* shape = s.object->getCollisionShape();
    switch (shape->getShapeType()) {
        case BOX_SHAPE_PROXYTYPE:
            return BoxEntry(pose, *static_cast<const btBoxShape*>(shape), from, to);
        case SPHERE_SHAPE_PROXYTYPE: {
            const btVector3 o = pose.invXform(ToBt(from));
            return CapsuleEntry(o, pose.invXform(ToBt(to)) - o, 1,
                                static_cast<const btSphereShape*>(shape)->getRadius(), 0);
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto* c = static_cast<const btCapsuleShape*>(shape);
            const btVector3 o = pose.invXform(ToBt(from));
            return CapsuleEntry(o, pose.invXform(ToBt(to)) - o, c->getUpAxis(), c->getRadius(),
                                c->getHalfHeight());
        }
        default:
            return -1.f;
    }
}
}  // namespace

NavMeshAgent::~NavMeshAgent() {
    if (world_) world_->Unregister(this);
}

void NavMeshAgent::OnEnable() {
    if (auto* pw = PhysicsWorld::Of(gameObject()->world())) pw->Register(this);
}

void NavMeshAgent::OnDisable() {
    if (world_) world_->Unregister(this);
    currentSpeed_ = 0;
    velocity_ = Vector3(0);
}

bool NavMeshAgent::SetDestination(const Vector3& target) {
    destination_ = target;
    hasPath_ = true;
    if (!isActiveAndEnabled()) {
        DevLog::Warning("SetDestination called on an inactive agent '" + gameObject()->name + "'");
        return false;
    }
    return true;
}

void NavMeshAgent::ResetPath() {
    hasPath_ = false;
    currentSpeed_ = 0;
    velocity_ = Vector3(0);
}

// Ignores stoppingDistance, so an agent that has arrived still reports roughly that distance.
float NavMeshAgent::remainingDistance() const {
    if (!hasPath_) return 0;
    Vector3 d = destination_ - (transform().position() - kUp * baseOffset);
    d.y = 0;
    return glm::length(d);
}

void NavMeshAgent::Warp(const Vector3& position) {
    transform().SetPosition(position);
    currentSpeed_ = 0;
}

void NavMeshAgent::KeepNear(const PhysicsWorld& world, const Vector3& lo, const Vector3& hi) {
    if (nearWorld_ == &world && nearRevision_ == world.staticRevision() && lo.x >= nearMin_.x &&
        lo.z >= nearMin_.z && hi.x <= nearMax_.x && hi.z <= nearMax_.z)
        return;
    constexpr float kTall = 1e30f;
    nearMin_ = Vector3(lo.x - kNearReach, -kTall, lo.z - kNearReach);
    nearMax_ = Vector3(hi.x + kNearReach, kTall, hi.z + kNearReach);
    nearWorld_ = &world;
    nearRevision_ = world.staticRevision();
    near_.clear();
    world.StaticSolidsIn(nearMin_, nearMax_, near_);
}

bool NavMeshAgent::Own(const GameObject* g) const {
    return g == gameObject() || g->transform().IsChildOf(&transform());
}

std::optional<float> NavMeshAgent::GroundBelow(const PhysicsWorld& world, const Vector3& from,
                                               const Vector3& to) {
    KeepNear(world, from, from);
    std::optional<float> best;
    for (const auto& s : near_) {
        if (from.x < s.min.x || from.x > s.max.x || from.z < s.min.z || from.z > s.max.z ||
            s.max.y < to.y || s.min.y > from.y)
            continue;
        // What a ray sees: layers 0-31, not the agent's own colliders.
        if (s.owner->layer < 0 || s.owner->layer >= 32 || Own(s.owner)) continue;
        const btTransform& pose = s.object->getWorldTransform();
        float y;
        if (s.box && pose.getBasis()[1][1] == 1.f) {
            // Upright (turned about the vertical at most): its top, where the
            // feet are inside its outline and the ray starts above it.
            const auto& box = *static_cast<const btBoxShape*>(s.object->getCollisionShape());
            const btVector3 h = box.getHalfExtentsWithMargin();
            y = pose.getOrigin().y() + h.y();
            if (y > from.y || y < to.y) continue;
            const btVector3 local = pose.invXform(btVector3(from.x, y, from.z));
            if (std::abs(local.x()) > h.x() || std::abs(local.z()) > h.z()) continue;
        } else {
            const auto f = Entry(s, from, to);
            if (!f) continue;
            if (*f < 0) {  // a shape of no known form: Bullet's ray
                auto hit = world.RayStatic(from, to, gameObject());
                return hit ? std::optional<float>(hit->point.y) : std::nullopt;
            }
            y = from.y + (to.y - from.y) * *f;
        }
        if (!best || y > *best) best = y;
    }
    return best;
}

bool NavMeshAgent::MayMeetStatic(const PhysicsWorld& world, float radius, const Vector3& a,
                                 const Vector3& b) {
    const Vector3 lo = glm::min(a, b) - Vector3(radius + kSweepClearance);
    const Vector3 hi = glm::max(a, b) + Vector3(radius + kSweepClearance);
    KeepNear(world, lo, hi);
    for (const auto& s : near_)
        if (s.max.x >= lo.x && s.min.x <= hi.x && s.max.y >= lo.y && s.min.y <= hi.y &&
            s.max.z >= lo.z && s.min.z <= hi.z && !Own(s.owner))
            return true;
    return false;
}

void NavMeshAgent::Advance(float dt, PhysicsWorld& world) {
    if (!hasPath_ || isStopped || dt <= 0) {
        currentSpeed_ = 0;
        velocity_ = Vector3(0);
        return;
    }
    Transform& t = transform();
    const Vector3 pos = t.position();
    const Vector3 feet = pos - kUp * baseOffset;
    Vector3 to = destination_ - feet;
    to.y = 0;
    const float dist = glm::length(to);
    const float left = dist - std::max(stoppingDistance, 0.f);
    if (left <= 1e-3f) {
        currentSpeed_ = 0;
        velocity_ = Vector3(0);
        return;
    }
    const Vector3 dir = to / dist;

    // 1. Speed: accelerate towards `speed`, brake so as to stop on the mark.
    float wanted = speed;
    if (autoBraking) wanted = std::min(wanted, std::sqrt(2 * acceleration * left) + 0.1f);
    const float dv = acceleration * dt;
    currentSpeed_ = std::clamp(wanted, currentSpeed_ - dv, currentSpeed_ + dv);
    currentSpeed_ = std::max(currentSpeed_, 0.f);
    Vector3 move = dir * std::min(currentSpeed_ * dt, left);

    // 2. Slide along static obstacles met at knee height.
    const float probe = std::max(radius, 0.05f);
    const Vector3 knee = feet + kUp * (probe + kStepHeight);
    if (glm::length(move) > 1e-6f && MayMeetStatic(world, probe, knee, knee + move)) {
        if (auto hit = world.SweepSphereStatic(probe, knee, knee + move, gameObject())) {
            const float len = glm::length(move);
            const Vector3 allowed = move * std::max(hit->fraction - 0.01f / len, 0.f);
            Vector3 rest = move - allowed;
            Vector3 nh(hit->normal.x, 0, hit->normal.z);
            if (glm::length(nh) > 1e-6f) {
                nh = glm::normalize(nh);
                rest -= nh * glm::dot(rest, nh);
            }
            const Vector3 from = knee + allowed;
            if (glm::length(rest) > 1e-6f) {
                if (auto again = world.SweepSphereStatic(probe, from, from + rest, gameObject()))
                    rest *= std::max(again->fraction - 0.01f / glm::length(rest), 0.f);
            }
            move = allowed + rest;
        }
    }

    // 3. Feet onto the static ground below (the agent never falls), exactly.
    Vector3 next = feet + move;
    const float above = std::max(height * 0.5f, kStepHeight * 2);
    if (auto ground = GroundBelow(world, next + kUp * above, next - kUp * kGroundReachDown))
        next.y = *ground;
    const Vector3 newPos = next + kUp * baseOffset;
    velocity_ = (newPos - pos) / dt;

    // 4. Turn towards the walking direction. A walker keeps its heading for
    // many steps: the turn is worked out again only when the heading, the
    // rotation it starts from or the most it may turn differ in a bit.
    Quaternion rot = t.rotation();
    Vector3 flat(move.x, 0, move.z);
    if (updateRotation && glm::length(flat) > 1e-6f) {
        const Vector3 heading = glm::normalize(flat);
        const float maxTurn = angularSpeed * dt;
        Turn& k = turn_;
        if (!k.known || !SameBits(heading, k.heading) || !SameBits(rot, k.from) ||
            !SameBits(maxTurn, k.maxTurn)) {
            if (!k.known || !SameBits(heading, k.heading)) k.want = math::LookRotation(heading);
            k.known = true;
            k.heading = heading;
            k.from = rot;
            k.maxTurn = maxTurn;
            const float angle = math::Angle(rot * Vector3(0, 0, 1), heading);
            k.turned = angle <= maxTurn || angle < 1e-3f
                           ? k.want
                           : math::Slerp(rot, k.want, maxTurn / angle);
        }
        rot = k.turned;
    }
    if (updatePosition)
        t.SetPositionAndRotation(newPos, rot);
    else if (updateRotation)
        t.SetRotation(rot);
}

}  // namespace cd
