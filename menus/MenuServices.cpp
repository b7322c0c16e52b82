#include "menus/MenuServices.h"

#include "adkit/LumoAdsManager.h"
#include "adkit/LumoAnalyticsManager.h"
#include "menus/SoundController.h"

namespace cd {

bool MenuServices::HasAds() {
    return LumoAdsManager::Instance() != nullptr;
}

void MenuServices::ShowBanners() {
    LumoAdsManager* ads = LumoAdsManager::Instance();
    if (!ads) return;
}

void MenuServices::HideBanners() {
    LumoAdsManager* ads = LumoAdsManager::Instance();
    if (!ads) return;
}

void MenuServices::ShowInterstitial(PlaceholderName placement) {
    LumoAdsManager* ads = LumoAdsManager::Instance();
    if (!ads) return;
    (void)placement;
}

void MenuServices::ShowRewardedVideo(PlaceholderName placement, RewardedCallback callback) {
    LumoAdsManager* ads = LumoAdsManager::Instance();
    if (!ads) return;
    (void)placement;
    (void)callback;
}

void MenuServices::HideIcons() {}

void MenuServices::ShowIcons(IconScreen screen) {
    (void)screen;
}

void MenuServices::LogEvent(LumoAnalyticsEvent event) {
    if (LumoAnalyticsManager* a = LumoAnalyticsManager::Instance()) a->LogEvent(event);
}

void MenuServices::LogEvent(LumoAnalyticsEvent event, int number) {
    if (LumoAnalyticsManager* a = LumoAnalyticsManager::Instance()) a->LogEvent(event, number);
}

namespace {
std::function<void(const std::string&)>& Popup() {
    static std::function<void(const std::string&)> handler;
    return handler;
}
}  // namespace

void MenuServices::SetPopupHandler(std::function<void(const std::string&)> handler) {
    Popup() = std::move(handler);
}

void MenuServices::PopupMessage(const std::string& message) {
    if (Popup()) Popup()(message);
}

void MenuServices::ClickSound() {
    if (SoundController* s = SoundController::instance) s->playNormalClickSound();
}

void MenuServices::MenuMusic() {
    if (SoundController* s = SoundController::instance) s->playBGMainMenu();
}

}  // namespace cd
