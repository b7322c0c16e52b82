#pragma once
// ConfigDownload: the shared step of the ad and analytics document downloads.
// Requests `url` (the document plus the cache-defeating query) through the
// manager's blocking GetAdsJson. An HTTP error logs the error and the missing
// package, a network error logs the error; both then fall back to the
// manager's packaged copy. A received body goes to `apply`.
#include <string>
#include <string_view>

#include "adkit/LumoLogsManager.h"
#include "adkit/LumoQuery.h"
#include "platform/net/HttpRequest.h"

namespace cd {

template <class Manager, class Apply>
void DownloadConfigDocument(std::string_view self, const std::string& url,
                            const std::string& packagesURL, Manager& manager, Apply apply) {
    LumoLogsManager& log = LumoLogsManager::instance();
    HttpRequest request(HttpRequestDef{url + LumoQuery::RandomSuffix()});
    manager.GetAdsJson(request);
    if (request.IsHttpError()) {
        log.DebugLogError(*manager.gameObject(), request.Error());
        log.DebugLogError(self, "Package Name: " + packagesURL + " not Found On Server");
        manager.ReadJsonAdsDataFromFile();
    } else if (request.IsNetworkError()) {
        log.DebugLogError(self, request.Error());
        manager.ReadJsonAdsDataFromFile();
    } else {
        apply(request.Text());
    }
}

}  // namespace cd
