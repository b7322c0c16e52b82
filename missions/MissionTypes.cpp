/*
 * Gathers the Register calls of the mission components, so that one call covers them all. A
 * component such as PassengersHandler lists its fields and methods in its own Register, so a new
 * field is added there and a new component adds a line here.
 */
#include "missions/MissionTypes.h"

#include "missions/ArrowPointing.h"
#include "missions/CharacterTriggerHandler.h"
#include "missions/Checkpoint.h"
#include "missions/CheckpointController.h"
#include "missions/LookAtTargetController.h"
#include "missions/ParkedVehicleProp.h"
#include "missions/PassengerGoalGate.h"
#include "missions/PassengersHandler.h"
#include "missions/VehicleTriggerHandler.h"
#include "missions/carpickup.h"

namespace cd {

void RegisterMissionTypes() {
    ArrowPointing::Register();
    PassengersHandler::Register();
    VehicleTriggerHandler::Register();
    CharacterTriggerHandler::Register();
    Checkpoint::Register();
    CheckpointController::Register();
    LookAtTargetController::Register();
    carpickup::Register();
    PassengerGoalGate::Register();
    ParkedVehicleProp::Register();
}

}  // namespace cd
