#include "actors/CameraPullIn.h"

#include <algorithm>

#include "actors/smoothFollowPosition.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"

namespace cd {
namespace {

// Whether `g` is `root` or lies below it.
bool Within(const GameObject* g, const GameObject* root) {
    if (!root) return false;
    for (const Transform* t = g ? &g->transform() : nullptr; t; t = t->parent())
        if (t->gameObject() == root) return true;
    return false;
}

}  // namespace

void CameraPullIn::Start() {
    if (Transform* eye = transform().GetChild(0)) wanted_ = eye->localPosition();
    started_ = true;
}

void CameraPullIn::LateUpdate() {
    Transform* eye = transform().GetChild(0);
    if (!eye || !started_) return;
    const Vector3 from = transform().position();
    const Vector3 to = transform().TransformPoint(wanted_);
    const Vector3 along = to - from;
    const float length = glm::length(along);
    if (length < 1e-4f) {
        eye->SetLocalPosition(wanted_);
        return;
    }
    const Vector3 dir = along / length;
    const auto* follow = GetComponent<smoothFollowPosition>();
    const GameObject* self = follow ? follow->target.get() : nullptr;

    // The first solid hit that is not the followed character; a ray that
    // meets the character is cast again from just beyond it.
    float start = 0;
    for (int tries = 0; tries < 4 && start < length + margin; ++tries) {
        auto hit =
            Physics::Raycast(from + dir * start, dir, length + margin - start, layerMask, false);
        if (!hit) break;
        const float at = start + hit->distance;
        if (Within(hit->gameObject, self)) {
            start = at + 0.05f;
            continue;
        }
        // Never past the hit: closer than twice `margin` it takes half the way.
        const float d = at > 2 * margin ? std::min(at - margin, length) : at * 0.5f;
        eye->SetPosition(from + dir * d);
        return;
    }
    eye->SetLocalPosition(wanted_);
}

void CameraPullIn::Register() {
    TypeRegistry::Get()
        .Component<CameraPullIn>("CameraPullIn")
        .Field("margin", &CameraPullIn::margin)
        .Field("layerMask", &CameraPullIn::layerMask);
}

}  // namespace cd
