/*
 * Turns each assigned wheel every frame by the angle it would roll at `speed`, and holds all
 * wheels still when the radius is unusable.
 */
#include "actors/VehicleWheelsRotation.h"

#include "platform/engine/Reflection.h"
#include "platform/engine/Time.h"
#include "platform/services/DevLog.h"

namespace cd {

void VehicleWheelsRotation::Update() {
    // A wheel without a radius would turn by an infinite angle and leave its
    // placement undefined; it stands still instead.
    if (!(wheelRadius > 0)) {
        // `warned_` is not cleared here, so a component warns once, not every frame.
        if (!warned_)
            DevLog::Warning("VehicleWheelsRotation on '" + gameObject()->name +
                            "': wheelRadius must be above 0");
        warned_ = true;
        return;
    }
    // Distance over radius is radians: speed 7 for 0.02 s at radius 0.35 gives 0.4, about 22.9
    // degrees.
    const float degrees = speed * Time::deltaTime / wheelRadius * kRad2Deg;
    // Unset wheels are skipped.
    for (const Ref<GameObject>* w : {&FL, &FR, &RL, &RR})
        if (GameObject* g = w->get()) g->transform().Rotate({degrees, 0, 0});
}

void VehicleWheelsRotation::Register() {
    TypeRegistry::Get()
        .Component<VehicleWheelsRotation>("VehicleWheelsRotation")
        .Field("FL", &VehicleWheelsRotation::FL)
        .Field("FR", &VehicleWheelsRotation::FR)
        .Field("RL", &VehicleWheelsRotation::RL)
        .Field("RR", &VehicleWheelsRotation::RR)
        .Field("speed", &VehicleWheelsRotation::speed)
        .Field("wheelRadius", &VehicleWheelsRotation::wheelRadius);
}

}  // namespace cd
