/*
 * Builds the manager's analytics configuration from a JSON source: the server body, an already
 * parsed document, a text, or the packaged copy. Each route hands the parser the manager's present
 * configuration as its starting point, so the manager has to hold its scene values before the
 * first call. The routes then meet in Apply, which stores the result, writes the parser's log
 * lines and raises the notification.
 */
#include "adkit/LumoAnalyticsServerController.h"

#include "adkit/ConfigDownload.h"
#include "adkit/LumoAllPluginsDonotDestroy.h"
#include "adkit/LumoAnalyticsManager.h"
#include "adkit/LumoLogsManager.h"
#include "adkit/config/LumoAnalyticConstants.h"
#include "adkit/config/LumoAnalyticsConfigParser.h"
#include "adkit/config/LumoUtils.h"
#include "platform/engine/GameObject.h"
#include "platform/net/PackagedResources.h"
#include "platform/services/AppServices.h"

namespace cd {
namespace {
constexpr std::string_view kSelf = "LumoAnalyticsServerController";
bool LogsOn() {
    return LumoLogsManager::instance().Enabled();
}
}  // namespace

LumoAnalyticsServerController& LumoAnalyticsServerController::Instance() {
    static LumoAnalyticsServerController controller;
    return controller;
}

void LumoAnalyticsServerController::DownloadAllJsonData(LumoAnalyticsManager& manager) {
    LumoLogsManager& log = LumoLogsManager::instance();
    baseURL = LumoUtils::GetDomainStringFromEnum(LumoAllPluginsDonotDestroy::ChosenDomain());
    // Without a domain there is no request and no Apply, so the manager keeps the configuration it
    // has.
    if (baseURL.empty()) {
        log.DebugLogError(kSelf, "Dear Developer Select Domain Name");
        return;
    }
    // baseURL was assigned afresh from the domain above, so a repeated call does not append the
    // folder twice. Package "com.a.b" ends up as domain + "LumoAnalytics/" + "com.a.b.json".
    baseURL += LumoAnalyticsURL;
    packagesURL = std::string(AppServices::PackageIdentifier()) + ".json";
    DownloadConfigDocument(
        kSelf, baseURL + packagesURL, packagesURL, manager, [&](const std::string& body) {
            // The configuration and the logs switch are read when the body is handled, not when
            // the request is set up.
            Apply(LumoAnalyticsConfigParser::FromServerBody(body, manager.Config(), LogsOn()),
                  manager);
        });
}

void LumoAnalyticsServerController::populateLumoAnalyticsParamsFromResponse(
    const JsonValue& document, LumoAnalyticsManager& manager) {
    Apply(LumoAnalyticsConfigParser::FromResponse(document, manager.Config(), LogsOn()), manager);
}

void LumoAnalyticsServerController::populateLumoAnalyticsParamsFromFile(
    std::string_view text, LumoAnalyticsManager& manager) {
    Apply(LumoAnalyticsConfigParser::FromFile(text, manager.Config(), LogsOn()), manager);
}

void LumoAnalyticsServerController::PopulateLumoAnalyticsParamsEmpty(
    LumoAnalyticsManager& manager) {
    Apply(LumoAnalyticsConfigParser::Empty(manager.Config()), manager);
}

void LumoAnalyticsServerController::ApplyPackagedCopy(LumoAnalyticsManager& manager) {
    Apply(LumoAnalyticsConfigParser::FromPackagedCopy(
              PackagedResources::LoadText(LumoAnalyticConstants::FILE_PATH_AnalyticData),
              manager.Config(), LogsOn()),
          manager);
}

// The order matters: the configuration is stored before the notification is raised, so a handler
// that reads the manager sees the new values.
void LumoAnalyticsServerController::Apply(const LumoAnalyticsParseResult& result,
                                          LumoAnalyticsManager& manager) {
    manager.SetConfig(result.config);
    for (const LumoLogLine& line : result.lines)
        LumoLogsManager::instance().Write(line);
    if (result.notify) onPopulateLumoAdsParmsCallback.Raise();
}

}  // namespace cd
