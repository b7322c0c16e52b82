/*
 * Requests a rewarded video for the cash button, pays 100 into the wallet from the callback, and
 * opens or closes the confirmation popup. The payout uses the wallet's static add, so this panel
 * needs no reference to a wallet object. Paying and confirming are separate steps:
 * giveReward_ofVideo opens no popup itself, and giveReward_VIDEOS adds no cash.
 */
#include "economy/CashPanelController.h"

#include "adkit/LumoAnalyticsManager.h"
#include "economy/RewardedVideo.h"
#include "economy/cashBundlesManager.h"
#include "platform/engine/Reflection.h"
#include "platform/ui/Text.h"

namespace cd {

void CashPanelController::watchVideo() {
    if (LumoAnalyticsManager* a = LumoAnalyticsManager::Instance())
        a->LogEvent(LumoAnalyticsEvent::WatchVideoEarnCoins);
    // This button pays on whatever result the facade reports.
    Ref<CashPanelController> self(this);
    RewardedVideo::Show(PlaceholderName::MainMenuRewarded,
                        [self](const std::string&, const std::string&) {
                            // The callback can arrive after this panel is gone; the Ref then reads
                            // null and no cash is paid.
                            if (CashPanelController* c = self.get()) c->giveReward_ofVideo();
                        });
}

void CashPanelController::giveReward_ofVideo() {
    cashBundlesManager::addCash(100);
}

void CashPanelController::giveReward_VIDEOS(int v) {
    if (GameObject* p = panelConfirmation.get()) p->SetActive(true);
    // The popup is already open here, so without a label it still shows, just with no text
    // written.
    Text* label = confirmCash.get();
    if (!label) return;
    if (v == 1)
        label->text = "1000 CASH !";
    else if (v == 0)
        label->text = "100 CASH !";
}

void CashPanelController::closeConfirmation() {
    if (GameObject* p = panelConfirmation.get()) p->SetActive(false);
}

void CashPanelController::Register() {
    TypeRegistry::Get()
        .Component<CashPanelController>("CashPanelController")
        .Field("panelConfirmation", &CashPanelController::panelConfirmation)
        .Field("confirmCash", &CashPanelController::confirmCash)
        .Method("watchVideo", &CashPanelController::watchVideo)
        .Method("giveReward_ofVideo", &CashPanelController::giveReward_ofVideo)
        .Method("giveReward_VIDEOS", &CashPanelController::giveReward_VIDEOS)
        .Method("closeConfirmation", &CashPanelController::closeConfirmation);
}

}  // namespace cd
