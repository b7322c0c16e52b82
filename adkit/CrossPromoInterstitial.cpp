/*
 * Holds the list of promoted apps that the server controller sends and shows them one at a time in
 * a full-screen panel. A new list prepares the app at currentIndex; opening activates the panel
 * with that app, and closing counts the showing and prepares the next one. Sprite, address and
 * package name are therefore set before the panel opens.
 */
#include "adkit/CrossPromoInterstitial.h"

#include "adkit/CrossPromotionServerController.h"
#include "adkit/LumoAnalyticsManager.h"
#include "adkit/LumoLogsManager.h"
#include "platform/engine/SingleInstance.h"
#include "platform/engine/World.h"
#include "platform/services/AppServices.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace cd {

CrossPromoInterstitial::~CrossPromoInterstitial() {
    CrossPromotionServerController::_onInterstitialLoaded.Remove(listHandler_);
    ReleaseInstance(this, Instance);
}

void CrossPromoInterstitial::Awake() {
    if (ClaimFirstInstance(this, Instance)) DontDestroyOnLoad(gameObject());
}

void CrossPromoInterstitial::Start() {
    _crossPromoAppsData.clear();
    if (Button* install = _installButton.get())
        install->onClick.push_back(ButtonBinding{gameObject(), "OnClick", std::nullopt, false, {}});
    // Removing the old registration first keeps a repeated Start from handling each list twice.
    CrossPromotionServerController::_onInterstitialLoaded.Remove(listHandler_);
    listHandler_ = CrossPromotionServerController::_onInterstitialLoaded.Add(
        [this](const std::vector<AppDetails>& list) { OnListLoaded(list); });
}

void CrossPromoInterstitial::OnListLoaded(const std::vector<AppDetails>& list) {
    LumoLogsManager::instance().DebugLog(*this,
                                         "CrossPromotionServerController__onInterstitialLoaded()");
    _onAdLoaded.Raise("Interstitial");
    _isLoaded = true;
    _crossPromoAppsData = list;
    maxCount = static_cast<int>(list.size());
    // The index survives from an earlier list: at 4 with a new list of 3 apps it would point past
    // the end, so it returns to 0.
    if (currentIndex >= maxCount) currentIndex = 0;
    ShowApp();
}

void CrossPromoInterstitial::ShowApp() {
    if (currentIndex < 0 || currentIndex >= static_cast<int>(_crossPromoAppsData.size())) return;
    const AppDetails& app = _crossPromoAppsData[static_cast<size_t>(currentIndex)];
    if (Image* image = _adImage.get()) image->sprite = app.icon;
    currentURL = app.url;
    currentPackage = app.packageName;
}

void CrossPromoInterstitial::showInterstitial() {
    if (!_isLoaded) return;
    _onAdOpening.Raise("video");
    if (GameObject* panel = _interstitialPanel.get()) panel->SetActive(true);
    if (LumoAnalyticsManager* analytics = LumoAnalyticsManager::Instance())
        analytics->LogEvent("cp_inter_Impr_" + currentPackage);
}

void CrossPromoInterstitial::hideInterstitial() {
    _onAdClosed.Raise("video");
    if (GameObject* panel = _interstitialPanel.get()) panel->SetActive(false);
    ++imprCount;
    // With 3 apps the third close makes imprCount 3 and ends the loaded state, while the index
    // wraps to 0.
    if (imprCount >= maxCount) _isLoaded = false;
    ++currentIndex;
    if (currentIndex >= static_cast<int>(_crossPromoAppsData.size())) currentIndex = 0;
    ShowApp();
}

void CrossPromoInterstitial::OnClick() {
    if (LumoAnalyticsManager* analytics = LumoAnalyticsManager::Instance())
        analytics->LogEvent("cp_inter_clk_" + currentPackage);
    // The address must be opened before hideInterstitial, which replaces currentURL with the next
    // app's.
    AppServices::OpenURL(currentURL);
    hideInterstitial();
}

}  // namespace cd
