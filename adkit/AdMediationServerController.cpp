/*
 * Gets an ad configuration from the server, a given document or text, the packaged copy or an
 * empty default, and installs it in the ad manager. Each route hands the parser the manager's
 * current configuration and ends in Apply, which stores the result, writes the parser's log lines
 * and raises the callback if asked to. The parser itself only returns a result, so the effects on
 * manager and log are ordered in one place.
 */
#include "adkit/AdMediationServerController.h"

#include "adkit/ConfigDownload.h"
#include "adkit/LumoAdsManager.h"
#include "adkit/LumoAllPluginsDonotDestroy.h"
#include "adkit/LumoLogsManager.h"
#include "adkit/config/LumoAdsConfigParser.h"
#include "adkit/config/LumoConstants.h"
#include "adkit/config/LumoUtils.h"
#include "platform/engine/GameObject.h"
#include "platform/net/PackagedResources.h"
#include "platform/services/AppServices.h"

namespace cd {
namespace {
constexpr std::string_view kSelf = "AdMediationServerController";
}

AdMediationServerController& AdMediationServerController::Instance() {
    // Built on the first call and kept until the process ends.
    static AdMediationServerController controller;
    return controller;
}

// `baseURL` is assigned afresh before the folder is appended, so repeated downloads do not append
// it twice. A package com.example.game asks for "AdsMediation/com.example.game.json" under the
// chosen domain.
void AdMediationServerController::DownloadAdsData(LumoAdsManager& manager) {
    LumoLogsManager& log = LumoLogsManager::instance();
    // 1.-2. The chosen domain; without one nothing is requested or applied.
    baseURL = LumoUtils::GetDomainStringFromEnum(LumoAllPluginsDonotDestroy::ChosenDomain());
    if (baseURL.empty()) {
        log.DebugLogError(kSelf, "Dear Developer Select Domain Name For Cross Promotion");
        return;
    }
    // 3.-5. One document per package; the random query only defeats caches.
    baseURL += AdsMediationURL;
    packagesURL = std::string(AppServices::PackageIdentifier()) + ".json";
    // 6.-8. Request and outcome.
    DownloadConfigDocument(
        kSelf, baseURL + packagesURL, packagesURL, manager, [&](const std::string& body) {
            // The configuration is read when the body is handled, not when the request is made, so
            // `manager` must still exist then.
            Apply(LumoAdsConfigParser::FromServerBody(body, manager.Config()), manager);
        });
}

void AdMediationServerController::populateLumoAdsParamsFromResponse(const JsonValue& document,
                                                                    LumoAdsManager& manager) {
    Apply(LumoAdsConfigParser::FromResponse(document, manager.Config()), manager);
}

void AdMediationServerController::populateLumoAdsParamsFromFile(std::string_view text,
                                                                LumoAdsManager& manager) {
    Apply(LumoAdsConfigParser::FromFile(text, manager.Config()), manager);
}

void AdMediationServerController::populateLumoAdsParamsEmpty(LumoAdsManager& manager) {
    Apply(LumoAdsConfigParser::Empty(manager.Config()), manager);
}

void AdMediationServerController::ApplyPackagedCopy(LumoAdsManager& manager) {
    Apply(LumoAdsConfigParser::FromPackagedCopy(
              PackagedResources::LoadText(LumoConstants::FILE_PATH_ADSDATA), manager.Config()),
          manager);
}

// The callback is static and carries no arguments, so its handlers are not told which manager was
// filled.
void AdMediationServerController::Apply(const LumoAdsParseResult& result, LumoAdsManager& manager) {
    // The parse followed the logs switch of this manager line by line; for
    // any other manager the registered instance's switch decides.
    const bool ownSwitch = LumoAdsManager::Instance() == &manager;
    // This happens for each result, also one that raises no notification.
    manager.SetConfig(result.config);
    LumoLogsManager& log = LumoLogsManager::instance();
    for (const LumoLogLine& line : result.lines) {
        if (ownSwitch) {
            log.Write(line);
        } else if (line.level == LogLevel::Error) {
            log.DebugLogError(line.context, line.text);
        } else {
            log.DebugLog(line.context, line.text);
        }
    }
    // Last, with the fields in place: the handlers read them.
    if (result.notify) onPopulateLumoAdsParmsCallback.Raise();
}

}  // namespace cd
