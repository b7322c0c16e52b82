#pragma once
// smoothFollowPosition: keeps the look camera's pivot at the walking
// character: `distance` behind it along the world's forward axis, at a
// height that follows the character's height plus `height` with damping.
// Runs after every frame's movement.
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace cd {

class smoothFollowPosition : public Component {
  public:
    Ref<GameObject> target;   // the followed character
    float distance = 10;      // metres behind along world forward
    float height = 5;         // metres above the target
    float heightDamping = 0;  // per second

    void LateUpdate() override;

    static void Register();
};

}  // namespace cd
