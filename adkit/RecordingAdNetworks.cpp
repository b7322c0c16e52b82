/*
 * Stands in for the AdMob and Unity Ads SDKs by logging calls as text and keeping simple state
 * such as loaded, visible and ready. The AdMob object creates the ads and shares its call log with
 * them through a back pointer, so it must outlive their use. State changes take effect at once,
 * while the matching events are posted and arrive later. A test therefore drives an ad by
 * answering its load, letting the events run, and then reporting how the show went.
 */
#include "adkit/RecordingAdNetworks.h"

#include <algorithm>

#include "adkit/AdNetworks.h"

namespace cd {
namespace {

const char* SizeName(std::optional<AdMobAdSize> size) {
    if (!size) return "none";
    switch (*size) {
        case AdMobAdSize::Banner:
            return "Banner";
        case AdMobAdSize::MediumRectangle:
            return "MediumRectangle";
        case AdMobAdSize::IABBanner:
            return "IABBanner";
        case AdMobAdSize::Leaderboard:
            return "Leaderboard";
        case AdMobAdSize::SmartBanner:
            return "SmartBanner";
    }
    // Reached only by a value outside the enumerators; the switch has no default.
    return "none";
}

const char* PositionName(AdMobAdPosition p) {
    switch (p) {
        case AdMobAdPosition::Top:
            return "Top";
        case AdMobAdPosition::Bottom:
            return "Bottom";
        case AdMobAdPosition::TopLeft:
            return "TopLeft";
        case AdMobAdPosition::TopRight:
            return "TopRight";
        case AdMobAdPosition::BottomLeft:
            return "BottomLeft";
        case AdMobAdPosition::BottomRight:
            return "BottomRight";
        case AdMobAdPosition::Center:
            return "Center";
    }
    return "Top";
}

// A line shorter than the prefix does not match, and an empty prefix counts every line. The match
// is on text, not on whole words: "Unity.Show" counts both "Unity.Show" and "Unity.Show video".
int CountPrefix(const std::vector<std::string>& calls, const std::string& prefix) {
    return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](const std::string& c) {
        return c.compare(0, prefix.size(), prefix) == 0;
    }));
}

// Posts a call of one of the object's slots, made when the event is
// delivered: an object gone by then, or a slot emptied, gets nothing.

}  // namespace

// ---- AdMob ----------------------------------------------------------------

void RecordingBannerView::LoadAd(const AdMobAdRequest&) {
    // The load is counted and logged even after Destroy; just the visibility is held back.
    ++loads;
    sdk_->calls.push_back("Banner.LoadAd " + unitId);
    if (!destroyed) visible = true;  // a loaded banner shows itself
}
void RecordingBannerView::Show() {
    sdk_->calls.push_back("Banner.Show " + unitId);
    if (!destroyed) visible = true;
}
void RecordingBannerView::Hide() {
    sdk_->calls.push_back("Banner.Hide " + unitId);
    visible = false;
}
// Final for the object: nothing clears destroyed, so later LoadAd and Show calls leave the banner
// hidden.
void RecordingBannerView::Destroy() {
    sdk_->calls.push_back("Banner.Destroy " + unitId);
    destroyed = true;
    visible = false;
}

void RecordingInterstitialAd::LoadAd(const AdMobAdRequest&) {
    ++loads;
    sdk_->calls.push_back("Interstitial.LoadAd " + unitId);
    // With a standing answer the ad's loaded flag is settled before LoadAd returns, though the
    // event is still to come. Pending matches neither test and leaves the load open.
    if (sdk_->autoLoad == RecordedLoad::Fill) Fill();
    if (sdk_->autoLoad == RecordedLoad::NoFill) NoFill();
}
void RecordingInterstitialAd::Show() {
    sdk_->calls.push_back("Interstitial.Show " + unitId);
    // The attempt is already logged, but an ad that is not loaded counts no show. One fill pays
    // for one show: Fill, Show, Show gives two log lines and shows == 1.
    if (!loaded) return;
    loaded = false;
    ++shows;
}
// IsLoaded() turns true here, ahead of the OnAdLoaded event. shared_from_this needs the ad to be
// owned by a shared_ptr, which CreateInterstitialAd sees to.
void RecordingInterstitialAd::Fill(const std::string& description) {
    loaded = true;
    AdNetworks::PostSlot(shared_from_this(), &AdMobInterstitialAd::OnAdLoaded, description);
}
void RecordingInterstitialAd::NoFill(const std::string& message) {
    loaded = false;
    AdNetworks::PostSlot(shared_from_this(), &AdMobInterstitialAd::OnAdFailedToLoad, message);
}
// Does not check that the ad was shown, so the test has to call Show first for a realistic
// sequence.
void RecordingInterstitialAd::Close() {
    AdNetworks::PostSlot(shared_from_this(), &AdMobInterstitialAd::OnAdClosed);
}

void RecordingRewardedAd::LoadAd(const AdMobAdRequest&) {
    ++loads;
    sdk_->calls.push_back("Rewarded.LoadAd " + unitId);
    if (sdk_->autoLoad == RecordedLoad::Fill) Fill();
    if (sdk_->autoLoad == RecordedLoad::NoFill) NoFill();
}
void RecordingRewardedAd::Show() {
    sdk_->calls.push_back("Rewarded.Show " + unitId);
    if (!loaded) return;
    loaded = false;
    ++shows;
    // Unlike the interstitial, a successful show posts an event of its own. The reward, failure
    // and close events wait for the test to call them.
    AdNetworks::PostSlot(shared_from_this(), &AdMobRewardedAd::OnAdOpening);
}
void RecordingRewardedAd::Fill() {
    loaded = true;
    AdNetworks::PostSlot(shared_from_this(), &AdMobRewardedAd::OnAdLoaded);
}
void RecordingRewardedAd::NoFill(const std::string& message) {
    loaded = false;
    AdNetworks::PostSlot(shared_from_this(), &AdMobRewardedAd::OnAdFailedToLoad, message);
}
// Posts the event and changes no state, so each call delivers another reward, whether or not the
// ad was shown.
void RecordingRewardedAd::EarnReward(const std::string& type, double amount) {
    AdNetworks::PostSlot(shared_from_this(), &AdMobRewardedAd::OnUserEarnedReward,
                         AdMobReward{type, amount});
}
void RecordingRewardedAd::FailShow(const std::string& message) {
    AdNetworks::PostSlot(shared_from_this(), &AdMobRewardedAd::OnAdFailedToShow, message);
}
void RecordingRewardedAd::Close() {
    AdNetworks::PostSlot(shared_from_this(), &AdMobRewardedAd::OnAdClosed);
}

void RecordingAdMob::Initialize(const std::string& appId) {
    calls.push_back("AdMob.Initialize " + appId);
    appIds.push_back(appId);
}

std::shared_ptr<AdMobBannerView> RecordingAdMob::CreateBannerView(const std::string& unitId,
                                                                  std::optional<AdMobAdSize> size,
                                                                  AdMobAdPosition position) {
    // An absent size is logged as "none", so a line may read "AdMob.CreateBannerView unit1 none
    // Top".
    calls.push_back("AdMob.CreateBannerView " + unitId + " " + SizeName(size) + " " +
                    PositionName(position));
    // The list shares ownership, so a banner stays open to inspection after the game has dropped
    // its own pointer.
    banners.push_back(std::make_shared<RecordingBannerView>(*this, unitId, size, position));
    return banners.back();
}

std::shared_ptr<AdMobInterstitialAd> RecordingAdMob::CreateInterstitialAd(
    const std::string& unitId) {
    calls.push_back("AdMob.CreateInterstitialAd " + unitId);
    interstitials.push_back(std::make_shared<RecordingInterstitialAd>(*this, unitId));
    return interstitials.back();
}

std::shared_ptr<AdMobRewardedAd> RecordingAdMob::CreateRewardedAd(const std::string& unitId) {
    calls.push_back("AdMob.CreateRewardedAd " + unitId);
    rewardeds.push_back(std::make_shared<RecordingRewardedAd>(*this, unitId));
    return rewardeds.back();
}

int RecordingAdMob::CountCalls(const std::string& prefix) const {
    return CountPrefix(calls, prefix);
}

// Searches from the newest backwards, because a unit may have had several ads made for it and the
// last one is wanted.
RecordingInterstitialAd* RecordingAdMob::InterstitialFor(const std::string& unitId) const {
    for (auto it = interstitials.rbegin(); it != interstitials.rend(); ++it)
        if ((*it)->unitId == unitId) return it->get();
    return nullptr;
}

RecordingRewardedAd* RecordingAdMob::LastRewarded() const {
    return rewardeds.empty() ? nullptr : rewardeds.back().get();
}

// ---- Unity Ads --------------------------------------------------------------

void RecordingUnityAds::Initialize(const std::string& gameId, bool testMode) {
    calls.push_back("Unity.Initialize " + gameId + (testMode ? " test" : " live"));
}
void RecordingUnityAds::AddListener(UnityAdsListener* listener) {
    calls.push_back("Unity.AddListener");
    // A repeated registration is logged but not stored twice, so a listener hears each event once.
    if (std::find(listeners.begin(), listeners.end(), listener) == listeners.end())
        listeners.push_back(listener);
}
void RecordingUnityAds::RemoveListener(UnityAdsListener* listener) {
    std::erase(listeners, listener);
}
// Makes nothing ready; that takes a MakeReady call from the test.
void RecordingUnityAds::Load(const std::string& placementId) {
    calls.push_back("Unity.Load " + placementId);
}
bool RecordingUnityAds::IsReady(const std::string& placementId) const {
    return ready.count(placementId) > 0;
}
void RecordingUnityAds::Show() {
    calls.push_back("Unity.Show");
    // Show without a placement uses up "video". A later IsReady("video") is false until
    // MakeReady("video") is called again.
    ready.erase("video");
}
void RecordingUnityAds::Show(const std::string& placementId) {
    calls.push_back("Unity.Show " + placementId);
    // Readiness is spent by showing, and erasing a placement that was not ready does nothing.
    ready.erase(placementId);
}
void RecordingUnityAds::BannerSetPosition(UnityBannerPosition position) {
    calls.push_back("Unity.BannerSetPosition");
    bannerPosition = position;
}
void RecordingUnityAds::BannerShow(const std::string& placementId) {
    calls.push_back("Unity.BannerShow " + placementId);
    bannerVisible = true;
}
void RecordingUnityAds::BannerHide() {
    calls.push_back("Unity.BannerHide");
    bannerVisible = false;
}

void RecordingUnityAds::MakeReady(const std::string& placementId) {
    // IsReady answers true from here on, before listeners get the event.
    ready.insert(placementId);
    Deliver([placementId](UnityAdsListener& l) { l.OnUnityAdsReady(placementId); });
}
void RecordingUnityAds::Finish(const std::string& placementId, UnityShowResult result) {
    Deliver(
        [placementId, result](UnityAdsListener& l) { l.OnUnityAdsDidFinish(placementId, result); });
}
void RecordingUnityAds::Error(const std::string& message) {
    Deliver([message](UnityAdsListener& l) { l.OnUnityAdsDidError(message); });
}

int RecordingUnityAds::CountCalls(const std::string& prefix) const {
    return CountPrefix(calls, prefix);
}

// The posted call holds a plain this, so the object must still exist when the event is delivered.
// The callers capture their strings by value for the same reason: the arguments are gone by then.
void RecordingUnityAds::Deliver(std::function<void(UnityAdsListener&)> call) {
    // The listeners registered when the event arrives are the ones called.
    AdNetworks::Post([this, call = std::move(call)] {
        // Loops over a copy because a listener may add or remove listeners during its call, which
        // would invalidate iterators of the live list. The second lookup skips those removed
        // meanwhile: with A and B registered, if A removes B and adds C, neither B nor C gets this
        // event.
        const auto now = listeners;
        for (UnityAdsListener* l : now)
            if (std::find(listeners.begin(), listeners.end(), l) != listeners.end()) call(*l);
    });
}

}  // namespace cd
