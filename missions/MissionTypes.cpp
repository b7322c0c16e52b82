#include "missions/MissionTypes.h"

#include "missions/ArrowPointing.h"
#include "missions/CharacterTriggerHandler.h"
#include "missions/PassengersHandler.h"
#include "missions/VehicleTriggerHandler.h"

namespace cd {

void RegisterMissionTypes() {
    ArrowPointing::Register();
    PassengersHandler::Register();
    VehicleTriggerHandler::Register();
    CharacterTriggerHandler::Register();
}

}  // namespace cd
