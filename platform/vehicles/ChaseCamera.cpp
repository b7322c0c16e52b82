/*
 * Places the camera behind and above its target. Start, LateUpdate and SetTarget all end in
 * Follow, which either jumps to the resting pose or eases towards it, working from the camera's
 * own current pose rather than a stored one.
 */
#include "platform/vehicles/ChaseCamera.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/vehicles/CarController.h"

namespace cd {

namespace {
float LerpAngle(float a, float b, float t) {
    // Takes the shorter way round: from 350 to 10 the difference of -340 becomes 20, so halfway is
    // 360, which is left unwrapped.
    float d = std::fmod(b - a, 360.f);
    if (d > 180.f) d -= 360.f;
    if (d < -180.f) d += 360.f;
    return a + d * math::Clamp01(t);
}
float YawOf(const Vector3& forward) {
    return std::atan2(forward.x, forward.z) * math::kRad2Deg;
}
}  // namespace

void ChaseCamera::SetTarget(GameObject* object) {
    target = object;
    SnapToTarget();
}

CarController* ChaseCamera::playerCar() const {
    GameObject* t = target.get();
    return t ? t->GetComponentInParent<CarController>() : nullptr;
}

void ChaseCamera::SnapToTarget() {
    Follow(0, true);
}

void ChaseCamera::Start() {
    SnapToTarget();
}

void ChaseCamera::LateUpdate() {
    if (Time::deltaTime > 0) Follow(Time::deltaTime, false);
}

void ChaseCamera::Follow(float dt, bool snap) {
    GameObject* t = target.get();
    if (!t) return;
    Transform& me = transform();
    const Vector3 tp = t->transform().position();
    const float wantedYaw = YawOf(t->transform().forward());
    const float wantedHeight = tp.y + height;
    // A damping of 3 over 0.02 seconds closes 6 percent of the gap.
    const float yaw =
        snap ? wantedYaw : LerpAngle(YawOf(me.forward()), wantedYaw, rotationDamping * dt);
    const float h =
        snap ? wantedHeight : math::Lerp(me.position().y, wantedHeight, heightDamping * dt);
    // Distance is measured along the ground; the height is then set on its own.
    Vector3 pos = tp - math::Euler({0, yaw, 0}) * Vector3(0, 0, distance);
    pos.y = h;
    const Vector3 look = tp + Vector3(0, lookAtHeight, 0);
    me.SetPositionAndRotation(pos, math::LookRotation(look - pos));
}

}  // namespace cd
