#pragma once
// ArrowPointing: the guiding arrow of a vehicle. Every frame it turns its
// object so that the forward axis points at the target, with the world's up
// kept as up. Without a target it stays still.
//
// With `faceViewer` the arrow turns in the ground plane only (its forward
// level, towards the target), and its first child, the flat arrow shape,
// tilts its face towards the camera that draws, so it never shows edge-on
// as a bar however the view and the target lie.
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace cd {

class ArrowPointing : public Component {
  public:
    Ref<GameObject> target;  // may be empty
    bool faceViewer = false;

    void SetTarget(GameObject* nextTarget) { target = nextTarget; }

    void Update() override;

    static void Register();

  private:
    void FaceViewer(const Vector3& toTarget);
};

}  // namespace cd
