#pragma once
// LumoAdsManager: the one object through which the game shows ads. The game
// asks for an interstitial at a named placement, for a rewarded video at a
// named placement with a callback, and shows or hides two banners and a
// native rectangle; the manager decides from the downloaded ad configuration
// whether ads run, which networks serve each placement and in which order.
//
// Lifecycle: the first manager that wakes registers itself and survives
// scene loads; a later one destroys its own scene object. While active it
// listens for the end of a complete configuration parse and then starts the
// networks (IntializeAdnetworks). On its first frame it switches logs on and
// downloads the configuration, blocking the main loop for at most
// kRequestTimeoutSeconds.
//
// Every operation begins with the gate (ShouldProceedForAds): with ads off
// it writes "Ads are disabled From Server" and does nothing. A rewarded video
// reports back only through its callback, with ("incentivized_result_complete",
// "Lumo_rewardedReceiveReward"), and only when it was watched to the reward.
// Interstitials and rewarded videos are reloaded one second (real time)
// after each show. Network events arrive at the start of a frame.
#include <functional>
#include <memory>
#include <string>

#include "adkit/AdMobSdk.h"
#include "adkit/UnityAdsSdk.h"
#include "adkit/config/AdNetworkName.h"
#include "adkit/config/BannerPosition.h"
#include "adkit/config/BannerSize.h"
#include "adkit/config/LumoAdNetworkIDS.h"
#include "adkit/config/LumoAdType.h"
#include "adkit/config/LumoAdsConfig.h"
#include "adkit/config/PlaceholderName.h"
#include "platform/engine/Component.h"

namespace cd {

class HttpRequest;

// The rewarded-video callback: `adState`, `adTag`.
using OnRewardedComplete =
    std::function<void(const std::string& adState, const std::string& adTag)>;

class LumoAdsManager : public Component, public UnityAdsListener {
  public:
    // Time-out of the configuration request, in seconds.
    static inline double kRequestTimeoutSeconds = 10.0;
    // The texts a watched rewarded video reports.
    static constexpr const char* kRewardedState = "incentivized_result_complete";
    static constexpr const char* kRewardedTag = "Lumo_rewardedReceiveReward";
    // AdMob's published test identifiers, used in test mode.
    static constexpr const char* kTestAppId = "ca-app-pub-3940256099942544~3347511713";
    static constexpr const char* kTestBannerId = "ca-app-pub-3940256099942544/6300978111";
    static constexpr const char* kTestInterstitialId = "ca-app-pub-3940256099942544/1033173712";
    static constexpr const char* kTestRewardedId = "ca-app-pub-3940256099942544/5224354917";

    // Configuration (scene values until a parse replaces them).
    bool _LumoLogs = false;
    bool _AllEnabled = false;
    bool _TestMode = false;
    LumoAdType _lumoAdType;
    LumoAdNetworkIDS _lumoAdNetworkIDS;
    bool isFromAwake = false;                  // this component has woken
    bool _isDevBannerHide = false;             // the game last asked to hide a banner (both slots)
    bool _isDevNativeHide = false;             // the game last asked to hide the native rectangle
    bool _isCrossInterVisible = false;         // the cross-promotion interstitial is up
    bool _isHighECP = false;                   // the AdMob interstitial shown last was the high one
    OnRewardedComplete tmpOnRewardedComplete;  // callback of the last rewarded request
    std::string UnityAdRewardPlacement = "rewardedVideo";
    std::string UnityAdVideoPlacement = "video";
    std::string UnityAdBannerPlacement = "Banner";
    std::shared_ptr<AdMobBannerView> bannerView;
    std::shared_ptr<AdMobBannerView> bannerView2;
    std::shared_ptr<AdMobInterstitialAd> AM_Interstitial;
    std::shared_ptr<AdMobInterstitialAd> AM_InterstitialHigh;
    std::shared_ptr<AdMobRewardedAd> AM_rewardedAd;
    std::shared_ptr<AdMobBannerView> nativeRectView;
    AdNetworkName _currentBannerNetwork = AdNetworkName::NONE;
    AdNetworkName _currentBannerNetwork2 = AdNetworkName::NONE;
    AdNetworkName _currentNativeRectNetwork = AdNetworkName::NONE;

    // The registered manager; when none is registered, the first manager in
    // the loaded scene, which gets `_LumoLogs` = true and is marked to
    // survive scene loads. Null when there is none.
    static LumoAdsManager* Instance();

    // ---- What the game calls ----
    void ShowInterstitial(PlaceholderName placement);
    void ShowRewardedVideo(PlaceholderName placement, OnRewardedComplete callback);
    void showBanner();
    void hideBanner();
    void showBanner2();
    void hideBanner2();
    void showNativeRect();
    void hideNativeRect();
    void destroyBanner();
    void destroyBanner2();
    void destroyNativeRect();

    // ---- Start-up and configuration ----
    // True when ads are on; otherwise writes "Ads are disabled From Server".
    bool ShouldProceedForAds();
    // Starts the networks from the configuration (the handler of the ad
    // controller's onPopulateLumoAdsParmsCallback).
    void IntializeAdnetworks();
    // Sets the request's time-out to kRequestTimeoutSeconds, sends it and
    // waits until it has finished (success, error or time-out).
    HttpRequest& GetAdsJson(HttpRequest& request);
    // Applies the packaged copy "AdsData" (or writes that there is none).
    void ReadJsonAdsDataFromFile();
    // The five configuration fields as one record, and back.
    LumoAdsConfig Config() const;
    void SetConfig(const LumoAdsConfig& config);

    // Network requests (also started by the reload routines).
    void RequestAdmobInterstitial();
    void RequestAdmobInterstitialHigh();
    void RequestAdmobRewardedVideo();

    // The cross-promotion interstitial (network LUMOADS): true when shown.
    bool ShowLumoAdsInterstitial();

    // Unity Ads listener.
    void OnUnityAdsReady(const std::string& placementId) override;
    void OnUnityAdsDidError(const std::string& message) override;
    void OnUnityAdsDidStart(const std::string& placementId) override;
    void OnUnityAdsDidFinish(const std::string& placementId, UnityShowResult result) override;

    // Script forms: the placement by its value; the rewarded one with a
    // callback that only writes the texts it got to the development log.
    void ShowInterstitialAt(int placement);
    void ShowRewardedVideoAt(int placement);

    ~LumoAdsManager() override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    static inline LumoAdsManager* instance = nullptr;

  private:
    void intializeAdmobBanner();
    void intializeAdmobBanner2();
    void intializeAdmobNativeRect();
    void IntializeUnityAds();
    void AttachCrossPromotion();
    void DetachCrossPromotion();
    bool ShowAdmobInterstitial(bool high);
    bool ShowUnityInterstitial();
    bool ShowAdmobRewardedVideo();
    bool ShowUnityRewardedVideo();
    void RequestInterstitial(bool high);
    void GiveReward();
    Routine RequestInterstitialCR(AdNetworkName network);
    Routine RequestRewardedCR(AdNetworkName network);
    Routine UnityBannerCR();
    void Log(const std::string& text);

    std::uint64_t configuredHandler_ = 0;
    std::uint64_t crossLoaded_ = 0, crossOpening_ = 0, crossClosed_ = 0;
    bool unityListening_ = false;
};

}  // namespace cd
