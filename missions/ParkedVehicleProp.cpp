/*
 * Checks the vehicle every frame and switches the prop off, with no way back on from here.
 */
#include "missions/ParkedVehicleProp.h"

#include "platform/engine/Reflection.h"

namespace cd {

void ParkedVehicleProp::Update() {
    // A vehicle under a hidden parent does not count as shown.
    if (GameObject* v = vehicle.get(); v && v->activeInHierarchy()) gameObject()->SetActive(false);
}

void ParkedVehicleProp::Register() {
    TypeRegistry::Get()
        .Component<ParkedVehicleProp>("ParkedVehicleProp")
        .Field("vehicle", &ParkedVehicleProp::vehicle);
}

}  // namespace cd
