/*
 * Moves a car's attachment object under the helicopter's hook on the first accepted trigger
 * contact, with CarPicked as the latch that shuts out the later ones.
 */
#include "missions/carpickup.h"

#include "platform/engine/Reflection.h"
#include "platform/physics/Collider.h"
#include "platform/services/DevLog.h"
#include "state/Constants.h"

namespace cd {

void carpickup::OnTriggerEnter(Collider& other) {
    if (CarPicked || !other.gameObject()->CompareTag(Constants::tagParking)) return;
    GameObject* hook = HeliHook.get();
    GameObject* car = Carpoint.get();
    if (!hook || !car) {
        DevLog::Error("carpickup on '" + gameObject()->name + "' has no hook or car point");
        return;
    }
    // Set only after both references were found, so a contact that ended in the error above leaves
    // the hook free to try again.
    CarPicked = true;
    car->transform().SetParent(&hook->transform(), false);
    car->transform().SetLocalPosition({0, 0, 0});
    car->transform().SetLocalEulerAngles({0, 0, 0});
    DevLog::Info("CarHanged");
}

void carpickup::Register() {
    TypeRegistry::Get()
        .Component<carpickup>("carpickup")
        .Field("HeliHook", &carpickup::HeliHook)
        .Field("Carpoint", &carpickup::Carpoint)
        .Field("CarPicked", &carpickup::CarPicked);
}

}  // namespace cd
