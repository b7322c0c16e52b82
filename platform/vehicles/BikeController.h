#pragma once
// BikeController: the car model tuned as a motorbike: a light, short and
// narrow raycast vehicle with quick steering, held upright by a balance
// assist (the frame is brought back to level about its forward axis at
// `uprightStrength` per second), with an optional visual body that leans
// into turns. Controls and the `canControl` switch are the car's.
#include "platform/vehicles/CarController.h"

namespace cd {

class BikeController : public CarController {
  public:
    BikeController();

    float uprightStrength = 10.f;  // per second
    float leanAngle = 25.f;        // visual lean at full steer and speed, degrees
    Ref<GameObject> leanBody;      // optional visual leaned about its own z axis

    // Roll of the frame from upright, degrees (right side down is positive).
    float roll() const;

  protected:
    void AfterDrive(float dt) override;
};

}  // namespace cd
