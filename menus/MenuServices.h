#pragma once
// MenuServices: the outside pieces the menu screens reach, each only when it
// exists in the running game: the ad facade (banners, interstitials,
// rewarded videos), the cross-promotion icons, analytics, the wallet's popup
// message and the click sound. A missing piece makes its call a no-op; the
// rest of the handler goes on. One place, so each menu component reads as its
// own steps and the facades are wired once.
#include <functional>
#include <string>

#include "adkit/config/LumoAnalyticsEvent.h"
#include "adkit/config/PlaceholderName.h"

namespace cd {

// Screens the cross-promotion icons are placed for.
enum class IconScreen { MainMenu, Loading };

// The rewarded-video callback: the result ("incentivized_result_complete" when
// watched to the reward) and the tag.
using RewardedCallback = std::function<void(const std::string& adState, const std::string& adTag)>;

class MenuServices {
  public:
    // Ad facade.
    static void ShowBanners();  // first banner, then the second
    static void HideBanners();  // first banner, then the second
    static void ShowInterstitial(PlaceholderName placement);
    static void ShowRewardedVideo(PlaceholderName placement, RewardedCallback callback);
    static bool HasAds();

    // Cross-promotion icons.
    static void HideIcons();
    static void ShowIcons(IconScreen screen);

    // Analytics.
    static void LogEvent(LumoAnalyticsEvent event);
    static void LogEvent(LumoAnalyticsEvent event, int number);

    // The wallet's confirmation popup with `message` (nothing without a wallet).
    static void PopupMessage(const std::string& message);

    // Sound.
    static void ClickSound();
    static void MenuMusic();
};

}  // namespace cd
