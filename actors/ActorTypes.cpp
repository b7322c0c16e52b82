/*
 * Brings the registration of the actor types together in one call, with the animation side set up
 * before the components that drive it. Each actor type hands over its own details in its Register,
 * so this code only fixes which types take part and in what order.
 */
#include "actors/ActorTypes.h"

#include "actors/ActorAnimatorControllers.h"
#include "actors/CameraPullIn.h"
#include "actors/Character_Controller.h"
#include "actors/DevOverlay.h"
#include "actors/DisableItself.h"
#include "actors/EnvironmentCharactersBehaviourScript.h"
#include "actors/FPS_Test_.h"
#include "actors/InputControl.h"
#include "actors/MaterialHandler.h"
#include "actors/SmoothMouseLook.h"
#include "actors/VehicleWheelsRotation.h"
#include "actors/Weather.h"
#include "actors/cnController.h"
#include "actors/csRotate.h"
#include "actors/fps3.h"
#include "actors/scriptToClose.h"
#include "actors/smoothFollowPosition.h"
#include "platform/animation/AnimationTypes.h"

namespace cd {

void RegisterActorTypes() {
    RegisterAnimationTypes();
    // Pedestrians play states of these controllers by name and Character_Controller feeds one a
    // speed, so the definitions belong before any such actor runs.
    ActorAnimatorControllers::Define();
    DevOverlay::Register();
    InputControl::Register();
    SmoothMouseLook::Register();
    smoothFollowPosition::Register();
    CameraPullIn::Register();
    Character_Controller::Register();
    cnController::Register();
    EnvironmentCharactersBehaviourScript::Register();
    VehicleWheelsRotation::Register();
    MaterialHandler::Register();
    csRotate::Register();
    DisableItself::Register();
    scriptToClose::Register();
    FPS_Test_::Register();
    fps3::Register();
    Weather::Register();
}

}  // namespace cd
