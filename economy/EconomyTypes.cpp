/*
 * Runs the static Register of seven economy classes one after another, which makes them known to
 * the type registry; it creates none of the components itself.
 */
#include "economy/EconomyTypes.h"

#include "economy/CashPanelController.h"
#include "economy/StudioScreen.h"
#include "economy/VehicalSelectionController.h"
#include "economy/cashBundlesManager.h"
#include "economy/cashPlusButton.h"
#include "economy/rewardsByVideos.h"
#include "economy/shop_script.h"

namespace cd {

void RegisterEconomyTypes() {
    cashBundlesManager::Register();
    CashPanelController::Register();
    cashPlusButton::Register();
    rewardsByVideos::Register();
    shop_script::Register();
    VehicalSelectionController::Register();
    StudioScreen::Register();
}

}  // namespace cd
