#pragma once
// VehicleWheelsRotation: spins the four wheels of a vehicle that is not
// physically driven (a parked, shown or scripted car) as if it rolled at
// `speed`: each frame every wheel turns about its own X axis by
// speed x frame time / wheelRadius radians.
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace cd {

class VehicleWheelsRotation : public Component {
  public:
    Ref<GameObject> FL, FR, RL, RR;  // the wheels
    float speed = 0;                 // units per second
    float wheelRadius = 0.35f;       // units

    // Degrees per radian, as the wheel turn is converted.
    static constexpr float kRad2Deg = 57.29578f;

    void Update() override;

    static void Register();

  private:
    bool warned_ = false;
};

}  // namespace cd
