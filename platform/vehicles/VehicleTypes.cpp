/*
 * Describes the vehicle components to the reflection registry, giving each a name, its fields as
 * member pointers and its callable methods. RegisterVehicleTypes is the entry point: it registers
 * the physics types, then the components one by one. Car and bike share one list through
 * CarFields, while the others chain theirs in place. A member added to one of these classes stays
 * out of its entry until a line for it is added here.
 */
#include "platform/vehicles/VehicleTypes.h"

#include "platform/engine/Reflection.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/vehicles/BikeController.h"
#include "platform/vehicles/CarController.h"
#include "platform/vehicles/ChaseCamera.h"
#include "platform/vehicles/FollowCamera.h"
#include "platform/vehicles/FollowTargetCamera.h"
#include "platform/vehicles/HelicopterController.h"
#include "platform/vehicles/MinimapMarker.h"
#include "platform/vehicles/PlaneController.h"
#include "platform/vehicles/VehicleSceneManager.h"

namespace cd {

namespace {
// Adds the car's members to the builder of T. The member pointers name CarController, so T has to
// be that class or one derived from it. Being a template, it keeps the builder typed as T, and the
// entry is still made for the bike rather than for a plain car.
template <class T>
void CarFields(TypeBuilder<T> b) {
    // Each string is independent of the C++ identifier beside it: renaming a member leaves the
    // registered name as it was, and changing the string changes the name that lookups have to
    // use.
    b.Field("canControl", &CarController::canControl)
        .Field("maxEngineForce", &CarController::maxEngineForce)
        .Field("maxReverseForce", &CarController::maxReverseForce)
        .Field("maxBrakeForce", &CarController::maxBrakeForce)
        .Field("handbrakeForce", &CarController::handbrakeForce)
        .Field("rollingResistance", &CarController::rollingResistance)
        .Field("maxSpeed", &CarController::maxSpeed)
        .Field("maxReverseSpeed", &CarController::maxReverseSpeed)
        .Field("frontWheelDrive", &CarController::frontWheelDrive)
        .Field("rearWheelDrive", &CarController::rearWheelDrive)
        .Field("maxSteerAngle", &CarController::maxSteerAngle)
        .Field("highSpeedSteerAngle", &CarController::highSpeedSteerAngle)
        .Field("steerSpeed", &CarController::steerSpeed)
        .Field("wheelRadius", &CarController::wheelRadius)
        .Field("wheelBase", &CarController::wheelBase)
        .Field("trackWidth", &CarController::trackWidth)
        .Field("wheelHeight", &CarController::wheelHeight)
        .Field("suspensionRestLength", &CarController::suspensionRestLength)
        .Field("suspensionStiffness", &CarController::suspensionStiffness)
        .Field("dampingCompression", &CarController::dampingCompression)
        .Field("dampingRelaxation", &CarController::dampingRelaxation)
        .Field("frictionSlip", &CarController::frictionSlip)
        .Field("rollInfluence", &CarController::rollInfluence)
        .Field("wheelFL", &CarController::wheelFL)
        .Field("wheelFR", &CarController::wheelFR)
        .Field("wheelRL", &CarController::wheelRL)
        .Field("wheelRR", &CarController::wheelRR)
        .Field("flipResetDelay", &CarController::flipResetDelay)
        .Method("speed", &CarController::speed)
        .Method("KPH", &CarController::KPH)
        .Method("wheelsOnGround", &CarController::wheelsOnGround)
        .Method("ResetToUpright", &CarController::ResetToUpright);
}
}  // namespace

// Has no guard of its own, so a second call runs every registration again and relies on the
// registry to accept the repeat.
void RegisterVehicleTypes() {
    RegisterPhysicsTypes();
    auto& r = TypeRegistry::Get();
    CarFields(r.Component<CarController>("CarController"));
    // The argument is evaluated before the call, so the bike's own three fields are added first
    // and the shared car members after them.
    CarFields(r.Component<BikeController>("BikeController")
                  .Field("uprightStrength", &BikeController::uprightStrength)
                  .Field("leanAngle", &BikeController::leanAngle)
                  .Field("leanBody", &BikeController::leanBody));
    // FixedUpdate reads these fields anew each step, so a changed value acts from the next one.
    // They also work together: with the defaults the wings carry the weight at 28 units per second
    // and reach the 1.3 cap near 28 x sqrt(1.3) = 31.9. isGrounded reports the ray cast of the
    // last physics step that ran in full, and airSpeed gives 0 without a body.
    r.Component<PlaneController>("PlaneController")
        .Field("canControl", &PlaneController::canControl)
        .Field("thrust", &PlaneController::thrust)
        .Field("maxSpeed", &PlaneController::maxSpeed)
        .Field("takeOffSpeed", &PlaneController::takeOffSpeed)
        .Field("maxLift", &PlaneController::maxLift)
        .Field("pitchRate", &PlaneController::pitchRate)
        .Field("rollRate", &PlaneController::rollRate)
        .Field("yawRate", &PlaneController::yawRate)
        .Field("groundTurnRate", &PlaneController::groundTurnRate)
        .Field("sideSlipDamping", &PlaneController::sideSlipDamping)
        .Field("liftSlipDamping", &PlaneController::liftSlipDamping)
        .Field("wheelBrake", &PlaneController::wheelBrake)
        .Field("groundClearance", &PlaneController::groundClearance)
        .Method("airSpeed", &PlaneController::airSpeed)
        .Method("isGrounded", &PlaneController::isGrounded);
    // Top speed is not a field: it follows from acceleration over damping, about 10 / 1.2 = 8.3
    // units per second at full forward input, so changing either one moves it.
    r.Component<HelicopterController>("HelicopterController")
        .Field("canControl", &HelicopterController::canControl)
        .Field("liftAcceleration", &HelicopterController::liftAcceleration)
        .Field("moveAcceleration", &HelicopterController::moveAcceleration)
        .Field("yawRate", &HelicopterController::yawRate)
        .Field("horizontalDamping", &HelicopterController::horizontalDamping)
        .Field("verticalDamping", &HelicopterController::verticalDamping)
        .Field("maxTilt", &HelicopterController::maxTilt)
        .Field("tiltSpeed", &HelicopterController::tiltSpeed);
    // VehicleSceneManager calls the same SetTarget when a player car is registered, which replaces
    // a target set earlier by name.
    r.Component<ChaseCamera>("ChaseCamera")
        .Field("target", &ChaseCamera::target)
        .Field("distance", &ChaseCamera::distance)
        .Field("height", &ChaseCamera::height)
        .Field("lookAtHeight", &ChaseCamera::lookAtHeight)
        .Field("heightDamping", &ChaseCamera::heightDamping)
        .Field("rotationDamping", &ChaseCamera::rotationDamping)
        .Method("SetTarget", &ChaseCamera::SetTarget);
    // Writing the target field only swaps the reference, and the camera eases over from where it
    // is; SetTarget starts it at the resting place.
    r.Component<FollowCamera>("FollowCamera")
        .Field("target", &FollowCamera::target)
        .Field("offset", &FollowCamera::offset)
        .Field("lookOffset", &FollowCamera::lookOffset)
        .Field("positionDamping", &FollowCamera::positionDamping)
        .Field("rotationDamping", &FollowCamera::rotationDamping)
        .Field("followPitchAndRoll", &FollowCamera::followPitchAndRoll)
        .Method("SetTarget", &FollowCamera::SetTarget);
    // Target has a capital here, unlike the target of the two cameras above. The field alone is
    // enough to retarget, since FixedUpdate reads it every step.
    r.Component<FollowTargetCamera>("FollowTargetCamera")
        .Field("Target", &FollowTargetCamera::Target)
        .Field("PositionFolowForce", &FollowTargetCamera::PositionFolowForce)
        .Field("RotationFolowForce", &FollowTargetCamera::RotationFolowForce);
    // The name RegisterPlayerVehicle is bound to the overload by object, so callers by name pass
    // the car's GameObject and not its CarController. Instance gets the address of the pointer,
    // not its value, so it can follow managers that come and go after registration.
    r.Component<VehicleSceneManager>("VehicleSceneManager")
        .Field("activePlayerCamera", &VehicleSceneManager::activePlayerCamera)
        .Field("activePlayerVehicle", &VehicleSceneManager::activePlayerVehicle)
        .Method("RegisterPlayerVehicle", &VehicleSceneManager::RegisterPlayerVehicleObject)
        .Instance(&VehicleSceneManager::instance);
    // Hide and Show write the same flag as the visible field, so either way has the same effect.
    // The flag alone does not make a marker shown: it must also be enabled and on an active
    // object.
    r.Component<MinimapMarker>("MinimapMarker")
        .Field("visible", &MinimapMarker::visible)
        .Field("icon", &MinimapMarker::icon)
        .Field("color", &MinimapMarker::color)
        .Field("size", &MinimapMarker::size)
        .Field("rotateWithObject", &MinimapMarker::rotateWithObject)
        .Method("Hide", &MinimapMarker::Hide)
        .Method("Show", &MinimapMarker::Show);
}

}  // namespace cd
