#pragma once
// SmoothMouseLook: the look camera's pivot (first child of the third-person
// camera). It turns the pivot by accumulated yaw and pitch on top of a base
// orientation; SetCameraFirstLook re-bases that orientation on the walking
// character's heading each time walking control is enabled.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace cd {

class SmoothMouseLook : public Component {
  public:
    float rotationX = 0;                      // accumulated yaw, degrees
    float rotationY = 0;                      // accumulated pitch, degrees
    Quaternion originalRotation{1, 0, 0, 0};  // base that yaw and pitch are added to

    // Base orientation from the pitch of the pivot's parent and the yaw of
    // the character followed by the smoothFollowPosition on this object; the
    // accumulated yaw and pitch stay as they are.
    void SetCameraFirstLook();

    static void Register();
};

}  // namespace cd
