/*
 * Fills the reflection registry by calling each module's own registration function in a fixed
 * sequence, the platform's modules before the game's.
 */
#include "app/GameTypes.h"

#include "actors/ActorTypes.h"
#include "adkit/AdkitTypes.h"
#include "core/CoreTypes.h"
#include "economy/EconomyTypes.h"
#include "hud/HudTypes.h"
#include "menus/MenuTypes.h"
#include "missions/MissionTypes.h"
#include "platform/audio/AudioTypes.h"
#include "platform/engine/Reflection.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/RenderTypes.h"
#include "platform/ui/UiTypes.h"
#include "platform/vehicles/VehicleTypes.h"

namespace cd {

// Nothing here guards against a second call, so a function added to this list must itself tolerate
// being run again.
void RegisterAllTypes() {
    RegisterEngineTypes();
    RegisterPhysicsTypes();
    RegisterVehicleTypes();
    RegisterRenderTypes();
    RegisterAudioTypes();
    RegisterUiTypes();
    RegisterCoreTypes();
    RegisterMenuTypes();
    RegisterEconomyTypes();
    RegisterAdkitTypes();
    RegisterMissionTypes();
    RegisterActorTypes();
    RegisterHudTypes();
}

}  // namespace cd
