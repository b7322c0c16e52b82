#include "app/GameTypes.h"

#include "actors/ActorTypes.h"
#include "adkit/AdkitTypes.h"
#include "core/CoreTypes.h"
#include "hud/HudTypes.h"
#include "missions/MissionTypes.h"
#include "platform/engine/Reflection.h"

namespace cd {

void RegisterAllTypes() {
    RegisterEngineTypes();
    RegisterCoreTypes();
    RegisterAdkitTypes();
    RegisterMissionTypes();
    RegisterActorTypes();
    RegisterHudTypes();
}

}  // namespace cd
