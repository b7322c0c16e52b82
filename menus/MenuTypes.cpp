/*
 * Calls the static Register of six menu components in turn; the RUMGController call also enters
 * the static type LumoNativeRateUs into the same registry.
 */
#include "menus/MenuTypes.h"

#include "menus/LevelSelectionScript.h"
#include "menus/MenusManager.h"
#include "menus/RUMGController.h"
#include "menus/SettingsScript.h"
#include "menus/SoundController.h"
#include "menus/SplashScript.h"

namespace cd {

void RegisterMenuTypes() {
    SoundController::Register();
    SettingsScript::Register();
    SplashScript::Register();
    MenusManager::Register();
    LevelSelectionScript::Register();
    RUMGController::Register();
}

}  // namespace cd
