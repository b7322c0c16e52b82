#pragma once
// UnityAdsSdk: the calls the toolkit makes of the Unity Ads network, shaped
// like its SDK: start-up with the game identifier and a test-mode switch,
// listeners for the ready / error / start / finish events, placements loaded
// and shown by name, and one banner. Events reach the listeners on the main
// thread at the start of a frame (AdNetworks::Poll).
#include <string>

namespace cd {

enum class UnityShowResult { Failed, Skipped, Finished };
enum class UnityBannerPosition {
    TopCenter,
    BottomCenter,
    TopLeft,
    TopRight,
    BottomLeft,
    BottomRight
};

// "Failed", "Skipped", "Finished".
const char* UnityShowResultName(UnityShowResult result);

class UnityAdsListener {
  public:
    virtual ~UnityAdsListener() = default;
    virtual void OnUnityAdsReady(const std::string& placementId) = 0;
    virtual void OnUnityAdsDidError(const std::string& message) = 0;
    virtual void OnUnityAdsDidStart(const std::string& placementId) = 0;
    virtual void OnUnityAdsDidFinish(const std::string& placementId, UnityShowResult result) = 0;
};

class UnityAdsSdk {
  public:
    virtual ~UnityAdsSdk() = default;
    virtual void Initialize(const std::string& gameId, bool testMode) = 0;
    // A listener stays registered until removed; remove it before it goes.
    virtual void AddListener(UnityAdsListener* listener) = 0;
    virtual void RemoveListener(UnityAdsListener* listener) = 0;
    virtual void Load(const std::string& placementId) = 0;
    virtual bool IsReady(const std::string& placementId) const = 0;
    // The default placement (the interstitial "video").
    virtual void Show() = 0;
    virtual void Show(const std::string& placementId) = 0;

    virtual void BannerSetPosition(UnityBannerPosition position) = 0;
    virtual void BannerShow(const std::string& placementId) = 0;
    virtual void BannerHide() = 0;
};

}  // namespace cd
