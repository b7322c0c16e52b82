#pragma once
// LumoConstants: the keys of the ad configuration document, the name of its
// packaged copy and the four configuration server base URLs.
//
// The base URLs are settings: each is scheme + host + a trailing "/". The
// built-in values use the reserved ".example" domain (they never resolve, so
// a build without a configured server falls back to the packaged copies at
// once); a deployment or --config-url sets the real one.
#include <string>
#include <string_view>

#include "adkit/config/DomainName.h"

namespace cd {

class LumoConstants {
  public:
    // Top level.
    static constexpr std::string_view KEY_LumoLogs = "LumoLogs";
    static constexpr std::string_view KEY_AllEnabled = "AllEnabled";
    static constexpr std::string_view KEY_TestMode = "TestMode";
    static constexpr std::string_view KEY_AdIDs = "AdIDs";
    static constexpr std::string_view KEY_ADTYPE = "AdType";

    // "AdType" members (the first banner key is spelled with one n).
    static constexpr std::string_view KEY_BanerAd = "BanerAd";
    static constexpr std::string_view KEY_BanerAd2 = "BanerAd2";
    static constexpr std::string_view KEY_Interstitial = "Interstitial";
    static constexpr std::string_view KEY_Rewarded = "Rewarded";
    static constexpr std::string_view KEY_NativeRect = "NativeRect";

    // Slot and placement members.
    static constexpr std::string_view KEY_Enabled = "Enabled";
    static constexpr std::string_view KEY_Position = "Position";
    static constexpr std::string_view KEY_Size = "Size";
    static constexpr std::string_view KEY_Network = "Network";
    static constexpr std::string_view KEY_placeholder = "placeholder";

    // "AdIDs" members, in the order of LumoAdNetworkIDS.
    static constexpr std::string_view KEY_AdmobAppID = "AdmobAppID";
    static constexpr std::string_view KEY_AdmobBannerID = "AdmobBannerID";
    static constexpr std::string_view KEY_AdmobBannerID2 = "AdmobBannerID2";
    static constexpr std::string_view KEY_AdmobInterstitialID = "AdmobInterstitialID";
    static constexpr std::string_view KEY_AdmobInterstitialIDHigh = "AdmobInterstitialIDHigh";
    static constexpr std::string_view KEY_AdmobRewardedID = "AdmobRewardedID";
    static constexpr std::string_view KEY_AdmobNativeRectID = "AdmobNativeRectID";
    static constexpr std::string_view KEY_UnityAppID = "UnityAppID";
    static constexpr std::string_view KEY_FBBannerID = "FBBannerID";
    static constexpr std::string_view KEY_FBInterID = "FBInterID";
    static constexpr std::string_view KEY_FBRewardedID = "FBRewardedID";
    static constexpr std::string_view KEY_ISAPPID = "ISAPPID";
    static constexpr std::string_view KEY_AppLovinSDKKey = "AppLovinSDKKey";
    static constexpr std::string_view KEY_MopubBannerID = "MopubBannerID";
    static constexpr std::string_view KEY_MopubInterstitialID = "MopubInterstitialID";
    static constexpr std::string_view KEY_MopubRewardedID = "MopubRewardedID";

    // Name of the packaged copy of the ad configuration.
    static constexpr std::string_view FILE_PATH_ADSDATA = "AdsData";

    // Server base URLs of DOMAIN_1 to DOMAIN_4.
    static inline std::string KEY_DOMAIN_1 = "https://config1.citydrive.example/";
    static inline std::string KEY_DOMAIN_2 = "https://config2.citydrive.example/";
    static inline std::string KEY_DOMAIN_3 = "https://config3.citydrive.example/";
    static inline std::string KEY_DOMAIN_4 = "https://config4.citydrive.example/";

    // Sets the base URL of `domain` (DOMAIN_1 to DOMAIN_4). The URL must be
    // http:// or https:// with a host; a missing trailing "/" is added. False
    // (nothing changed) for NONE or a URL of another form.
    static bool SetDomainBaseURL(DomainName domain, std::string_view url);
    // Sets all four base URLs to `url` (the game's --config-url), so the
    // domain a scene chooses, whichever it is, points there. Same rules and
    // result as SetDomainBaseURL.
    static bool SetAllDomainBaseURLs(std::string_view url);
    // The built-in base URLs again (tests).
    static void ResetDomainBaseURLs();
};

}  // namespace cd
