/*
 * Enters the control-type enum, with its script names mapped to 0 through 4, and then three state
 * classes into the type registry in one call.
 */
#include "core/state/StateTypes.h"

#include "core/state/Constants.h"
#include "core/state/ControlType.h"
#include "core/state/GameModeParameters.h"
#include "core/state/playerPrefz.h"
#include "platform/engine/Reflection.h"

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
