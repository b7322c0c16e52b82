/*
 * Walks an agent towards its goal one physics step at a time. SetDestination only records the
 * goal; Advance turns it into a speed, a slid move, a ground height and a heading. currentSpeed_
 * carries over between steps, while stopping, arriving, warping and disabling reset it, so the
 * next start accelerates from rest.
 */
#include "platform/physics/NavMeshAgent.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/services/DevLog.h"

namespace cd {

namespace {
const Vector3 kUp{0, 1, 0};
// Kerbs and steps lower than this pass under the obstacle probe.
constexpr float kStepHeight = 0.3f;
constexpr float kGroundReachDown = 4.f;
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

void NavMeshAgent::Advance(float dt, PhysicsWorld& world) {
    // Rejecting a zero dt here also protects the division by dt that gives velocity_.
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
    // Past this test dist exceeds 1e-3, so dividing by it is sound. Arrival leaves hasPath_ set.
    if (left <= 1e-3f) {
        currentSpeed_ = 0;
        velocity_ = Vector3(0);
        return;
    }
    const Vector3 dir = to / dist;

    // 1. Speed: accelerate towards `speed`, brake so as to stop on the mark.
    float wanted = speed;
    // The square root is the speed from which constant deceleration stops within left; the extra
    // 0.1 keeps the last stretch from crawling. With acceleration 8 and 0.25 left, the cap is 2.1.
    if (autoBraking) wanted = std::min(wanted, std::sqrt(2 * acceleration * left) + 0.1f);
    const float dv = acceleration * dt;
    currentSpeed_ = std::clamp(wanted, currentSpeed_ - dv, currentSpeed_ + dv);
    currentSpeed_ = std::max(currentSpeed_, 0.f);
    // Capping at left prevents overshooting the stopping point on a long step.
    Vector3 move = dir * std::min(currentSpeed_ * dt, left);

    // 2. Slide along static obstacles met at knee height.
    const float probe = std::max(radius, 0.05f);
    // Raising the centre by the radius plus the step height puts the sphere's lowest point exactly
    // kStepHeight above the feet.
    const Vector3 knee = feet + kUp * (probe + kStepHeight);
    if (glm::length(move) > 1e-6f) {
        if (auto hit = world.SweepSphereStatic(probe, knee, knee + move, gameObject())) {
            const float len = glm::length(move);
            // Stops 0.01 units short of the hit, so the second sweep does not start in contact.
            const Vector3 allowed = move * std::max(hit->fraction - 0.01f / len, 0.f);
            Vector3 rest = move - allowed;
            Vector3 nh(hit->normal.x, 0, hit->normal.z);
            if (glm::length(nh) > 1e-6f) {
                nh = glm::normalize(nh);
                // Removes the part of the leftover move that runs along the wall's normal, leaving
                // the part along the wall.
                rest -= nh * glm::dot(rest, nh);
            }
            const Vector3 from = knee + allowed;
            if (glm::length(rest) > 1e-6f) {
                // The slide is swept too, or it could enter a second wall in a corner; there it is
                // only shortened, not turned again.
                if (auto again = world.SweepSphereStatic(probe, from, from + rest, gameObject()))
                    rest *= std::max(again->fraction - 0.01f / glm::length(rest), 0.f);
            }
            move = allowed + rest;
        }
    }

    // 3. Feet onto the static ground below (the agent never falls).
    Vector3 next = feet + move;
    const float above = std::max(height * 0.5f, kStepHeight * 2);
    // The ray starts above the feet so that rising ground is found; without a hit the feet keep
    // their height.
    if (auto ground =
            world.RayStatic(next + kUp * above, next - kUp * kGroundReachDown, gameObject()))
        next.y = ground->point.y;
    const Vector3 newPos = next + kUp * baseOffset;
    velocity_ = (newPos - pos) / dt;

    // 4. Turn towards the walking direction.
    Quaternion rot = t.rotation();
    Vector3 flat(move.x, 0, move.z);
    if (updateRotation && glm::length(flat) > 1e-6f) {
        const Quaternion want = math::LookRotation(glm::normalize(flat));
        const float angle = math::Angle(rot * Vector3(0, 0, 1), glm::normalize(flat));
        const float maxTurn = angularSpeed * dt;
        // Turns by the fraction of the angle allowed this step: 90 degrees off with 2.4 allowed
        // gives about 0.027. The tiny-angle test avoids dividing by zero.
        rot = angle <= maxTurn || angle < 1e-3f ? want : math::Slerp(rot, want, maxTurn / angle);
    }
    if (updatePosition)
        t.SetPositionAndRotation(newPos, rot);
    else if (updateRotation)
        t.SetRotation(rot);
}

}  // namespace cd
