#include "actors/SmoothMouseLook.h"

#include "actors/smoothFollowPosition.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"

namespace cd {

void SmoothMouseLook::SetCameraFirstLook() {
    const Transform* parent = transform().parent();
    const float pitch = parent ? parent->eulerAngles().x : 0.f;
    float yaw = 0.f;
    if (auto* follow = GetComponent<smoothFollowPosition>())
        if (GameObject* t = follow->target.get()) yaw = t->transform().eulerAngles().y;
    originalRotation = math::Euler({pitch, yaw, 0.f});
}

void SmoothMouseLook::Register() {
    TypeRegistry::Get()
        .Component<SmoothMouseLook>("SmoothMouseLook")
        .Field("rotationX", &SmoothMouseLook::rotationX)
        .Field("rotationY", &SmoothMouseLook::rotationY)
        .Field("originalRotation", &SmoothMouseLook::originalRotation)
        .Method("SetCameraFirstLook", &SmoothMouseLook::SetCameraFirstLook);
}

}  // namespace cd
