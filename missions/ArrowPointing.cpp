#include "missions/ArrowPointing.h"

#include <glm/geometric.hpp>

#include "platform/engine/Reflection.h"
#include "platform/render/Camera.h"

namespace cd {

void ArrowPointing::Update() {
    GameObject* t = target.get();
    if (!t) return;
    if (!faceViewer) {
        transform().LookAt(t->transform().position());
        return;
    }
    Vector3 toTarget = t->transform().position() - transform().position();
    toTarget.y = 0;
    if (glm::dot(toTarget, toTarget) < 1e-6f) return;
    toTarget = glm::normalize(toTarget);
    transform().SetRotation(math::LookRotation(toTarget));
    FaceViewer(toTarget);
}

void ArrowPointing::FaceViewer(const Vector3& forward) {
    const auto& kids = transform().children();
    Camera* camera = Camera::main();
    if (kids.empty() || !camera) return;
    Transform& shape = *kids.front();
    Vector3 toCamera = camera->transform().position() - shape.position();
    if (glm::dot(toCamera, toCamera) < 1e-6f) return;
    toCamera = glm::normalize(toCamera);
    // The face turns most of the way to the viewer and keeps some of the
    // sky above it; the point stays along the target's direction as far as
    // the tilted face allows.
    const Vector3 face = glm::normalize(Vector3(0, 0.6f, 0) + toCamera);
    Vector3 along = forward - face * glm::dot(forward, face);
    if (glm::dot(along, along) < 1e-6f) along = Vector3(0, 1, 0) - face * face.y;
    if (glm::dot(along, along) < 1e-6f) return;
    shape.SetRotation(math::LookRotation(glm::normalize(along), face));
}

void ArrowPointing::Register() {
    TypeRegistry::Get()
        .Component<ArrowPointing>("ArrowPointing")
        .Field("target", &ArrowPointing::target)
        .Field("faceViewer", &ArrowPointing::faceViewer)
        .Method("SetTarget", &ArrowPointing::SetTarget);
}

}  // namespace cd
