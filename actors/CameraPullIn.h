#pragma once
// CameraPullIn: keeps the look camera out of walls. Sits on the look pivot
// after smoothFollowPosition; the pivot's first child is the camera, whose
// local position in the scene is where it wants to be. Every frame, once the
// pivot has been turned and placed, a ray from the pivot towards that place
// finds the first solid thing on the way; the camera then sits `margin`
// metres in front of it, otherwise at its wanted place. The followed
// character never blocks the view of itself.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/physics/Physics.h"

namespace cd {

class CameraPullIn : public Component {
  public:
    float margin = 0.3f;  // metres left between the camera and what it met
    int layerMask = Physics::kDefaultRaycastLayers;

    void Start() override;
    void LateUpdate() override;

    // The camera's local position when nothing is in the way.
    const Vector3& wantedLocal() const { return wanted_; }

    static void Register();

  private:
    Vector3 wanted_{0, 0, 0};
    bool started_ = false;
};

}  // namespace cd
