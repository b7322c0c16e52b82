#include "menus/MenuTypes.h"

#include "menus/SettingsScript.h"
#include "menus/SoundController.h"

namespace cd {

void RegisterMenuTypes() {
    SoundController::Register();
    SettingsScript::Register();
}

}  // namespace cd
