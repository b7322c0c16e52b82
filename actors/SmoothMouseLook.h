#pragma once
// SmoothMouseLook: the look camera's pivot (first child of the third-person
// camera). Every frame it adds the look deltas of the InputControl on the
// same object to an accumulated yaw (`rotationX`) and pitch (`rotationY`),
// clamps them, and turns the pivot smoothly towards `originalRotation` x yaw
// x pitch, with the roll taken out. While the game is paused (time scale 0)
// it does nothing but release and show the pointer.
// SetCameraFirstLook re-bases `originalRotation` on the walking character's
// heading each time walking control is enabled; yaw and pitch are kept.
#include "actors/InputControl.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace cd {

class SmoothMouseLook : public Component {
  public:
    Ref<InputControl> InputComponent;       // own InputControl, fetched on the first frame
    float sensitivity = 4;                  // copied into sensitivityAmt on the first frame
    float sensitivityAmt = 4;               // degrees per unit of look delta
    float minimumX = -360, maximumX = 360;  // yaw limits, degrees
    float minimumY = -85, maximumY = 85;    // pitch limits, degrees
    float rotationX = 0;                    // accumulated yaw, degrees
    float rotationY = 0;                    // accumulated pitch, degrees (+ looks up)
    Quaternion xQuaternion{1, 0, 0, 0};     // yaw of the current frame
    Quaternion yQuaternion{1, 0, 0, 0};     // pitch of the current frame
    float inputY = 0;                       // pitch including recoil
    float horizontalDelta = 0;              // yaw change of the current frame, degrees
    float smoothSpeed = 0.35f;              // fraction of the way per 1/60 s
    float playerMovedTime = 0;  // game time; turns within 0.1 s after it are not smoothed
    Quaternion originalRotation{1, 0, 0, 0};  // base that yaw and pitch are added to
    float recoilX = 0, recoilY = 0;           // kick offsets, degrees
    bool dzAiming = false;                    // while true look input is not accumulated
    bool invertVerticalLook = false;
    bool thirdPerson = false;  // while true the pivot is not turned

    // Base orientation from the pitch of the pivot's parent and the yaw of
    // the character followed by the smoothFollowPosition on this object.
    void SetCameraFirstLook();

    // `angle` wrapped by a remainder of 360 (keeping its sign), then clamped.
    static float ClampAngle(float angle, float min, float max);

    void Start() override;
    void Update() override;

    static void Register();
};

}  // namespace cd
