#pragma once
// AdMobSdk: the calls the toolkit makes of the AdMob ad network, shaped like
// its SDK: start-up with the app identifier, banner views (also the native
// rectangle), interstitials and rewarded ads made per unit identifier and
// loaded with an ad request, each reporting back through its events.
//
// Events are delivered on the main thread at the start of a frame
// (AdNetworks::Poll), never from inside the call that caused them; an ad
// object is kept until its last event is delivered, also when the game has
// already made the next one. Handlers are plain function slots: assigning
// replaces, an empty slot is detached.
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace cd {

enum class AdMobAdSize { Banner, MediumRectangle, IABBanner, Leaderboard, SmartBanner };
enum class AdMobAdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

// An ad request; the game sends no targeting.
struct AdMobAdRequest {};

struct AdMobReward {
    std::string type;
    double amount = 0;
};

class AdMobBannerView {
  public:
    virtual ~AdMobBannerView() = default;
    // Loads a creative; a loaded banner shows itself unless it is hidden.
    virtual void LoadAd(const AdMobAdRequest& request) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // Releases the view; it shows nothing afterwards.
    virtual void Destroy() = 0;
};

class AdMobInterstitialAd {
  public:
    virtual ~AdMobInterstitialAd() = default;
    virtual void LoadAd(const AdMobAdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    // Shows the loaded ad full screen; a shown ad is used up.
    virtual void Show() = 0;

    std::function<void(const std::string& description)> OnAdLoaded;
    std::function<void(const std::string& message)> OnAdFailedToLoad;
    std::function<void()> OnAdClosed;
};

class AdMobRewardedAd {
  public:
    virtual ~AdMobRewardedAd() = default;
    virtual void LoadAd(const AdMobAdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;

    std::function<void()> OnAdLoaded;
    std::function<void(const std::string& message)> OnAdFailedToLoad;
    std::function<void()> OnAdOpening;
    std::function<void(const std::string& message)> OnAdFailedToShow;
    std::function<void(const AdMobReward& reward)> OnUserEarnedReward;
    std::function<void()> OnAdClosed;
};

class AdMobSdk {
  public:
    virtual ~AdMobSdk() = default;
    virtual void Initialize(const std::string& appId) = 0;
    // `size` empty: a view of no size (shows nothing).
    virtual std::shared_ptr<AdMobBannerView> CreateBannerView(const std::string& unitId,
                                                              std::optional<AdMobAdSize> size,
                                                              AdMobAdPosition position) = 0;
    virtual std::shared_ptr<AdMobInterstitialAd> CreateInterstitialAd(
        const std::string& unitId) = 0;
    virtual std::shared_ptr<AdMobRewardedAd> CreateRewardedAd(const std::string& unitId) = 0;
};

}  // namespace cd
