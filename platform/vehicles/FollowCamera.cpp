/*
 * Holds the camera at an offset in its target's frame and looks at a second offset point. Follow
 * either jumps there, as on Start and SetTarget, or closes part of the gap each frame that game
 * time moves.
 */
#include "platform/vehicles/FollowCamera.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

namespace cd {

void FollowCamera::SetTarget(GameObject* object) {
    target = object;
    SnapToTarget();
}

void FollowCamera::SnapToTarget() {
    Follow(0, true);
}

void FollowCamera::Start() {
    SnapToTarget();
}

void FollowCamera::LateUpdate() {
    if (Time::deltaTime > 0) Follow(Time::deltaTime, false);
}

void FollowCamera::Follow(float dt, bool snap) {
    GameObject* t = target.get();
    if (!t) return;
    const Transform& tt = t->transform();
    Quaternion frame = tt.rotation();
    // Keeps only the heading, so a target that pitches or rolls does not swing the offsets.
    if (!followPitchAndRoll) {
        const Vector3 f = tt.forward();
        frame = math::Euler({0, std::atan2(f.x, f.z) * math::kRad2Deg, 0});
    }
    const Vector3 wantedPos = tt.position() + frame * offset;
    const Vector3 look = tt.position() + frame * lookOffset;
    Transform& me = transform();
    const Vector3 pos =
        snap ? wantedPos : math::Lerp(me.position(), wantedPos, positionDamping * dt);
    const Vector3 up = followPitchAndRoll ? frame * Vector3(0, 1, 0) : Vector3(0, 1, 0);
    // The aim is worked out from the eased position, so a lagging camera still turns towards the
    // look point.
    const Quaternion wantedRot = math::LookRotation(look - pos, up);
    const Quaternion rot =
        snap ? wantedRot : math::Slerp(me.rotation(), wantedRot, rotationDamping * dt);
    me.SetPositionAndRotation(pos, rot);
}

}  // namespace cd
