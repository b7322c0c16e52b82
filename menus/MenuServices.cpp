/*
 * Forwards menu requests to the managers that carry them out. Each call looks its manager up
 * afresh and nothing is kept here, so one that appears or goes away between calls is noticed. The
 * forwarding calls return nothing, so a caller cannot tell whether a manager was there; HasAds
 * answers that for ads alone.
 */
#include "menus/MenuServices.h"

#include "adkit/CrossPromoClientController.h"
#include "adkit/LumoAdsManager.h"
#include "adkit/LumoAnalyticsManager.h"
#include "economy/cashBundlesManager.h"
#include "menus/SoundController.h"

namespace cd {

bool MenuServices::HasAds() {
    return LumoAdsManager::Instance() != nullptr;
}

void MenuServices::ShowBanners() {
    if (LumoAdsManager* ads = LumoAdsManager::Instance()) {
        ads->showBanner();
        ads->showBanner2();
    }
}

void MenuServices::HideBanners() {
    if (LumoAdsManager* ads = LumoAdsManager::Instance()) {
        ads->hideBanner();
        ads->hideBanner2();
    }
}

void MenuServices::ShowInterstitial(PlaceholderName placement) {
    if (LumoAdsManager* ads = LumoAdsManager::Instance()) ads->ShowInterstitial(placement);
}

void MenuServices::ShowRewardedVideo(PlaceholderName placement, RewardedCallback callback) {
    // Without a manager the callback is destroyed uncalled, so callers must not put steps in it
    // that have to happen either way.
    if (LumoAdsManager* ads = LumoAdsManager::Instance())
        ads->ShowRewardedVideo(placement, std::move(callback));
}

void MenuServices::HideIcons() {
    if (CrossPromoClientController* icons = CrossPromoClientController::Instance)
        icons->HideIcons();
}

void MenuServices::ShowIcons(IconScreen screen) {
    // Every value other than MainMenu becomes Loading, so a new IconScreen value needs its own
    // case here.
    if (CrossPromoClientController* icons = CrossPromoClientController::Instance)
        icons->ShowIcons(screen == IconScreen::MainMenu ? ScreeName::MainMenu : ScreeName::Loading);
}

void MenuServices::LogEvent(LumoAnalyticsEvent event) {
    if (LumoAnalyticsManager* a = LumoAnalyticsManager::Instance()) a->LogEvent(event);
}

void MenuServices::LogEvent(LumoAnalyticsEvent event, int number) {
    if (LumoAnalyticsManager* a = LumoAnalyticsManager::Instance()) a->LogEvent(event, number);
}

void MenuServices::PopupMessage(const std::string& message) {
    // Passed on with no check here, unlike the other calls.
    cashBundlesManager::popub_message(message);
}

void MenuServices::ClickSound() {
    if (SoundController* s = SoundController::instance) s->playNormalClickSound();
}

void MenuServices::MenuMusic() {
    if (SoundController* s = SoundController::instance) s->playBGMainMenu();
}

}  // namespace cd
