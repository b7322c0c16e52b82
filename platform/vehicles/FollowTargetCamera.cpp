/*
 * Eases the object toward Target by a share of the remaining gap each physics step, so it closes
 * fast from afar and slows as it arrives.
 */
#include "platform/vehicles/FollowTargetCamera.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

namespace cd {

void FollowTargetCamera::FixedUpdate() {
    GameObject* target = Target.get();
    if (!target) return;
    const float s = Time::deltaTime;  // the step length inside a physics step
    const Transform& t = target->transform();
    Vector3 dir = t.rotation() * Vector3(0, 0, 1);
    const float len = glm::length(dir);
    // Dividing by a zero length would put NaN into the rotation.
    if (len > 0) dir /= len;
    Transform& me = transform();
    me.SetPosition(math::Lerp(me.position(), t.position(), PositionFolowForce * s));
    me.SetRotation(math::Slerp(me.rotation(), math::LookRotation(dir), RotationFolowForce * s));
}

}  // namespace cd
