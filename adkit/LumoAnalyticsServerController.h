#pragma once
// LumoAnalyticsServerController: fetches this app's analytics configuration
// from the configuration server ("LumoAnalytics/" + package + ".json") and
// applies it to the analytics manager, falling back to the packaged copy
// "AnalyticsData" when the server answers with an error or not at all. One
// instance per process; the outcomes follow the ad configuration download.
#include <string>
#include <string_view>

#include "adkit/LumoNotification.h"
#include "platform/net/JsonReader.h"

namespace cd {

class LumoAnalyticsManager;
struct LumoAnalyticsParseResult;

class LumoAnalyticsServerController {
  public:
    static LumoAnalyticsServerController& Instance();

    std::string baseURL;
    std::string packagesURL;
    const std::string LumoAnalyticsURL = "LumoAnalytics/";

    // Raised when a configuration switched analytics on (Flurry starts on it).
    // Separate from the ad controller's notification of the same name.
    static inline LumoNotification onPopulateLumoAdsParmsCallback;

    void DownloadAllJsonData(LumoAnalyticsManager& manager);
    void populateLumoAnalyticsParamsFromResponse(const JsonValue& document,
                                                 LumoAnalyticsManager& manager);
    void populateLumoAnalyticsParamsFromFile(std::string_view text, LumoAnalyticsManager& manager);
    void PopulateLumoAnalyticsParamsEmpty(LumoAnalyticsManager& manager);

    // The packaged-copy step of the manager's ReadJsonAdsDataFromFile.
    void ApplyPackagedCopy(LumoAnalyticsManager& manager);

  private:
    void Apply(const LumoAnalyticsParseResult& result, LumoAnalyticsManager& manager);
};

}  // namespace cd
