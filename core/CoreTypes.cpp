#include "core/CoreTypes.h"

#include "core/Constants.h"
#include "core/GameModeParameters.h"
#include "core/GamePlayManager.h"
#include "core/LevelParams.h"
#include "core/SwitchControls.h"
#include "core/playerPrefz.h"
#include "core/timeController.h"

namespace cd {

void RegisterCoreTypes() {
    Constants::Register();
    playerPrefz::Register();
    SwitchControls::Register();  // first: its Type enum is a field type of others
    GameModeParameters::Register();
    LevelParams::Register();
    GamePlayManager::Register();
    timeController::Register();
}

}  // namespace cd
