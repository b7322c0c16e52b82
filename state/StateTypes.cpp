/*
 * Registers the state types in one call, the enum ahead of the classes. The enum's numbers repeat
 * those of ControlType, so both must change together.
 */
#include "state/StateTypes.h"

#include "platform/engine/Reflection.h"
#include "state/Constants.h"
#include "state/ControlType.h"
#include "state/GameModeParameters.h"
#include "state/playerPrefz.h"

namespace cd {

void RegisterStateTypes() {
    TypeRegistry::Get().Enum<ControlType>(
        "SwitchControls.Type",
        {{"character", 0}, {"vehicle", 1}, {"bike", 2}, {"plane", 3}, {"helicopter", 4}});
    Constants::Register();
    playerPrefz::Register();
    GameModeParameters::Register();
}

}  // namespace cd
