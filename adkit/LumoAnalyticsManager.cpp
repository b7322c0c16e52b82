/*
 * Sends named events to the analytics services, gated by settings that can be replaced at run
 * time. Start requests the configuration first and then logs three launch events, while a handler
 * attached in OnEnable starts Flurry once the server controller reports its parameters. The enum
 * forms of LogEvent build a name and end in the string form, which applies the gates and does the
 * sending. Events logged before Awake are refused.
 */
#include "adkit/LumoAnalyticsManager.h"

#include "adkit/AnalyticsServices.h"
#include "adkit/LumoAllPluginsDonotDestroy.h"
#include "adkit/LumoAnalyticsServerController.h"
#include "adkit/LumoLogsManager.h"
#include "adkit/config/LumoAdNetworkIDS.h"
#include "adkit/config/LumoUtils.h"
#include "platform/engine/SingleInstance.h"
#include "platform/engine/World.h"
#include "platform/net/HttpRequest.h"
#include "platform/services/AppServices.h"

namespace cd {

LumoAnalyticsManager* LumoAnalyticsManager::Instance() {
    if (instance != nullptr) return instance;
    if (auto* found = FindObjectOfType<LumoAnalyticsManager>(true)) {
        DontDestroyOnLoad(found->gameObject());
        return found;
    }
    return nullptr;
}

// The handler captures `this`, so it has to be detached before the object goes away.
LumoAnalyticsManager::~LumoAnalyticsManager() {
    Detach();
    ReleaseInstance(this, instance);
}

void LumoAnalyticsManager::Awake() {
    if (ClaimFirstInstance(this, instance)) DontDestroyOnLoad(gameObject());
    isFromAwake = true;
}

// Detaching first means that a repeated enable still leaves a single handler, so one configuration
// does not start Flurry twice.
void LumoAnalyticsManager::OnEnable() {
    Detach();
    configuredHandler_ = LumoAnalyticsServerController::onPopulateLumoAdsParmsCallback.Add([this] {
        if (ShouldProceedForAnalytics()) IntializeFlurry();
    });
}

void LumoAnalyticsManager::OnDisable() {
    Detach();
}

// Zeroing the id keeps a later call from removing by a stale one; disabling and then destroying
// runs this twice.
void LumoAnalyticsManager::Detach() {
    LumoAnalyticsServerController::onPopulateLumoAdsParmsCallback.Remove(configuredHandler_);
    configuredHandler_ = 0;
}

// The download call comes before the events because their gates read the fields that SetConfig
// replaces.
void LumoAnalyticsManager::Start() {
    LumoAnalyticsServerController::Instance().DownloadAllJsonData(*this);
    LogEvent(getStringFromEventType(LumoAnalyticsEvent::GameLaunch, 0) + "_" +
             std::string(AppServices::PackageIdentifier()));
    LogEvent(getStringFromEventType(LumoAnalyticsEvent::VersionNo, 0) + "_" +
             std::string(AppServices::Version()));
    LogEvent(getStringFromEventType(LumoAnalyticsEvent::DomainName, 0) + "_" +
             LumoUtils::GetDomainMemberName(LumoAllPluginsDonotDestroy::ChosenDomain()));
}

void LumoAnalyticsManager::OnApplicationQuit() {
    LogEvent(LumoAnalyticsEvent::OnApplicationQuit);
}

// Without a Flurry id, only the Flurry call is skipped: the app event and NoteSent still run. With
// analytics off, nothing is sent.
void LumoAnalyticsManager::LogEvent(const std::string& name) {
    LumoLogsManager& log = LumoLogsManager::instance();
    if (!isFromAwake) {
        log.DebugLogError(*this, "LOAD SPLASH SCREEN ANALYTICS NOT WORKING...");
        return;
    }
    if (!ShouldProceedForAnalytics()) return;
    if (_DebugMode) log.DebugLog(*this, "LumoAnalytics EVENT: " + name);
    if (ShouldProceedForFlurry()) AnalyticsServices::LogFlurryEvent(name);
    AnalyticsServices::LogAppEvent(name);
    AnalyticsServices::NoteSent(name);
}

void LumoAnalyticsManager::LogEvent(LumoAnalyticsEvent event) {
    LogEvent(getStringFromEventType(event, 0));
}

// The sign is dropped, so -3 and 3 give the same event name.
void LumoAnalyticsManager::LogEvent(LumoAnalyticsEvent event, int number) {
    // Widened first: the magnitude of the most negative int does not fit an int.
    const long long n = number;
    LogEvent(LumoAnalyticsEventName(event, n < 0 ? -n : n));
}

std::string LumoAnalyticsManager::getStringFromEventType(LumoAnalyticsEvent event,
                                                         int number) const {
    return LumoAnalyticsEventName(event, number);
}

bool LumoAnalyticsManager::ShouldProceedForAnalytics() {
    if (_AnalyticsEnabled) return true;
    LumoLogsManager::instance().DebugLog(*this, "Analytics are disabled From Server");
    return false;
}

bool LumoAnalyticsManager::ShouldProceedForFlurry() {
    if (!ShouldProceedForAnalytics()) return false;
    if (IsConfigured(_adAnalyticsIDS._FlurryID)) return true;
    LumoLogsManager::instance().DebugLog(*this, "Flurry Id empty");
    return false;
}

// The id check must precede the dereference of `_FlurryID` below. The analytics switch is not
// tested here; the handler in OnEnable does that before calling.
void LumoAnalyticsManager::IntializeFlurry() {
    if (!IsConfigured(_adAnalyticsIDS._FlurryID)) {
        LumoLogsManager::instance().DebugLog(*this, "Flurry Id empty");
        return;
    }
    FlurrySessionOptions options;
    options.crashReporting = true;
    options.logs = _DebugMode;
    options.logLevel = FlurryLogLevel::Verbose;
    AnalyticsServices::StartFlurry(*_adAnalyticsIDS._FlurryID, options);
}

HttpRequest& LumoAnalyticsManager::GetAdsJson(HttpRequest& request) {
    request.SetTimeout(kRequestTimeoutSeconds);
    request.SendAndWait();
    return request;
}

void LumoAnalyticsManager::ReadJsonAdsDataFromFile() {
    LumoAnalyticsServerController::Instance().ApplyPackagedCopy(*this);
}

// The braces fill the record by position, so their order must match its fields.
LumoAnalyticsConfig LumoAnalyticsManager::Config() const {
    return {_AnalyticsEnabled, _DebugMode, _adAnalyticsIDS};
}

// Replacing the fields takes effect at the next gate check, but does not itself start Flurry.
void LumoAnalyticsManager::SetConfig(const LumoAnalyticsConfig& config) {
    _AnalyticsEnabled = config._AnalyticsEnabled;
    _DebugMode = config._DebugMode;
    _adAnalyticsIDS = config._adAnalyticsIDS;
}

}  // namespace cd
