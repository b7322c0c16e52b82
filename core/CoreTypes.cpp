#include "core/CoreTypes.h"

#include "core/GamePlayManager.h"
#include "core/LevelParams.h"
#include "core/SwitchControls.h"
#include "core/timeController.h"
#include "state/StateTypes.h"

namespace cd {

void RegisterCoreTypes() {
    RegisterStateTypes();  // first: its player-type enum is a field type of others
    SwitchControls::Register();
    LevelParams::Register();
    GamePlayManager::Register();
    timeController::Register();
}

}  // namespace cd
