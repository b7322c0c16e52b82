/*
 * Turns its own object towards a target late in the frame, so the target's movement in that frame
 * is already included.
 */
#include "missions/LookAtTargetController.h"

#include <glm/geometric.hpp>

#include "platform/engine/Math.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Time.h"

namespace cd {

void LookAtTargetController::LateUpdate() {
    GameObject* target = Target.get();
    if (!target) return;
    const Vector3 to = target->transform().position() - transform().position();
    // With both objects at the same spot there is no direction to look in, so the rotation is
    // kept.
    if (glm::length(to) < 1e-6f) return;
    if (!smooth) {
        transform().LookAt(target->transform().position());
        return;
    }
    const Quaternion look = math::LookRotation(to);
    // The step is a share of the remaining turn: with damping 6 and a frame of 1/60 second it is
    // 0.1, so the turn slows as it nears the target.
    transform().SetRotation(math::Slerp(transform().rotation(), look, Time::deltaTime * damping));
}

void LookAtTargetController::Register() {
    TypeRegistry::Get()
        .Component<LookAtTargetController>("LookAtTargetController")
        .Field("Target", &LookAtTargetController::Target)
        .Field("smooth", &LookAtTargetController::smooth)
        .Field("damping", &LookAtTargetController::damping);
}

}  // namespace cd
