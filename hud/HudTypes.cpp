#include "hud/HudTypes.h"

#include "hud/GamePlayUIManager.h"

namespace cd {

void RegisterHudTypes() {
    GamePlayUIManager::Register();
}

}  // namespace cd
