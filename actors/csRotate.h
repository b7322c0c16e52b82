#pragma once
// csRotate: turns its object about its own axes by a fixed number of degrees
// every frame (per frame, not per second: the spin follows the frame rate).
#include "platform/engine/Component.h"

namespace cd {

class csRotate : public Component {
  public:
    float XRotateSpeed = 0;  // degrees per frame
    float YRotateSpeed = 0;
    float ZRotateSpeed = 0;

    void Update() override;

    static void Register();
};

}  // namespace cd
