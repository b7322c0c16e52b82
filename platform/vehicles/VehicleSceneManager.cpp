/*
 * Hands control to one car at a time and turns the chase camera to it, with Awake and OnDestroy
 * claiming and releasing the shared instance.
 */
#include "platform/vehicles/VehicleSceneManager.h"

#include "platform/engine/SingleInstance.h"
#include "platform/engine/World.h"
#include "platform/vehicles/CarController.h"
#include "platform/vehicles/ChaseCamera.h"

namespace cd {

void VehicleSceneManager::Awake() {
    ClaimInstance(this, instance);
}

void VehicleSceneManager::OnDestroy() {
    ReleaseInstance(this, instance);
}

void VehicleSceneManager::RegisterPlayerVehicle(CarController* car) {
    World* w = gameObject()->world();
    // A null car matches none, so every car loses control; the camera then keeps its target.
    for (CarController* c : w->FindObjectsOfType<CarController>(true))
        c->canControl = c == car;
    activePlayerVehicle = car;
    if (!car) return;
    ChaseCamera* cam = activePlayerCamera.get();
    // The camera found is not stored, so the next registration searches again.
    if (!cam) cam = w->FindObjectOfType<ChaseCamera>(true);
    if (cam) cam->SetTarget(car->gameObject());
}

void VehicleSceneManager::RegisterPlayerVehicleObject(GameObject* carObject) {
    RegisterPlayerVehicle(carObject ? carObject->GetComponent<CarController>() : nullptr);
}

}  // namespace cd
