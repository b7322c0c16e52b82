/*
 * Runs the static Register of seven component classes, so that a caller needs only HudTypes.h and
 * none of the component headers.
 */
#include "hud/HudTypes.h"

#include "hud/FlightReadout.h"
#include "hud/GameOverScript.h"
#include "hud/GamePlayUIManager.h"
#include "hud/LevelCompleteScript.h"
#include "hud/Minimap.h"
#include "hud/PickupRing.h"
#include "hud/animcash.h"

namespace cd {

void RegisterHudTypes() {
    GamePlayUIManager::Register();
    LevelCompleteScript::Register();
    GameOverScript::Register();
    animcash::Register();
    FlightReadout::Register();
    Minimap::Register();
    PickupRing::Register();
}

}  // namespace cd
