/*
 * Places its object relative to a target after the frame's updates, easing only the height;
 * without a target it stays put.
 */
#include "actors/smoothFollowPosition.h"

#include "platform/engine/Reflection.h"
#include "platform/engine/Time.h"

namespace cd {

void smoothFollowPosition::LateUpdate() {
    GameObject* t = target.get();
    if (!t) return;
    const Vector3 goal = t->transform().position();
    const float wantedHeight = goal.y + height;
    // The fraction covered is damping times frame time: 3 at 0.02 s closes 6% of the gap, and 0
    // keeps the present height.
    const float newHeight =
        math::Lerp(transform().position().y, wantedHeight, heightDamping * Time::deltaTime);
    Vector3 p = goal - math::Forward() * distance;
    // Replaces the goal's own height; x and z follow undamped.
    p.y = newHeight;
    transform().SetPosition(p);
}

void smoothFollowPosition::Register() {
    TypeRegistry::Get()
        .Component<smoothFollowPosition>("smoothFollowPosition")
        .Field("target", &smoothFollowPosition::target)
        .Field("distance", &smoothFollowPosition::distance)
        .Field("height", &smoothFollowPosition::height)
        .Field("heightDamping", &smoothFollowPosition::heightDamping);
}

}  // namespace cd
