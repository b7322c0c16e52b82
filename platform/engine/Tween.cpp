/*
 * Keeps at most one running tween per object and moves each by linear interpolation as Advance
 * adds time. Objects are held through Ref, and a tween whose object is gone is skipped, then
 * dropped.
 */
#include "platform/engine/Tween.h"

#include <algorithm>

#include "platform/engine/GameObject.h"

namespace cd {

void TweenRunner::MoveLocal(GameObject* object, const Vector3& target, float duration) {
    if (!object) return;
    // Runs before the duration test so that an immediate move also ends the running tween.
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(),
                                 [&](const Tween& t) { return t.object.get() == object; }),
                  tweens_.end());
    // Advance divides by duration, so zero or less is settled here.
    if (duration <= 0) {
        object->transform().SetLocalPosition(target);
        return;
    }
    tweens_.push_back(
        {Ref<GameObject>(object), object->transform().localPosition(), target, duration, 0.f});
}

bool TweenRunner::IsTweening(const GameObject* object) const {
    return std::any_of(tweens_.begin(), tweens_.end(),
                       [&](const Tween& t) { return t.object.get() == object; });
}

void TweenRunner::Advance(float dt) {
    // Index walk: moving an object never starts tweens, but stay safe anyway.
    for (size_t i = 0; i < tweens_.size(); ++i) {
        Tween& t = tweens_[i];
        GameObject* g = t.object.get();
        if (!g) continue;
        t.elapsed += dt;
        // From 0 to 10 over 2 s, 0.5 s gives f = 0.25 and position 2.5; the cap prevents
        // overshoot.
        const float f = std::min(t.elapsed / t.duration, 1.f);
        g->transform().SetLocalPosition(t.from + (t.to - t.from) * f);
    }
    tweens_.erase(
        std::remove_if(tweens_.begin(), tweens_.end(),
                       [](const Tween& t) { return !t.object.get() || t.elapsed >= t.duration; }),
        tweens_.end());
}

}  // namespace cd
