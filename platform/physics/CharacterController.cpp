#include "platform/physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/physics/PhysicsWorld.h"

namespace cd {

namespace {
const Vector3 kUp{0, 1, 0};
constexpr int kSlideIterations = 4;
}  // namespace

CharacterController::CharacterController() = default;

ColliderShape CharacterController::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.radius = radius;
    s.height = height;
    s.direction = 1;
    return s;
}

int CharacterController::Move(const Vector3& offset) {
    PhysicsWorld* pw = PhysicsWorld::Of(gameObject()->world());
    if (!pw || !inWorld()) return kCollidedNone;
    if (glm::length(offset) < minMoveDistance) return flags_;

    Transform& t = transform();
    const Vector3 s = t.lossyScale();
    const float r = std::max(radius * std::max(std::abs(s.x), std::abs(s.z)), 1e-3f);
    const float h = std::max(height * std::abs(s.y), 2 * r);
    const float skin = std::max(skinWidth, 1e-4f);
    const float cosSlope = std::cos(math::Clamp(slopeLimit, 0.f, 90.f) * math::kDeg2Rad);
    auto placeCenter = [&](const Vector3& c) {
        t.SetPosition(t.position() + (c - t.TransformPoint(center)));
        pw->SyncNow(this);
    };

    const Vector3 start = t.TransformPoint(center);
    int flags = kCollidedNone;

    // 1. Out of anything the capsule was left overlapping (a body moved
    //    into it, or it was placed inside a wall).
    for (int i = 0; i < 3; ++i) {
        const Vector3 push = pw->PenetrationPush(this);
        if (glm::length(push) < 1e-4f) break;
        placeCenter(t.TransformPoint(center) + push);
    }
    Vector3 pos = t.TransformPoint(center);

    // Sweeps the capsule by `motion` and a skin further, and stops a skin
    // short of what it meets. Returns the part of `motion` travelled.
    auto sweep = [&](const Vector3& motion, Vector3& normal) -> float {
        const float len = glm::length(motion);
        if (len < 1e-7f) return 1.f;
        const Vector3 dir = motion / len;
        auto hit = pw->SweepCapsule(r, h, pos, pos + dir * (len + skin), this);
        const float travel = hit ? std::max(hit->fraction * (len + skin) - skin, 0.f) : len;
        if (travel >= len) {
            pos += motion;
            return 1.f;
        }
        pos += dir * travel;
        normal = hit->normal;
        return travel / len;
    };

    const Vector3 horizontal(offset.x, 0, offset.z);
    const float rise = std::max(offset.y, 0.f);
    const float fall = std::max(-offset.y, 0.f);

    // 2. Up: the rise, plus the step height when walking on ground.
    const float stepUp = glm::length(horizontal) > 1e-6f && grounded_ ? stepOffset : 0.f;
    float climbed = 0;
    if (rise + stepUp > 0) {
        Vector3 n;
        const Vector3 before = pos;
        if (sweep(kUp * (rise + stepUp), n) < 1.f && rise > 0) flags |= kCollidedAbove;
        climbed = pos.y - before.y;
    }

    // 3. Across, sliding along what is met. Walls slide horizontally so the
    //    capsule does not climb them; walkable slopes are followed.
    Vector3 rest = horizontal;
    for (int i = 0; i < kSlideIterations && glm::length(rest) > 1e-6f; ++i) {
        Vector3 n;
        const float f = sweep(rest, n);
        if (f >= 1.f) break;
        Vector3 left = rest * (1.f - f);
        if (n.y < cosSlope) {
            flags |= kCollidedSides;
            Vector3 nh(n.x, 0, n.z);
            if (glm::length(nh) > 1e-6f) {
                nh = glm::normalize(nh);
                left -= nh * glm::dot(left, nh);
            }
        } else {
            left -= n * glm::dot(left, n);
        }
        rest = left;
    }

    // 4. Down: what was climbed for the step plus the fall, and two skins
    //    further to find the ground under a capsule that only moved sideways.
    const float down = std::max(climbed - rise, 0.f) + fall;
    {
        const float reach = down + 2 * skin;
        const Vector3 probeFrom = pos;
        auto hit = pw->SweepCapsule(r, h, pos, pos - kUp * reach, this);
        const float travel = hit ? std::max(hit->fraction * reach - skin, 0.f) : reach;
        pos = probeFrom - kUp * std::min(travel, down);
        if (hit) {
            // Standing means touching with the lower cap, also on the edge of
            // a kerb whose contact normal is steep; the slope limit only
            // decides what the capsule may walk up.
            const float capCentre = probeFrom.y - hit->fraction * reach - (h * 0.5f - r);
            if (hit->normal.y >= cosSlope || hit->point.y < capCentre)
                flags |= kCollidedBelow;
            else
                flags |= kCollidedSides;
        }
    }

    placeCenter(pos);
    const float dt = Time::deltaTime;
    velocity_ = dt > 0 ? (pos - start) / dt : Vector3(0);
    flags_ = flags;
    grounded_ = (flags & kCollidedBelow) != 0;
    return flags;
}

bool CharacterController::SimpleMove(const Vector3& speed) {
    const float dt = Time::deltaTime;
    if (grounded_) fallSpeed_ = 0;
    fallSpeed_ += PhysicsWorld::Of(gameObject()->world())
                      ? PhysicsWorld::Of(gameObject()->world())->gravity().y * dt
                      : -9.81f * dt;
    Move(Vector3(speed.x * dt, fallSpeed_ * dt, speed.z * dt));
    if (grounded_) fallSpeed_ = 0;
    return grounded_;
}

}  // namespace cd
