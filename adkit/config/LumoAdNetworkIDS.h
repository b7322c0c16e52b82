#pragma once
// LumoAdNetworkIDS: the app's identifiers at each ad network, as the ad
// configuration lists them under "AdIDs". An absent (nullopt) or empty text
// means not configured; the ad facade tests both.
#include <optional>
#include <string>

namespace cd {

struct LumoAdNetworkIDS {
    std::optional<std::string> _admobAppID;
    std::optional<std::string> _admobBannerID;
    std::optional<std::string> _admobBannerID2;
    std::optional<std::string> _admobInterstitialID;
    std::optional<std::string> _admobInterstitialIDHigh;
    std::optional<std::string> _admobRewardedID;
    std::optional<std::string> _admobNativeRectID;
    std::optional<std::string> _unityAppID;
    std::optional<std::string> _fbBannerID;           // stored only
    std::optional<std::string> _fbInterID;            // stored only
    std::optional<std::string> _fbRewardedID;         // stored only
    std::optional<std::string> _ISAPPID;              // stored only
    std::optional<std::string> _AppLovinSDKKey;       // stored only
    std::optional<std::string> _MopubBannerID;        // stored only
    std::optional<std::string> _MopubInterstitialID;  // stored only
    std::optional<std::string> _MopubRewardedID;      // stored only

    bool operator==(const LumoAdNetworkIDS&) const = default;
};

// True when `id` names an identifier (present and not empty).
inline bool IsConfigured(const std::optional<std::string>& id) {
    return id && !id->empty();
}

}  // namespace cd
