#pragma once
// Recording ad networks for tests: every call is written to `calls` as one
// line ("AdMob.Initialize ca-app-pub-..."), every ad object made is kept,
// and the test decides each load and show outcome. Outcomes are posted as
// events (AdNetworks::Post) and so reach the game at the next frame start.
//
// Loads stay pending until the test answers them (Fill / NoFill) unless a
// standing answer is set in `autoLoad`.
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "adkit/AdMobSdk.h"
#include "adkit/UnityAdsSdk.h"

namespace cd {

enum class RecordedLoad { Pending, Fill, NoFill };

class RecordingAdMob;

class RecordingBannerView : public AdMobBannerView {
  public:
    RecordingBannerView(RecordingAdMob& sdk, std::string unit, std::optional<AdMobAdSize> size,
                        AdMobAdPosition position)
        : unitId(std::move(unit)), size(size), position(position), sdk_(&sdk) {}
    void LoadAd(const AdMobAdRequest&) override;
    void Show() override;
    void Hide() override;
    void Destroy() override;

    std::string unitId;
    std::optional<AdMobAdSize> size;
    AdMobAdPosition position;
    int loads = 0;
    bool visible = false;
    bool destroyed = false;

  private:
    RecordingAdMob* sdk_;
};

class RecordingInterstitialAd : public AdMobInterstitialAd,
                                public std::enable_shared_from_this<RecordingInterstitialAd> {
  public:
    RecordingInterstitialAd(RecordingAdMob& sdk, std::string unit)
        : unitId(std::move(unit)), sdk_(&sdk) {}
    void LoadAd(const AdMobAdRequest&) override;
    bool IsLoaded() const override { return loaded; }
    void Show() override;

    // Answers the pending load: loaded (with a description) or failed.
    void Fill(const std::string& description = "loaded");
    void NoFill(const std::string& message = "No fill");
    // The player closes the shown ad.
    void Close();

    std::string unitId;
    int loads = 0;
    int shows = 0;
    bool loaded = false;

  private:
    RecordingAdMob* sdk_;
};

class RecordingRewardedAd : public AdMobRewardedAd,
                            public std::enable_shared_from_this<RecordingRewardedAd> {
  public:
    RecordingRewardedAd(RecordingAdMob& sdk, std::string unit)
        : unitId(std::move(unit)), sdk_(&sdk) {}
    void LoadAd(const AdMobAdRequest&) override;
    bool IsLoaded() const override { return loaded; }
    void Show() override;

    void Fill();
    void NoFill(const std::string& message = "No fill");
    // After Show: the video plays to its reward / fails to show / closes.
    void EarnReward(const std::string& type = "coins", double amount = 1);
    void FailShow(const std::string& message);
    void Close();

    std::string unitId;
    int loads = 0;
    int shows = 0;
    bool loaded = false;

  private:
    RecordingAdMob* sdk_;
};

class RecordingAdMob : public AdMobSdk {
  public:
    void Initialize(const std::string& appId) override;
    std::shared_ptr<AdMobBannerView> CreateBannerView(const std::string& unitId,
                                                      std::optional<AdMobAdSize> size,
                                                      AdMobAdPosition position) override;
    std::shared_ptr<AdMobInterstitialAd> CreateInterstitialAd(const std::string& unitId) override;
    std::shared_ptr<AdMobRewardedAd> CreateRewardedAd(const std::string& unitId) override;

    // Standing answer to every load (Pending: the test answers each one).
    RecordedLoad autoLoad = RecordedLoad::Pending;

    std::vector<std::string> calls;
    std::vector<std::string> appIds;
    std::vector<std::shared_ptr<RecordingBannerView>> banners;
    std::vector<std::shared_ptr<RecordingInterstitialAd>> interstitials;
    std::vector<std::shared_ptr<RecordingRewardedAd>> rewardeds;

    // Calls that begin with `prefix`.
    int CountCalls(const std::string& prefix) const;
    // The interstitial made for `unitId` last, or null.
    RecordingInterstitialAd* InterstitialFor(const std::string& unitId) const;
    RecordingRewardedAd* LastRewarded() const;
};

class RecordingUnityAds : public UnityAdsSdk {
  public:
    void Initialize(const std::string& gameId, bool testMode) override;
    void AddListener(UnityAdsListener* listener) override;
    void RemoveListener(UnityAdsListener* listener) override;
    void Load(const std::string& placementId) override;
    bool IsReady(const std::string& placementId) const override;
    void Show() override;
    void Show(const std::string& placementId) override;
    void BannerSetPosition(UnityBannerPosition position) override;
    void BannerShow(const std::string& placementId) override;
    void BannerHide() override;

    // The network reports the placement ready (an OnUnityAdsReady event).
    void MakeReady(const std::string& placementId);
    // A shown placement ends with `result` (an OnUnityAdsDidFinish event).
    void Finish(const std::string& placementId, UnityShowResult result);
    void Error(const std::string& message);

    std::vector<std::string> calls;
    std::set<std::string> ready;
    std::vector<UnityAdsListener*> listeners;
    bool bannerVisible = false;
    std::optional<UnityBannerPosition> bannerPosition;

    int CountCalls(const std::string& prefix) const;

  private:
    void Deliver(std::function<void(UnityAdsListener&)> call);
};

}  // namespace cd
