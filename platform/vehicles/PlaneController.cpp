#include "platform/vehicles/PlaneController.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Time.h"
#include "platform/physics/PhysicsWorld.h"

namespace cd {

void PlaneController::Awake() {
    body_ = GetComponent<Rigidbody>();
}

float PlaneController::airSpeed() const {
    const Rigidbody* rb = body_.get();
    return rb ? glm::dot(rb->velocity(), transform().forward()) : 0.f;
}

void PlaneController::FixedUpdate() {
    Rigidbody* rb = body_.get();
    if (!rb) body_ = rb = GetComponent<Rigidbody>();
    if (!rb || !rb->inWorld() || rb->isKinematic) return;
    PhysicsWorld* pw = rb->physicsWorld();
    const float dt = Time::deltaTime;
    const Transform& t = transform();
    const Vector3 fwd = t.forward(), up = t.up(), right = t.right();
    const Vector3 vel = rb->velocity();
    const float v = glm::dot(vel, fwd);
    const float g = -pw->gravity().y;

    float throttle = 0, brake = 0, pitch = 0, roll = 0, yaw = 0;
    if (canControl) {
        throttle = math::Clamp01(Input::GetAxis(axis::kThrottle));
        brake = math::Clamp01(Input::GetAxis(axis::kBrake));
        pitch = math::Clamp(Input::GetAxis(axis::kLift), -1.f, 1.f);
        roll = math::Clamp(Input::GetAxis(axis::kSteer), -1.f, 1.f);
        yaw = math::Clamp(Input::GetAxis(axis::kYaw), -1.f, 1.f);
    }
    const Vector3 pos = t.position();
    grounded_ = pw->RaySolid(pos, pos - Vector3(0, groundClearance + 0.3f, 0), rb).has_value();

    // 1. Forces, as accelerations so the tuning holds for any mass.
    const float share = maxSpeed > 0 ? v / maxSpeed : 0.f;
    Vector3 acc = fwd * (thrust * throttle - thrust * share * std::abs(share));
    const float carry = takeOffSpeed > 0 && v > 0 ? (v / takeOffSpeed) * (v / takeOffSpeed) : 0.f;
    acc += up * (g * std::min(carry, maxLift));
    acc -= right * (glm::dot(vel, right) * sideSlipDamping);
    // The air also resists motion along the wings' lift, so the path
    // follows the nose: the spare lift of a fast plane gives a gentle climb,
    // and a lowered nose descends.
    acc -= up * (glm::dot(vel, up) * liftSlipDamping);
    if (grounded_ && brake > 0 && dt > 0)
        acc -= fwd * std::copysign(std::min(wheelBrake * brake, std::abs(v) / dt), v);
    rb->AddForce(acc, ForceMode::Acceleration);

    // 2. Turning: the controls set the spin, in the plane's own axes.
    const float authority = takeOffSpeed > 0 ? math::Clamp01(v / takeOffSpeed) : 1.f;
    Vector3 spin(-pitch * pitchRate * authority, yaw * yawRate * authority,
                 -roll * rollRate * authority);
    if (grounded_) {
        spin.y = math::Clamp(yaw + roll, -1.f, 1.f) * groundTurnRate;
        spin.z = 0;
        if (authority < 0.9f) spin.x = 0;  // the nose lifts only near flying speed
    }
    Vector3 w = t.rotation() * (spin * math::kDeg2Rad);
    if (!grounded_) {
        // A banked plane turns its nose with its path, as in a coordinated
        // turn: yaw rate g tan(bank) / speed about the world's up axis.
        const float bank = std::asin(math::Clamp(-right.y, -1.f, 1.f));
        const float limited = math::Clamp(bank, -1.2f, 1.2f);
        w.y += g * std::tan(limited) / std::max(v, takeOffSpeed * 0.5f) * authority;
    }
    rb->SetAngularVelocity(w);
}

}  // namespace cd
