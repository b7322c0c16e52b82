#pragma once
// Tweens move an object's local position to a target over a duration, from
// where the object is when the tween starts, on unscaled time (UI keeps moving
// while the game is paused). A new tween on the same object replaces the
// running one. Linear in time.
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace cd {

class GameObject;

class TweenRunner {
  public:
    void MoveLocal(GameObject* object, const Vector3& target, float duration);
    bool IsTweening(const GameObject* object) const;
    // Advances every tween by dt seconds; finished or orphaned tweens end.
    void Advance(float dt);
    void Clear() { tweens_.clear(); }
    size_t Count() const { return tweens_.size(); }

  private:
    struct Tween {
        Ref<GameObject> object;
        Vector3 from, to;
        float duration, elapsed;
    };
    std::vector<Tween> tweens_;
};

}  // namespace cd
