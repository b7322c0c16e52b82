// The ad facade through the real loop on the recording ad networks: the
// gate, start-up, the interstitial and rewarded walks with their reloads,
// banners and the native rectangle around the cross-promotion interstitial,
// the Unity Ads listener, test mode, and the single instance.
#include <gtest/gtest.h>

#include "adkit/CrossPromoInterstitial.h"
#include "platform/audio/AudioListener.h"
#include "tests/adkit/ToolkitFixture.h"

namespace cd::test {
namespace {

using N = AdNetworkName;
using P = PlaceholderName;
using Strings = std::vector<std::string>;

// The logger's prefix followed by the manager's own. Lines() looks for exactly this text, so a
// change to either prefix leaves it with an empty list.
constexpr const char* kSelf = "LumoLogsManager: LumoAdsManager: ";

// The tests play the ad network's part: Fill, MakeReady, Finish, EarnReward, Close and Error queue
// an event, and the manager hears it during the next world.Frame. That is why a frame follows such
// a call before its effect is checked. The recorded calls are kept from start-up on, so the counts
// in the tests include the loads made there.
class AdFacadeTest : public ToolkitFixture {
  protected:
    void SetUp() override {
        ToolkitFixture::SetUp();
        // The audio pause and the cross-promotion callbacks are static and outlive a test's world,
        // so a handler or a pause left by an earlier test would carry over into this one.
        AudioListener::SetPause(false);
        CrossPromoInterstitial::_onAdLoaded.Clear();
        CrossPromoInterstitial::_onAdOpening.Clear();
        CrossPromoInterstitial::_onAdClosed.Clear();
    }
    void TearDown() override {
        AudioListener::SetPause(false);
        ToolkitFixture::TearDown();
    }

    // Every identifier and slot configured, AdMob first everywhere.
    static LumoAdsConfig Full() {
        LumoAdsConfig c;
        c._LumoLogs = true;
        c._AllEnabled = true;
        LumoAdNetworkIDS& ids = c._lumoAdNetworkIDS;
        ids._admobAppID = "app";
        ids._admobBannerID = "banner1";
        ids._admobBannerID2 = "banner2";
        ids._admobInterstitialID = "inter";
        ids._admobInterstitialIDHigh = "high";
        ids._admobRewardedID = "rewarded";
        ids._admobNativeRectID = "native";
        ids._unityAppID = "unity";
        LumoAdType& t = c._lumoAdType;
        t._lumoBannerMediation = {true, BannerPosition::Top, BannerSize::Banner, {N::ADMOB}};
        t._lumoBannerMediation2 = {true, BannerPosition::Bottom, BannerSize::Banner, {N::ADMOB}};
        t._lumoNativeRectMediation = {
            true, BannerPosition::BottomLeft, BannerSize::MediumRectangle, {N::ADMOB}};
        // Each placement leads to a different walk: AdMob with Unity behind it, Facebook passed
        // over on the way to AdMob, Unity alone, the cross-promotion first, and a network the walk
        // does not know. RetryBtn is left out on purpose; a test uses it as the missing placement.
        t._lumoInterstitialMediation._placeHolder = {{P::GamePlayFail, {N::ADMOB, N::UNITY}},
                                                     {P::PauseBtn, {N::FACEBOOK, N::ADMOB}},
                                                     {P::HomeBtn, {N::UNITY}},
                                                     {P::Location1, {N::LUMOADS, N::ADMOB}},
                                                     {P::SettingsBtn, {N::MOPUB, N::APPLOVIN}}};
        t._lumoRewardedMediation._placeHolder = {{P::LvlRetryRewarded, {N::ADMOB, N::UNITY}},
                                                 {P::MainMenuRewarded, {N::LUMOADS, N::ADMOB}},
                                                 {P::RewardedLocation1, {N::UNITY}}};
        return c;
    }

    // A manager on its own object, configured and started as after a
    // complete parse (its own first-frame download finds no domain).
    void Started(const LumoAdsConfig& config, bool clearLog = true) {
        GameObject* g = world.CreateObject("Ads");
        ads = g->AddComponent<LumoAdsManager>();
        world.Frame(0.02f);  // first frame: logs on, no domain
        ads->SetConfig(config);
        // Drops the lines of the first frame, so with clearLog false the log holds just what
        // start-up wrote. The network recordings are not cleared here.
        DevLog::Clear();
        AdMediationServerController::onPopulateLumoAdsParmsCallback.Raise();
        if (clearLog) DevLog::Clear();
    }
    // Runs frames for `seconds` of real time.
    void Run(float seconds) {
        // The half rounds to the nearest frame count. 0.9 / 0.02 may come out slightly below 45 in
        // floating point, and plain truncation would then run 44 frames.
        for (int i = 0; i < static_cast<int>(seconds / 0.02f + 0.5f); ++i)
            world.Frame(0.02f);
    }
    // The toolkit's lines of the manager, without the prefix.
    static Strings Lines() {
        Strings out;
        // rfind with position 0 can match only at the start of the line, so this is a starts-with
        // test. Lines from other parts of the toolkit are left out, which lets the tests compare
        // the whole list.
        for (const LogLine& l : DevLog::Lines())
            if (l.text.rfind(kSelf, 0) == 0)
                out.push_back(l.text.substr(std::string(kSelf).size()));
        return out;
    }
    static RecordingAdMob& AdMob() { return *AdNetworks::RecordingAdMobService(); }
    static RecordingUnityAds& Unity() { return *AdNetworks::RecordingUnityService(); }
    static std::vector<std::string>& Alerts() { return *NativePopupPlugin::RecordedMessages(); }

    // Callback that counts and keeps what it got.
    OnRewardedComplete Counting() {
        // Captures the fixture, so the callback may be kept by the manager only as long as the
        // test lives. State and tag are joined into one string, as in "complete|tag", so one
        // comparison checks both.
        return [this](const std::string& state, const std::string& tag) {
            rewards.push_back(state + "|" + tag);
        };
    }
    Strings rewards;
};

TEST_F(AdFacadeTest, StartUpCreatesEveryConfiguredAdInOrder) {
    Started(Full());
    // The whole list is compared, so an extra call or a changed order fails too. The native
    // rectangle is a banner view like the others but is created last; tests that index
    // AdMob().banners rely on this order: 0 and 1 are the two banners, 2 is the rectangle.
    EXPECT_EQ(AdMob().calls,
              (Strings{"AdMob.Initialize app", "AdMob.CreateBannerView banner1 Banner Top",
                       "Banner.LoadAd banner1", "AdMob.CreateBannerView banner2 Banner Bottom",
                       "Banner.LoadAd banner2", "AdMob.CreateInterstitialAd inter",
                       "Interstitial.LoadAd inter", "AdMob.CreateInterstitialAd high",
                       "Interstitial.LoadAd high", "AdMob.CreateRewardedAd rewarded",
                       "Rewarded.LoadAd rewarded",
                       "AdMob.CreateBannerView native MediumRectangle BottomLeft",
                       "Banner.LoadAd native"}));
    // No Unity banner is loaded, because AdMob leads both banner slots; the next test puts Unity
    // first and expects that load.
    EXPECT_EQ(Unity().calls, (Strings{"Unity.Initialize unity live", "Unity.AddListener",
                                      "Unity.Load video", "Unity.Load rewardedVideo"}));
    EXPECT_EQ(ads->_currentBannerNetwork, N::ADMOB);
    EXPECT_EQ(ads->_currentBannerNetwork2, N::ADMOB);
    EXPECT_EQ(ads->_currentNativeRectNetwork, N::ADMOB);
}

TEST_F(AdFacadeTest, SlotsOffOrLedByAnotherNetworkAndEmptyIdentifiersAreLogged) {
    LumoAdsConfig c = Full();
    c._lumoAdType._lumoBannerMediation._adNetworkName = {N::UNITY};
    c._lumoAdType._lumoBannerMediation2._isEnabled = false;
    c._lumoAdType._lumoNativeRectMediation._adNetworkName = {};
    c._lumoAdNetworkIDS._admobAppID = "";
    // An identifier without a value is reported like an empty string;
    // NoHighIdentifierTriesTheNormalOneEachTime covers the empty string with the same line.
    c._lumoAdNetworkIDS._admobInterstitialIDHigh.reset();
    Started(c, false);
    // An empty list is reported like a list led by another network. The missing app identifier
    // suppresses the Initialize call but does not end start-up: the later slots are still gone
    // through.
    EXPECT_EQ(Lines(), (Strings{"Admob App Id empty", "Admob Banner Ad not at No.1 in list",
                                "Banner Ad2 Disbale", "AdmobInterstitial_High ID Empty",
                                "Admob Native Rect Ad not at No.1 in list"}));
    // The current network is the head of the slot's list even when that is not AdMob, while a slot
    // that is off stays at NONE.
    EXPECT_EQ(ads->_currentBannerNetwork, N::UNITY);
    EXPECT_EQ(ads->_currentBannerNetwork2, N::NONE);
    EXPECT_EQ(Unity().CountCalls("Unity.Load Banner"), 1);
    EXPECT_EQ(AdMob().CountCalls("AdMob.Initialize"), 0);
}

TEST_F(AdFacadeTest, ASecondManagerRemovesItselfAndTheFirstKeepsServing) {
    Started(Full());
    LumoAdsManager* first = ads;
    GameObject* second = world.CreateObject("Ads2");
    // A Ref turns false once its component is destroyed, so the duplicate's removal can be checked
    // without touching a dead pointer. The frame after it gives the destruction time to happen.
    Ref<LumoAdsManager> dup(second->AddComponent<LumoAdsManager>());
    world.Frame(0.02f);
    EXPECT_FALSE(dup);
    EXPECT_EQ(LumoAdsManager::Instance(), first);
    AdMob().InterstitialFor("inter")->Fill();
    world.Frame(0.02f);
    first->ShowInterstitial(P::GamePlayFail);
    EXPECT_EQ(AdMob().InterstitialFor("inter")->shows, 1);
    // Only the first answers the configuration notification.
    AdMediationServerController::onPopulateLumoAdsParmsCallback.Raise();
    // One Initialize from start-up and one from this notification: the manager sets itself up
    // again each time it is raised.
    EXPECT_EQ(AdMob().CountCalls("AdMob.Initialize"), 2);
}

TEST_F(AdFacadeTest, AdsOffWritesOnlyTheGateLineAndNeverCallsBack) {
    LumoAdsConfig c = Full();
    c._AllEnabled = false;
    Started(c);
    EXPECT_TRUE(AdMob().calls.empty());
    AdMob().calls.clear();
    ads->ShowInterstitial(P::GamePlayFail);
    ads->ShowRewardedVideo(P::LvlRetryRewarded, Counting());
    ads->showBanner();
    ads->hideBanner();
    ads->showBanner2();
    ads->hideBanner2();
    ads->showNativeRect();
    ads->hideNativeRect();
    ads->destroyBanner();
    // Longer than the one-second reload delay, so a reload or callback scheduled despite the gate
    // would show up in the checks below.
    Run(2);
    // One gate line for each of the nine calls above, and nothing else from the manager.
    EXPECT_EQ(Lines(), Strings(9, "Ads are disabled From Server"));
    EXPECT_TRUE(Alerts().empty());
    EXPECT_TRUE(rewards.empty());
    // The gate comes before the callback is stored, so no later event could find it and call it.
    EXPECT_FALSE(ads->tmpOnRewardedComplete);
    EXPECT_TRUE(AdMob().calls.empty());
    EXPECT_TRUE(Unity().calls.empty());
}

TEST_F(AdFacadeTest, HighNotLoadedNormalLoadedShowsNormalAndReloadsItOneRealSecondLater) {
    Started(Full());
    AdMob().InterstitialFor("inter")->Fill("ok");
    world.Frame(0.02f);
    EXPECT_EQ(Lines(), (Strings{"AM_Interstitial_OnAdLoaded ok"}));
    DevLog::Clear();
    Time::timeScale = 0;  // the reload runs in real time, also behind a paused game
    ads->ShowInterstitial(P::GamePlayFail);
    EXPECT_EQ(Lines(), (Strings{"ShowInterstitial(): PlaceholderName GamePlayFail Found",
                                "ShowInterstitial(): Adnetwork ADMOB Found"}));
    EXPECT_FALSE(ads->_isHighECP);
    EXPECT_EQ(AdMob().InterstitialFor("inter")->shows, 1);
    // The load at start-up plus one from this attempt: a high interstitial that is not loaded is
    // asked for again at once, without the delay that follows a show.
    EXPECT_EQ(AdMob().InterstitialFor("high")->loads, 2);  // asked again by the attempt
    EXPECT_EQ(AdMob().InterstitialFor("inter")->loads, 1);
    // The two runs enclose the delay: nothing yet at 0.9 seconds, the reload done by 1.1.
    Run(0.9f);
    EXPECT_EQ(AdMob().InterstitialFor("inter")->loads, 1);
    Run(0.2f);
    EXPECT_EQ(AdMob().InterstitialFor("inter")->loads, 2);
    // Only the interstitial that was shown is reloaded, so the high one stays at its two loads.
    EXPECT_EQ(AdMob().InterstitialFor("high")->loads, 2);
    // The time scale is static and would otherwise stay at zero for the tests that follow.
    Time::timeScale = 1;
}

TEST_F(AdFacadeTest, HighLoadedIsShownFirstAndReloadedAfterwards) {
    Started(Full());
    AdMob().InterstitialFor("high")->Fill();
    AdMob().InterstitialFor("inter")->Fill();
    world.Frame(0.02f);
    DevLog::Clear();
    ads->ShowInterstitial(P::GamePlayFail);
    // The line of the normal attempt is missing: once the high interstitial is shown the walk
    // ends, so one request never shows two ads.
    EXPECT_EQ(Lines(), (Strings{"ShowInterstitial(): PlaceholderName GamePlayFail Found",
                                "ShowInterstitial_High(): Adnetwork ADMOB Found"}));
    EXPECT_TRUE(ads->_isHighECP);
    Run(1.1f);
    EXPECT_EQ(AdMob().InterstitialFor("high")->loads, 2);
    // The normal one was filled but not shown, so it stays loaded and needs no second request.
    EXPECT_EQ(AdMob().InterstitialFor("inter")->loads, 1);
}

TEST_F(AdFacadeTest, NoHighIdentifierTriesTheNormalOneEachTime) {
    LumoAdsConfig c = Full();
    c._lumoAdNetworkIDS._admobInterstitialIDHigh = "";
    Started(c);
    AdMob().InterstitialFor("inter")->Fill();
    world.Frame(0.02f);
    DevLog::Clear();
    ads->ShowInterstitial(P::GamePlayFail);
    // The high attempt runs first, logs the empty identifier and fails, and the walk then goes on
    // to the normal interstitial of the same network.
    EXPECT_EQ(Lines(), (Strings{"ShowInterstitial(): PlaceholderName GamePlayFail Found",
                                "AdmobInterstitial_High ID Empty",
                                "ShowInterstitial(): Adnetwork ADMOB Found"}));
}

TEST_F(AdFacadeTest, WalksFacebookThenAdmobAndWritesUnityBeforeItsAttempt) {
    Started(Full());
    // PauseBtn: Facebook then AdMob, nothing loaded: both lines, AdMob asked to load.
    ads->ShowInterstitial(P::PauseBtn);
    // AdMob leaves no line of its own when it has nothing loaded; that the walk got past Facebook
    // shows in the second load below.
    EXPECT_EQ(Lines(), (Strings{"ShowInterstitial(): PlaceholderName PauseBtn Found",
                                "ShowInterstitial(): Adnetwork FACEBOOK Found"}));
    EXPECT_EQ(AdMob().InterstitialFor("inter")->loads, 2);
    DevLog::Clear();
    // HomeBtn: Unity, not ready: its line, then the not-available line.
    ads->ShowInterstitial(P::HomeBtn);
    EXPECT_EQ(Lines(),
              (Strings{"ShowInterstitial(): PlaceholderName HomeBtn Found",
                       "ShowInterstitial(): Adnetwork UNITY Found", "Unity Ad not available"}));
    DevLog::Clear();
    // Unknown and undriven networks, a missing placement.
    ads->ShowInterstitial(P::SettingsBtn);
    ads->ShowInterstitial(P::RetryBtn);
    // APPLOVIN follows MOPUB in this placement but gets no line: the walk ends at the first
    // network it does not know.
    EXPECT_EQ(
        Lines(),
        (Strings{"ShowInterstitial(): PlaceholderName SettingsBtn Found",
                 "ShowInterstitial(): Adnetwork MOPUB Not Found Write in Json Server File or "
                 "in Code",
                 "ShowInterstitial(): PlaceholderName RetryBtn Not Found Write in Json Server "
                 "File or in Code"}));
}

TEST_F(AdFacadeTest, UnityInterstitialFinishingUnpausesAudioWithoutACallback) {
    Started(Full());
    // Unity's rewarded video is not ready yet, so this shows nothing but leaves the callback
    // stored. The plain video finishing later must not call it, which the empty rewards list
    // checks.
    ads->ShowRewardedVideo(P::RewardedLocation1, Counting());  // keeps a callback
    Alerts().clear();
    Unity().MakeReady("video");
    world.Frame(0.02f);
    ads->ShowInterstitial(P::HomeBtn);
    EXPECT_EQ(Unity().CountCalls("Unity.Show"), 1);
    EXPECT_EQ(AnalyticsServices::SentEvents(), Strings{});  // no analytics manager here
    AudioListener::SetPause(true);                          // as the network does while it plays
    Unity().Finish("video", UnityShowResult::Finished);
    world.Frame(0.02f);
    EXPECT_FALSE(AudioListener::pause());
    EXPECT_TRUE(rewards.empty());
    EXPECT_EQ(Lines().back(), "Unity Ads: OnUnityAdsDidFinish() videoFinished");
    Run(1.1f);
    // CountCalls matches the beginning of a recorded call, so this does not count "Unity.Load
    // rewardedVideo". The two are the load at start-up and the reload one second after the show.
    EXPECT_EQ(Unity().CountCalls("Unity.Load video"), 2);
}

TEST_F(AdFacadeTest, RewardedVideoCallsBackOnlyWhenWatchedToItsReward) {
    Started(Full());
    // Kept as a pointer because every reload creates a new rewarded ad, after which LastRewarded()
    // would return another one.
    RecordingRewardedAd* first = AdMob().LastRewarded();
    first->Fill();
    world.Frame(0.02f);
    ads->ShowRewardedVideo(P::LvlRetryRewarded, Counting());
    EXPECT_EQ(first->shows, 1);
    AudioListener::SetPause(true);
    first->EarnReward("coins", 10);
    world.Frame(0.02f);
    // The callback comes with the reward itself, before the ad is closed, and the audio is resumed
    // at the same moment.
    EXPECT_EQ(rewards, Strings{"incentivized_result_complete|Lumo_rewardedReceiveReward"});
    EXPECT_FALSE(AudioListener::pause());
    EXPECT_NE(std::find(Lines().begin(), Lines().end(),
                        "HandleRewardedAdRewarded event received for 10 coins"),
              Lines().end());
    // The show's reload one second later, and the close's own on top of it.
    first->Close();
    world.Frame(0.02f);
    Run(1.1f);
    // One ad from start-up, one from the reload after the show and one from the close: 1 + 1 + 1 =
    // 3.
    EXPECT_EQ(AdMob().rewardeds.size(), 3u);
    // Unity: skipped and failed give nothing, finished gives one call back.
    Unity().MakeReady("rewardedVideo");
    world.Frame(0.02f);
    ads->ShowRewardedVideo(P::RewardedLocation1, Counting());
    Unity().Finish("rewardedVideo", UnityShowResult::Skipped);
    Unity().Finish("rewardedVideo", UnityShowResult::Failed);
    world.Frame(0.02f);
    EXPECT_EQ(rewards.size(), 1u);
    // The same callback as before: a skipped or failed video does not call it but does not discard
    // it either, so a finish without a new ShowRewardedVideo still reaches it.
    Unity().Finish("rewardedVideo", UnityShowResult::Finished);
    world.Frame(0.02f);
    EXPECT_EQ(rewards.size(), 2u);
}

TEST_F(AdFacadeTest, NothingReadyShowsOneAlertAndLumoAdsStopsTheWalkWithoutOne) {
    Started(Full());
    ads->ShowRewardedVideo(P::LvlRetryRewarded, Counting());
    EXPECT_EQ(Lines(), (Strings{"ShowRewardedVideo(): PlaceholderName LvlRetryRewarded Found",
                                "ShowRewardedVideo(): Adnetwork ADMOB Found",
                                "ShowRewardedVideo(): Adnetwork UNITY Found",
                                "Unity Rewarded Ad not available"}));
    // One alert for the whole walk, although both AdMob and Unity had nothing to show.
    EXPECT_EQ(Alerts(), Strings{"Rewarded video not available, Try again later."});
    DevLog::Clear();
    // AdMob stands second in this placement and is now loaded. That it still gets no show proves
    // the walk stopped at LUMOADS and did not just find nothing ready.
    AdMob().LastRewarded()->Fill();
    world.Frame(0.02f);
    DevLog::Clear();
    ads->ShowRewardedVideo(P::MainMenuRewarded, Counting());
    EXPECT_EQ(Lines(), (Strings{"ShowRewardedVideo(): PlaceholderName MainMenuRewarded Found",
                                "ShowRewardedVideo(): Adnetwork LUMOADS Not Found Write in Json "
                                "Server File or in Code"}));
    EXPECT_EQ(AdMob().LastRewarded()->shows, 0);
    // Still the alert of the first request; ending at LUMOADS adds none.
    EXPECT_EQ(Alerts().size(), 1u);
    Run(2);
    EXPECT_TRUE(rewards.empty());
}

TEST_F(AdFacadeTest, TestModeUsesThePublishedUnitsButNotForAnEmptyRewardedIdentifier) {
    LumoAdsConfig c = Full();
    c._TestMode = true;
    c._lumoAdNetworkIDS._admobRewardedID = "";
    Started(c);
    // Read from the manager, not from c, because the test units replace the identifiers in the
    // manager's own configuration.
    const LumoAdNetworkIDS& ids = ads->_lumoAdNetworkIDS;
    EXPECT_EQ(ids._admobAppID, "ca-app-pub-3940256099942544~3347511713");
    EXPECT_EQ(ids._admobBannerID, "ca-app-pub-3940256099942544/6300978111");
    EXPECT_EQ(ids._admobBannerID2, "ca-app-pub-3940256099942544/6300978111");
    EXPECT_EQ(ids._admobNativeRectID, "ca-app-pub-3940256099942544/6300978111");
    EXPECT_EQ(ids._admobInterstitialID, "ca-app-pub-3940256099942544/1033173712");
    // In test mode both interstitials share one unit, as do both banners and the native rectangle.
    EXPECT_EQ(ids._admobInterstitialIDHigh, "ca-app-pub-3940256099942544/1033173712");
    // Left empty, so a game without rewarded video does not get one through test mode: no ad is
    // created, and an explicit request just logs the missing identifier.
    EXPECT_EQ(ids._admobRewardedID, "");
    EXPECT_TRUE(AdMob().rewardeds.empty());
    EXPECT_EQ(Unity().calls.front(), "Unity.Initialize unity test");
    ads->RequestAdmobRewardedVideo();
    EXPECT_EQ(Lines(), (Strings{"Admob Rewarded ID Empty"}));
}

TEST_F(AdFacadeTest, BannersAndNativeRectAroundTheCrossPromotionInterstitial) {
    Started(Full());
    GameObject* g = world.CreateObject("Cross");
    // The panel starts inactive, so its activeSelf() tells whether the interstitial has opened.
    GameObject* panel = world.CreateObject("Panel", g);
    panel->SetActive(false);
    auto* cross = g->AddComponent<CrossPromoInterstitial>();
    cross->_interstitialPanel = panel;
    world.Frame(0.02f);
    // Marks the promotion as loaded by hand, since no download runs here.
    cross->_isLoaded = true;
    cross->maxCount = 3;
    // Indices follow the order of creation at start-up: 0 is the first banner, 2 the native
    // rectangle.
    RecordingBannerView& banner = *AdMob().banners[0];
    RecordingBannerView& native = *AdMob().banners[2];
    // The game hid the banner and shows the rectangle: only the rectangle
    // comes back after the interstitial.
    ads->hideBanner();
    ads->showNativeRect();
    // LUMOADS leads Location1. In an interstitial walk it opens the cross-promotion, whereas the
    // rewarded walk ends there without an ad.
    ads->ShowInterstitial(P::Location1);
    EXPECT_TRUE(ads->_isCrossInterVisible);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_FALSE(native.visible);
    // Asked for while the interstitial is up: waits for it to close.
    ads->showNativeRect();
    EXPECT_FALSE(native.visible);
    // Closing restores the ads within this call; no frame is needed before the checks. What comes
    // back depends on what the game last asked for, so the banner hidden above stays hidden.
    cross->hideInterstitial();
    EXPECT_FALSE(ads->_isCrossInterVisible);
    EXPECT_FALSE(banner.visible);
    EXPECT_TRUE(native.visible);
    // A banner the game wants is hidden around it and shown again.
    ads->showBanner();
    EXPECT_TRUE(banner.visible);
    ads->ShowInterstitial(P::Location1);
    EXPECT_FALSE(banner.visible);
    cross->hideInterstitial();
    EXPECT_TRUE(banner.visible);
    EXPECT_TRUE(AdMob().banners[1]->visible);  // the second banner is not touched
}

TEST_F(AdFacadeTest, UnityBannerWaitsInGameTimeUntilItIsReady) {
    LumoAdsConfig c = Full();
    // Unity has to lead the list: the head decides which network serves the banner, and AdMob
    // behind it is not used.
    c._lumoAdType._lumoBannerMediation._adNetworkName = {N::UNITY, N::ADMOB};
    c._lumoAdType._lumoBannerMediation._position = BannerPosition::BottomRight;
    Started(c);
    ads->showBanner();
    Time::timeScale = 0;
    Unity().MakeReady("Banner");
    // The banner is ready the whole time, but the wait counts game time, so with a time scale of
    // zero two real seconds do not bring it up.
    Run(2);
    EXPECT_FALSE(Unity().bannerVisible);
    Time::timeScale = 1;
    // Enough game time for the wait to look again and find the banner ready.
    Run(0.6f);
    EXPECT_TRUE(Unity().bannerVisible);
    EXPECT_EQ(Unity().bannerPosition, UnityBannerPosition::BottomRight);
    ads->hideBanner();
    EXPECT_FALSE(Unity().bannerVisible);
}

TEST_F(AdFacadeTest, UnityErrorsAreErrorLinesAndAGoneManagerHearsNothing) {
    Started(Full());
    Unity().Error("boom");
    world.Frame(0.02f);
    // HasLine takes the full text with its prefix, unlike Lines(), and also checks the level.
    EXPECT_TRUE(HasLine("LumoLogsManager: LumoAdsManager: Unity ads: OnUnityAdsDidError boom",
                        LogLevel::Error));
    AdMob().InterstitialFor("inter")->Fill();
    Unity().MakeReady("video");
    // The order matters: both events are queued but not yet delivered when the manager is
    // destroyed, so delivery has to cope with a receiver that no longer exists.
    Destroy(ads->gameObject());
    world.Frame(0.02f);
    // The manager takes itself off Unity's listener list as it goes; an entry left there would
    // point to a destroyed object.
    EXPECT_TRUE(Unity().listeners.empty());
    world.Frame(0.02f);  // the queued events find nobody
    // The static pointer is cleared with its object, so it does not dangle into the next test's
    // world.
    EXPECT_EQ(LumoAdsManager::instance, nullptr);
}

}  // namespace
}  // namespace cd::test
