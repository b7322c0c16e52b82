#include "hud/HudTypes.h"

#include "hud/GamePlayUIManager.h"
#include "hud/LevelChooser.h"

namespace cd {

void RegisterHudTypes() {
    GamePlayUIManager::Register();
    LevelChooser::Register();
}

}  // namespace cd
