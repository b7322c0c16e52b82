#pragma once
// VehicleSceneManager: knows which car the player drives. Registering a car
// as the player vehicle gives it control, takes control from every other car
// of the scene (active or not), and points the chase camera at it. The most
// recently created manager is `instance` until it is destroyed.
#include "platform/engine/Component.h"

namespace cd {

class CarController;
class ChaseCamera;

class VehicleSceneManager : public Component {
  public:
    static inline VehicleSceneManager* instance = nullptr;

    // The chase camera to point at the player car; when empty the first
    // ChaseCamera of the scene (active or not) is used.
    Ref<ChaseCamera> activePlayerCamera;
    // The car registered last (read only for callers).
    Ref<CarController> activePlayerVehicle;

    void RegisterPlayerVehicle(CarController* car);
    // Same, by the car's object (for scene bindings and scripts); an object
    // without a car only takes control from every car.
    void RegisterPlayerVehicleObject(GameObject* carObject);
    CarController* playerVehicle() const { return activePlayerVehicle.get(); }

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace cd
