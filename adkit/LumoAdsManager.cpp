/*
 * Runs the game's ads by a configuration that lists the networks for each slot or placement. Start
 * asks AdMediationServerController for it, and the controller's callback leads to
 * IntializeAdnetworks, which creates and loads the views and ads. The show calls walk a
 * placement's networks in order until one has an ad ready, and a coroutine reloads AdMob and Unity
 * ads a second later. Banner and native rectangle calls act on the network that start-up recorded
 * for the slot. AdMob and Unity rewards both end in one stored callback, and a cross promotion
 * hides the AdMob views while it is up.
 */
#include "adkit/LumoAdsManager.h"

#include <optional>

#include "adkit/AdMediationServerController.h"
#include "adkit/AdNetworks.h"
#include "adkit/CrossPromoInterstitial.h"
#include "adkit/LumoAnalyticsManager.h"
#include "adkit/LumoLogsManager.h"
#include "adkit/LumoNativeAlertAndroid.h"
#include "adkit/config/PlaceHolder.h"
#include "platform/audio/AudioListener.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/SingleInstance.h"
#include "platform/engine/World.h"
#include "platform/net/HttpRequest.h"
#include "platform/services/DevLog.h"

namespace cd {
namespace {

// A value without a member name comes out as its number, so the log still tells which network an
// unknown configuration entry meant.
std::string NetworkName(AdNetworkName n) {
    for (const auto& [name, value] : kAdNetworkNameMembers)
        if (value == n) return std::string(name);
    return std::to_string(static_cast<int>(n));
}

std::string PlacementName(PlaceholderName p) {
    for (const auto& [name, value] : kPlaceholderNameMembers)
        if (value == p) return std::string(name);
    return "NONE";
}

// The first entry for a placement wins and later duplicates are ignored. The pointer aims into
// `list`, so it is good only until the list changes.
const PlaceHolder* FindPlacement(const std::vector<PlaceHolder>& list, PlaceholderName p) {
    for (const PlaceHolder& h : list)
        if (h._placeholderName == p) return &h;
    return nullptr;
}

// The first network of a slot's list, NONE for an empty list.
AdNetworkName FirstNetwork(const LumoBannerMediation& slot) {
    return slot._adNetworkName.empty() ? AdNetworkName::NONE : slot._adNetworkName.front();
}

}  // namespace

// The conversions of configuration values to the networks' own.
AdMobAdPosition GetAdmobBannerPosFromLumoBannerPos(BannerPosition p) {
    switch (p) {
        case BannerPosition::Top:
            return AdMobAdPosition::Top;
        case BannerPosition::Bottom:
            return AdMobAdPosition::Bottom;
        case BannerPosition::TopLeft:
            return AdMobAdPosition::TopLeft;
        case BannerPosition::TopRight:
            return AdMobAdPosition::TopRight;
        case BannerPosition::BottomLeft:
            return AdMobAdPosition::BottomLeft;
        case BannerPosition::BottomRight:
            return AdMobAdPosition::BottomRight;
        // Any other position falls to the top right corner, as it does for Unity below.
        default:
            return AdMobAdPosition::TopRight;
    }
}

// A size without an AdMob counterpart gives nullopt, which StartAdmobView hands on to
// CreateBannerView unchanged.
std::optional<AdMobAdSize> GetAdmobBannerSizeFromLumoBannerSize(BannerSize s) {
    switch (s) {
        case BannerSize::Banner:
            return AdMobAdSize::Banner;
        case BannerSize::MediumRectangle:
            return AdMobAdSize::MediumRectangle;
        case BannerSize::IABBanner:
            return AdMobAdSize::IABBanner;
        case BannerSize::Leaderboard:
            return AdMobAdSize::Leaderboard;
        case BannerSize::SmartBanner:
            return AdMobAdSize::SmartBanner;
        default:
            return std::nullopt;
    }
}

UnityBannerPosition GetUnityBannerPosFromLumoBannerPos(BannerPosition p) {
    switch (p) {
        case BannerPosition::Top:
            return UnityBannerPosition::TopCenter;
        case BannerPosition::Bottom:
            return UnityBannerPosition::BottomCenter;
        case BannerPosition::TopLeft:
            return UnityBannerPosition::TopLeft;
        case BannerPosition::TopRight:
            return UnityBannerPosition::TopRight;
        case BannerPosition::BottomLeft:
            return UnityBannerPosition::BottomLeft;
        case BannerPosition::BottomRight:
            return UnityBannerPosition::BottomRight;
        default:
            return UnityBannerPosition::TopRight;
    }
}

// ---- Registration and start-up ---------------------------------------------

LumoAdsManager* LumoAdsManager::Instance() {
    if (instance != nullptr) return instance;
    // Before an Awake has claimed `instance`, the scene is searched. The object found is kept over
    // scene loads but not stored here, so the search repeats until `instance` is set.
    if (auto* found = FindObjectOfType<LumoAdsManager>(true)) {
        found->_LumoLogs = true;
        DontDestroyOnLoad(found->gameObject());
        return found;
    }
    return nullptr;
}

LumoAdsManager::~LumoAdsManager() {
    // The handlers capture `this`, and Unity holds it as a listener, so all of them must be
    // removed before the object is gone.
    AdMediationServerController::onPopulateLumoAdsParmsCallback.Remove(configuredHandler_);
    DetachCrossPromotion();
    if (unityListening_) AdNetworks::Unity().RemoveListener(this);
    ReleaseInstance(this, instance);
}

void LumoAdsManager::Awake() {
    // Only the manager that claims the instance is kept over scene loads.
    if (ClaimFirstInstance(this, instance)) DontDestroyOnLoad(gameObject());
    isFromAwake = true;
}

void LumoAdsManager::OnEnable() {
    // Removing the previous handler first leaves one registration however often the object is
    // enabled; two would start the networks twice for one configuration.
    AdMediationServerController::onPopulateLumoAdsParmsCallback.Remove(configuredHandler_);
    configuredHandler_ = AdMediationServerController::onPopulateLumoAdsParmsCallback.Add(
        [this] { IntializeAdnetworks(); });
}

void LumoAdsManager::OnDisable() {
    AdMediationServerController::onPopulateLumoAdsParmsCallback.Remove(configuredHandler_);
    configuredHandler_ = 0;
}

void LumoAdsManager::Start() {
    _LumoLogs = true;
    // No ad exists yet at this point. The networks start when the controller reports the
    // configuration through the callback from OnEnable, so that has to be registered before the
    // download is asked for.
    AdMediationServerController::Instance().DownloadAdsData(*this);
}

HttpRequest& LumoAdsManager::GetAdsJson(HttpRequest& request) {
    request.SetTimeout(kRequestTimeoutSeconds);
    // Blocks the caller until the request is over, at the latest after the timeout; the same
    // object is then returned for reading the result.
    request.SendAndWait();
    return request;
}

void LumoAdsManager::ReadJsonAdsDataFromFile() {
    AdMediationServerController::Instance().ApplyPackagedCopy(*this);
}

LumoAdsConfig LumoAdsManager::Config() const {
    return {_LumoLogs, _AllEnabled, _TestMode, _lumoAdType, _lumoAdNetworkIDS};
}

// Only replaces the values. Views and ads already made keep the identifiers they were created with
// until IntializeAdnetworks runs again.
void LumoAdsManager::SetConfig(const LumoAdsConfig& config) {
    _LumoLogs = config._LumoLogs;
    _AllEnabled = config._AllEnabled;
    _TestMode = config._TestMode;
    _lumoAdType = config._lumoAdType;
    _lumoAdNetworkIDS = config._lumoAdNetworkIDS;
}

void LumoAdsManager::Log(const std::string& text) {
    LumoLogsManager::instance().DebugLog(*this, text);
}

// The common gate of the show, hide, destroy and request calls. While the configuration has ads
// off, they log this line and return without touching a network or the hide flags.
bool LumoAdsManager::ShouldProceedForAds() {
    if (_AllEnabled) return true;
    Log("Ads are disabled From Server");
    return false;
}

void LumoAdsManager::IntializeAdnetworks() {
    // The master switch is read from the registered manager, while the identifiers used below
    // belong to this object.
    LumoAdsManager* registered = Instance();
    if (registered == nullptr || !registered->_AllEnabled) return;
    LumoAdNetworkIDS& ids = _lumoAdNetworkIDS;
    // 1. AdMob app.
    if (!IsConfigured(ids._admobAppID)) {
        // A missing identifier is logged and skips this one part; the later steps still run.
        Log("Admob App Id empty");
    } else {
        // Test mode writes the test identifier into the configuration itself, so Config() returns
        // it from then on. An identifier left empty keeps its ad off even in test mode, because
        // IsConfigured is asked first.
        if (_TestMode) ids._admobAppID = kTestAppId;
        AdNetworks::AdMob().Initialize(*ids._admobAppID);
    }
    // 2.-3. Banners.
    intializeAdmobBanner();
    intializeAdmobBanner2();
    // 4.-5. Interstitials.
    if (!IsConfigured(ids._admobInterstitialID)) {
        Log("AdmobInterstitial ID Empty");
    } else {
        if (_TestMode) ids._admobInterstitialID = kTestInterstitialId;
        // The ad must exist before the request, since RequestInterstitial returns at once without
        // one. The same object is loaded again after a show.
        AM_Interstitial = AdNetworks::AdMob().CreateInterstitialAd(*ids._admobInterstitialID);
        RequestAdmobInterstitial();
    }
    if (!IsConfigured(ids._admobInterstitialIDHigh)) {
        Log("AdmobInterstitial_High ID Empty");
    } else {
        if (_TestMode) ids._admobInterstitialIDHigh = kTestInterstitialId;
        AM_InterstitialHigh =
            AdNetworks::AdMob().CreateInterstitialAd(*ids._admobInterstitialIDHigh);
        RequestAdmobInterstitialHigh();
    }
    // 6. Rewarded video.
    RequestAdmobRewardedVideo();
    // 7. Native rectangle.
    intializeAdmobNativeRect();
    // 8. Unity Ads.
    IntializeUnityAds();
    // 9. Cross promotion.
    AttachCrossPromotion();
}

namespace {

// The lines of one AdMob view slot that cannot start.
struct SlotLines {
    const char* off;
    const char* notFirst;
    const char* noId;
};

// Starts one AdMob view slot (a banner or the native rectangle): the slot
// must be on, led by AdMob and have an identifier (test mode: the test banner
// unit); then the view is made and loaded and the slot's network is AdMob.
template <class Slot, class LogFn>
void StartAdmobView(const Slot& slot, std::optional<std::string>& id, bool testMode,
                    std::shared_ptr<AdMobBannerView>& view, AdNetworkName& network,
                    const SlotLines& lines, LogFn log) {
    // The checks go from the slot's switch to its network to its identifier and stop at the first
    // failure, so just one line is logged. `view` and `network` are then left as they were, and
    // the slot's show call needs both to be set.
    if (!slot._isEnabled) return log(lines.off);
    if (slot._adNetworkName.empty() || slot._adNetworkName.front() != AdNetworkName::ADMOB)
        return log(lines.notFirst);
    if (!IsConfigured(id)) return log(lines.noId);
    if (testMode) id = LumoAdsManager::kTestBannerId;
    view =
        AdNetworks::AdMob().CreateBannerView(*id, GetAdmobBannerSizeFromLumoBannerSize(slot._size),
                                             GetAdmobBannerPosFromLumoBannerPos(slot._position));
    view->LoadAd(AdMobAdRequest{});
    network = AdNetworkName::ADMOB;
}

}  // namespace

void LumoAdsManager::intializeAdmobBanner() {
    StartAdmobView(
        _lumoAdType._lumoBannerMediation, _lumoAdNetworkIDS._admobBannerID, _TestMode, bannerView,
        _currentBannerNetwork,
        {"Banner Ad Disbale", "Admob Banner Ad not at No.1 in list", "AdmobBanner Id empty"},
        [this](const char* line) { Log(line); });
}

void LumoAdsManager::intializeAdmobBanner2() {
    StartAdmobView(
        _lumoAdType._lumoBannerMediation2, _lumoAdNetworkIDS._admobBannerID2, _TestMode,
        bannerView2, _currentBannerNetwork2,
        {"Banner Ad2 Disbale", "Admob Banner2 Ad not at No.1 in list", "AdmobBanner2 Id empty"},
        [this](const char* line) { Log(line); });
}

void LumoAdsManager::intializeAdmobNativeRect() {
    StartAdmobView(_lumoAdType._lumoNativeRectMediation, _lumoAdNetworkIDS._admobNativeRectID,
                   _TestMode, nativeRectView, _currentNativeRectNetwork,
                   {"Admob Native Rect Disbale", "Admob Native Rect Ad not at No.1 in list",
                    "Admob Native Rect Id empty"},
                   [this](const char* line) { Log(line); });
}

void LumoAdsManager::IntializeUnityAds() {
    if (!IsConfigured(_lumoAdNetworkIDS._unityAppID)) return Log("Unity Ads ID Empty");
    UnityAdsSdk& unity = AdNetworks::Unity();
    unity.Initialize(*_lumoAdNetworkIDS._unityAppID, _TestMode);
    unity.AddListener(this);
    unityListening_ = true;
    // Video and reward are loaded before the banner checks, whose early returns would otherwise
    // leave them out.
    unity.Load(UnityAdVideoPlacement);
    unity.Load(UnityAdRewardPlacement);
    const LumoBannerMediation& slot = _lumoAdType._lumoBannerMediation;
    if (!slot._isEnabled) return Log("Unity Banner Ad Disbale");
    // The first banner slot goes to the network that leads its list: [ADMOB, UNITY] leaves it to
    // intializeAdmobBanner, while [UNITY, ADMOB] starts it here. A later entry is not tried as a
    // fallback.
    if (FirstNetwork(slot) != AdNetworkName::UNITY)
        return Log("Unity Banner Ad not at No.1 in list");
    if (!IsConfigured(_lumoAdNetworkIDS._unityAppID)) return Log("Unity App Id empty");
    unity.Load(UnityAdBannerPlacement);
    _currentBannerNetwork = AdNetworkName::UNITY;
}

// ---- Banners and the native rectangle --------------------------------------

void LumoAdsManager::showBanner() {
    if (!ShouldProceedForAds()) return;
    // Recorded before the network is looked at, because the close of a cross promotion reads this
    // flag to decide whether the banner comes back.
    _isDevBannerHide = false;
    if (_currentBannerNetwork == AdNetworkName::UNITY) {
        StartCoroutine(UnityBannerCR());
    } else if (_currentBannerNetwork == AdNetworkName::ADMOB && bannerView) {
        bannerView->Show();
    }
}

Routine LumoAdsManager::UnityBannerCR() {
    // Game time: a banner asked for while the game is paused waits for play.
    for (;;) {
        // Readiness is asked at once and then about every half second: a banner that becomes ready
        // after 1.2 s of play is shown at the check near 1.5 s.
        UnityAdsSdk& unity = AdNetworks::Unity();
        if (unity.IsReady(UnityAdBannerPlacement)) {
            unity.BannerSetPosition(
                GetUnityBannerPosFromLumoBannerPos(_lumoAdType._lumoBannerMediation._position));
            unity.BannerShow(UnityAdBannerPlacement);
            co_return;
        }
        co_await WaitForSeconds(0.5f);
    }
}

void LumoAdsManager::hideBanner() {
    if (!ShouldProceedForAds()) return;
    // A banner hidden during a cross promotion stays hidden when that closes, since the close
    // handler skips it while this is true.
    _isDevBannerHide = true;
    if (_currentBannerNetwork == AdNetworkName::UNITY) {
        AdNetworks::Unity().BannerHide();
    } else if (_currentBannerNetwork == AdNetworkName::ADMOB && bannerView) {
        bannerView->Hide();
    }
}

void LumoAdsManager::showBanner2() {
    if (!ShouldProceedForAds()) return;
    // Both banner slots write this one flag; the cross promotion reads it for `bannerView`.
    _isDevBannerHide = false;
    if (_currentBannerNetwork2 == AdNetworkName::ADMOB && bannerView2) bannerView2->Show();
}

void LumoAdsManager::hideBanner2() {
    if (!ShouldProceedForAds()) return;
    _isDevBannerHide = true;
    if (_currentBannerNetwork2 == AdNetworkName::ADMOB && bannerView2) bannerView2->Hide();
}

void LumoAdsManager::showNativeRect() {
    if (!ShouldProceedForAds()) return;
    _isDevNativeHide = false;
    // Under a cross promotion only the wish is stored; the close handler then shows the rectangle
    // because `_isDevNativeHide` is false.
    if (!_isCrossInterVisible && _currentNativeRectNetwork == AdNetworkName::ADMOB &&
        nativeRectView)
        nativeRectView->Show();
}

void LumoAdsManager::hideNativeRect() {
    if (!ShouldProceedForAds()) return;
    _isDevNativeHide = true;
    if (_currentNativeRectNetwork == AdNetworkName::ADMOB && nativeRectView) nativeRectView->Hide();
}

void LumoAdsManager::destroyBanner() {
    if (!ShouldProceedForAds()) return;
    if (bannerView) bannerView->Destroy();
}
void LumoAdsManager::destroyBanner2() {
    if (!ShouldProceedForAds()) return;
    if (bannerView2) bannerView2->Destroy();
}
void LumoAdsManager::destroyNativeRect() {
    if (!ShouldProceedForAds()) return;
    if (nativeRectView) nativeRectView->Destroy();
}

// ---- Interstitials -------------------------------------------------------------

void LumoAdsManager::ShowInterstitial(PlaceholderName placement) {
    if (!ShouldProceedForAds()) return;
    const std::string name = PlacementName(placement);
    const PlaceHolder* entry =
        FindPlacement(_lumoAdType._lumoInterstitialMediation._placeHolder, placement);
    // A placement missing from the configuration shows nothing: there is no default list of
    // networks.
    if (entry == nullptr) {
        Log("ShowInterstitial(): PlaceholderName " + name +
            " Not Found Write in Json Server File or in Code");
        return;
    }
    Log("ShowInterstitial(): PlaceholderName " + name + " Found");
    // A copy, so the walk keeps its own list even if the configuration, and `entry` with it, is
    // replaced while an ad is being shown.
    const std::vector<AdNetworkName> networks = entry->_adNetworkName;
    for (AdNetworkName network : networks) {
        const std::string line = "ShowInterstitial(): Adnetwork " + NetworkName(network) + " Found";
        switch (network) {
            case AdNetworkName::ADMOB:
                // The high unit goes first and the normal one is its fallback. If neither is
                // loaded, these calls have asked for a load of each one that is set up, and the
                // walk moves on: [ADMOB, UNITY] then tries Unity.
                if (ShowAdmobInterstitial(true)) {
                    Log("ShowInterstitial_High(): Adnetwork " + NetworkName(network) + " Found");
                    // Remembers which of the two was shown, as the reload a second later fetches
                    // only that one.
                    _isHighECP = true;
                } else if (ShowAdmobInterstitial(false)) {
                    Log(line);
                    _isHighECP = false;
                } else {
                    // Leaves the switch, not the loop, so the next network gets its turn.
                    break;
                }
                StartCoroutine(RequestInterstitialCR(AdNetworkName::ADMOB));
                return;
            case AdNetworkName::UNITY:
                Log(line);
                if (ShowUnityInterstitial()) {
                    StartCoroutine(RequestInterstitialCR(AdNetworkName::UNITY));
                    return;
                }
                break;
            case AdNetworkName::LUMOADS:
                Log(line);
                if (ShowLumoAdsInterstitial()) return;
                break;
            case AdNetworkName::FACEBOOK:
                Log(line);
                break;
            case AdNetworkName::APPLOVIN:
            case AdNetworkName::IRONSOURCE:
                // Networks that cannot be shown are passed over, so an ad further down the list is
                // still reached.
                break;
            default:
                Log("ShowInterstitial(): Adnetwork " + NetworkName(network) +
                    " Not Found Write in Json Server File or in Code");
                break;
        }
    }
}

bool LumoAdsManager::ShowAdmobInterstitial(bool high) {
    if (!ShouldProceedForAds()) return false;
    const auto& id =
        high ? _lumoAdNetworkIDS._admobInterstitialIDHigh : _lumoAdNetworkIDS._admobInterstitialID;
    if (!IsConfigured(id)) {
        Log(high ? "AdmobInterstitial_High ID Empty" : "AdmobInterstitial ID Empty");
        return false;
    }
    const auto& ad = high ? AM_InterstitialHigh : AM_Interstitial;
    if (!ad) return false;
    if (ad->IsLoaded()) {
        ad->Show();
        return true;
    }
    // An ad that is not loaded misses its turn but is requested now, so a later call may find it
    // ready.
    RequestInterstitial(high);
    return false;
}

bool LumoAdsManager::ShowUnityInterstitial() {
    if (!ShouldProceedForAds()) return false;
    if (!IsConfigured(_lumoAdNetworkIDS._unityAppID)) {
        Log("Unity Ads ID Empty");
        return false;
    }
    if (AdNetworks::Unity().IsReady(UnityAdVideoPlacement)) {
        if (LumoAnalyticsManager* analytics = LumoAnalyticsManager::Instance())
            analytics->LogEvent(std::string("ShowUnityInterstitial"));
        AdNetworks::Unity().Show();
        return true;
    }
    Log("Unity Ad not available");
    return false;
}

Routine LumoAdsManager::RequestInterstitialCR(AdNetworkName network) {
    // Real time: the reload also happens behind a paused game.
    co_await WaitForSecondsRealtime(1.f);
    if (network == AdNetworkName::ADMOB) {
        // `_isHighECP` is read after the wait, so it names the AdMob unit shown last by then.
        RequestInterstitial(_isHighECP);
    } else if (network == AdNetworkName::UNITY) {
        AdNetworks::Unity().Load(UnityAdVideoPlacement);
    }
}

void LumoAdsManager::RequestAdmobInterstitial() {
    RequestInterstitial(false);
}
void LumoAdsManager::RequestAdmobInterstitialHigh() {
    RequestInterstitial(true);
}

void LumoAdsManager::RequestInterstitial(bool high) {
    if (!ShouldProceedForAds()) return;
    const std::shared_ptr<AdMobInterstitialAd>& ad = high ? AM_InterstitialHigh : AM_Interstitial;
    if (!ad) return;
    const std::string prefix = high ? "AM_Interstitial_High_" : "AM_Interstitial_";
    // The callbacks may run after the manager is gone, so they hold a Ref and test it. The ad is
    // held by a bare pointer, because a shared_ptr stored in the ad's own callback would keep the
    // ad alive for good.
    Ref<LumoAdsManager> self(this);
    AdMobInterstitialAd* raw = ad.get();
    // Each handler clears itself after one message, and a request sets both anew before LoadAd, so
    // even an immediate answer is logged.
    ad->OnAdLoaded = [self, raw, prefix](const std::string& description) {
        if (LumoAdsManager* m = self.get()) m->Log(prefix + "OnAdLoaded " + description);
        raw->OnAdLoaded = nullptr;
    };
    ad->OnAdFailedToLoad = [self, raw, prefix](const std::string& message) {
        if (LumoAdsManager* m = self.get()) m->Log(prefix + "OnAdFailedToLoad " + message);
        raw->OnAdFailedToLoad = nullptr;
    };
    ad->LoadAd(AdMobAdRequest{});
}

// ---- Rewarded videos -----------------------------------------------------------

void LumoAdsManager::ShowRewardedVideo(PlaceholderName placement, OnRewardedComplete callback) {
    if (!ShouldProceedForAds()) return;
    // Stored before anything can fail, so it replaces the callback of the previous call even when
    // no video is shown.
    tmpOnRewardedComplete = std::move(callback);
    const std::string name = PlacementName(placement);
    const PlaceHolder* entry =
        FindPlacement(_lumoAdType._lumoRewardedMediation._placeHolder, placement);
    if (entry == nullptr) {
        Log("ShowRewardedVideo(): PlaceholderName " + name +
            " Not Found Write in Json Server File or in Code");
        return;
    }
    Log("ShowRewardedVideo(): PlaceholderName " + name + " Found");
    const std::vector<AdNetworkName> networks = entry->_adNetworkName;
    for (AdNetworkName network : networks) {
        const std::string line =
            "ShowRewardedVideo(): Adnetwork " + NetworkName(network) + " Found";
        switch (network) {
            case AdNetworkName::ADMOB:
                Log(line);
                if (ShowAdmobRewardedVideo()) {
                    StartCoroutine(RequestRewardedCR(AdNetworkName::ADMOB));
                    return;
                }
                break;
            case AdNetworkName::UNITY:
                Log(line);
                if (ShowUnityRewardedVideo()) {
                    StartCoroutine(RequestRewardedCR(AdNetworkName::UNITY));
                    return;
                }
                break;
            case AdNetworkName::FACEBOOK:
                Log(line);
                break;
            case AdNetworkName::APPLOVIN:
            case AdNetworkName::IRONSOURCE:
                break;
            default:
                // A network this game cannot serve ends the walk without an alert.
                Log("ShowRewardedVideo(): Adnetwork " + NetworkName(network) +
                    " Not Found Write in Json Server File or in Code");
                // With [LUMOADS, ADMOB] the walk stops here before AdMob is asked, whereas
                // ShowInterstitial goes on past an entry it does not know.
                return;
        }
    }
    // Reached when the listed networks have all been tried without a video, and also for an empty
    // list. A placement that is missing altogether has returned earlier with only a log line.
    LumoNativeAlertAndroid::showAlertBox("Rewarded video not available, Try again later.");
}

bool LumoAdsManager::ShowAdmobRewardedVideo() {
    if (!ShouldProceedForAds()) return false;
    if (!IsConfigured(_lumoAdNetworkIDS._admobRewardedID)) {
        Log("AdmobRewarded ID Empty");
        return false;
    }
    // Without a loaded video the turn just passes on. Loads are asked for at start-up, after a
    // show and after a close, not here.
    if (AM_rewardedAd && AM_rewardedAd->IsLoaded()) {
        if (LumoAnalyticsManager* analytics = LumoAnalyticsManager::Instance())
            analytics->LogEvent(std::string("showAdmobRewardedAds"));
        AM_rewardedAd->Show();
        return true;
    }
    return false;
}

bool LumoAdsManager::ShowUnityRewardedVideo() {
    if (!ShouldProceedForAds()) return false;
    if (!IsConfigured(_lumoAdNetworkIDS._unityAppID)) {
        Log("Unity Ads ID Empty");
        return false;
    }
    if (AdNetworks::Unity().IsReady(UnityAdRewardPlacement)) {
        if (LumoAnalyticsManager* analytics = LumoAnalyticsManager::Instance())
            analytics->LogEvent(std::string("ShowUnityRewardedAds"));
        AdNetworks::Unity().Show(UnityAdRewardPlacement);
        return true;
    }
    Log("Unity Rewarded Ad not available");
    return false;
}

Routine LumoAdsManager::RequestRewardedCR(AdNetworkName network) {
    co_await WaitForSecondsRealtime(1.f);
    if (network == AdNetworkName::ADMOB) {
        RequestAdmobRewardedVideo();
    } else if (network == AdNetworkName::UNITY) {
        // RequestAdmobRewardedVideo checks the ads switch itself; Unity's load is called directly,
        // so the check is made here.
        if (ShouldProceedForAds()) AdNetworks::Unity().Load(UnityAdRewardPlacement);
    }
}

void LumoAdsManager::RequestAdmobRewardedVideo() {
    if (!ShouldProceedForAds()) return;
    if (!IsConfigured(_lumoAdNetworkIDS._admobRewardedID)) {
        Log("Admob Rewarded ID Empty");
        return;
    }
    if (_TestMode) _lumoAdNetworkIDS._admobRewardedID = kTestRewardedId;
    // A rewarded ad serves a single showing, so each request makes a new object, and its handlers
    // are set before LoadAd can answer.
    AM_rewardedAd = AdNetworks::AdMob().CreateRewardedAd(*_lumoAdNetworkIDS._admobRewardedID);
    Ref<LumoAdsManager> self(this);
    auto log = [self](const std::string& text) {
        if (LumoAdsManager* m = self.get()) m->Log(text);
    };
    AM_rewardedAd->OnAdLoaded = [log] { log("HandleRewardedAdLoaded event received"); };
    AM_rewardedAd->OnAdFailedToLoad = [log](const std::string& message) {
        log("HandleRewardedAdFailedToLoad event received with message: " + message);
    };
    AM_rewardedAd->OnAdOpening = [log] { log("HandleRewardedAdOpening event received"); };
    AM_rewardedAd->OnAdFailedToShow = [log](const std::string& message) {
        log("HandleRewardedAdFailedToShow event received with message: " + message);
    };
    AM_rewardedAd->OnUserEarnedReward = [self](const AdMobReward& reward) {
        LumoAdsManager* m = self.get();
        if (m == nullptr) return;
        // to_string writes a double with six decimals, so 10 would be logged as "10.000000"; the
        // test below turns it into "10", while 2.5 stays "2.500000".
        std::string amount = std::to_string(reward.amount);
        // The amount as the network gives it: whole numbers without decimals.
        if (reward.amount == static_cast<double>(static_cast<long long>(reward.amount)))
            amount = std::to_string(static_cast<long long>(reward.amount));
        m->Log("HandleRewardedAdRewarded event received for " + amount + " " + reward.type);
        m->GiveReward();
    };
    AM_rewardedAd->OnAdClosed = [self] {
        LumoAdsManager* m = self.get();
        if (m == nullptr) return;
        m->Log("HandleRewardedAdClosed event received");
        // The close starts a reload of its own, on top of the show's.
        m->StartCoroutine(m->RequestRewardedCR(AdNetworkName::ADMOB));
    };
    AM_rewardedAd->LoadAd(AdMobAdRequest{});
}

void LumoAdsManager::GiveReward() {
    // Sound is switched on before the callback runs, so what the callback plays can be heard.
    AudioListener::SetPause(false);
    if (tmpOnRewardedComplete) {
        // A copy: the callback may ask for the next video, which replaces it.
        OnRewardedComplete call = tmpOnRewardedComplete;
        call(kRewardedState, kRewardedTag);
    }
}

// ---- Cross promotion -----------------------------------------------------------

bool LumoAdsManager::ShowLumoAdsInterstitial() {
    if (!ShouldProceedForAds()) return false;
    CrossPromoInterstitial* cross = CrossPromoInterstitial::Instance;
    if (cross == nullptr || !cross->_isLoaded) {
        Log("LumoAd Ad not available");
        return false;
    }
    // Only AdMob views that the game has not hidden itself are hidden here. The hide flags are
    // left alone, so the close handler can tell these views from the ones that must stay hidden.
    if (!_isDevBannerHide && _currentBannerNetwork == AdNetworkName::ADMOB && bannerView)
        bannerView->Hide();
    if (!_isDevNativeHide && _currentNativeRectNetwork == AdNetworkName::ADMOB && nativeRectView)
        nativeRectView->Hide();
    // Set before the ad opens, so that a close reported during showInterstitial() still has the
    // last word.
    _isCrossInterVisible = true;
    cross->showInterstitial();
    return true;
}

void LumoAdsManager::AttachCrossPromotion() {
    // Start-up can run again for a new configuration; detaching first keeps one set of handlers,
    // so a close is handled once.
    DetachCrossPromotion();
    crossLoaded_ = CrossPromoInterstitial::_onAdLoaded.Add(
        [this](const std::string& text) { Log("_onAdLoaded: " + text); });
    crossOpening_ = CrossPromoInterstitial::_onAdOpening.Add([](const std::string&) {});
    crossClosed_ = CrossPromoInterstitial::_onAdClosed.Add([this](const std::string&) {
        // Reverses ShowLumoAdsInterstitial, but by the flags as they are now: a game that called
        // hideNativeRect during the promotion does not get the rectangle back.
        _isCrossInterVisible = false;
        if (!_isDevBannerHide && _currentBannerNetwork == AdNetworkName::ADMOB && bannerView)
            bannerView->Show();
        if (!_isDevNativeHide && _currentNativeRectNetwork == AdNetworkName::ADMOB &&
            nativeRectView)
            nativeRectView->Show();
    });
}

void LumoAdsManager::DetachCrossPromotion() {
    CrossPromoInterstitial::_onAdLoaded.Remove(crossLoaded_);
    CrossPromoInterstitial::_onAdOpening.Remove(crossOpening_);
    CrossPromoInterstitial::_onAdClosed.Remove(crossClosed_);
    // Cleared so that a second detach does not use the old ids again.
    crossLoaded_ = crossOpening_ = crossClosed_ = 0;
}

// ---- Unity Ads listener ----------------------------------------------------------

void LumoAdsManager::OnUnityAdsReady(const std::string& placementId) {
    Log("Unity ads: OnUnityAdsReady " + placementId);
}

void LumoAdsManager::OnUnityAdsDidError(const std::string& message) {
    LumoLogsManager::instance().DebugLogError(*this, "Unity ads: OnUnityAdsDidError " + message);
}

void LumoAdsManager::OnUnityAdsDidStart(const std::string&) {}

void LumoAdsManager::OnUnityAdsDidFinish(const std::string& placementId, UnityShowResult result) {
    Log("Unity Ads: OnUnityAdsDidFinish() " + placementId + UnityShowResultName(result));
    // A skipped or failed video ends here without a reward.
    if (result != UnityShowResult::Finished) return;
    AudioListener::SetPause(false);
    // A video from the interstitial placement can also end as Finished, so the placement is
    // checked and only the rewarded one pays out. The copy serves the same purpose as in
    // GiveReward.
    if (tmpOnRewardedComplete && placementId == UnityAdRewardPlacement) {
        OnRewardedComplete call = tmpOnRewardedComplete;
        call(kRewardedState, kRewardedTag);
    }
}

// ---- Script forms ------------------------------------------------------------------

void LumoAdsManager::ShowInterstitialAt(int placement) {
    // The number is not checked here: one with no member name is logged as NONE, and nothing is
    // shown if the configuration has no entry for it.
    ShowInterstitial(static_cast<PlaceholderName>(placement));
}

void LumoAdsManager::ShowRewardedVideoAt(int placement) {
    // Passes a fixed callback that writes the state and tag to the log; it takes the place of the
    // callback stored before.
    ShowRewardedVideo(static_cast<PlaceholderName>(placement),
                      [](const std::string& state, const std::string& tag) {
                          DevLog::Info("rewarded video callback: " + state + " " + tag);
                      });
}

}  // namespace cd
