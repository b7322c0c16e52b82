#pragma once
// AdMediationServerController: fetches this app's ad configuration from the
// configuration server ("AdsMediation/" + package + ".json") and applies it
// to the ad manager, falling back to the packaged copy "AdsData" when the
// server answers with an error or not at all. One instance per process.
//
// Outcomes of DownloadAdsData:
//   no domain chosen         one error line; nothing requested or applied
//   error status / no answer error lines; the packaged copy is applied
//   body not a JSON object   two lines; nothing applied (no packaged copy)
//   JSON object              applied; a complete one raises the notification
#include <string>
#include <string_view>

#include "adkit/LumoNotification.h"
#include "platform/net/JsonReader.h"

namespace cd {

class LumoAdsManager;
struct LumoAdsParseResult;

class AdMediationServerController {
  public:
    static AdMediationServerController& Instance();

    // Server base URL + "AdsMediation/" of the last download ("" before).
    std::string baseURL;
    // Package identifier + ".json" of the last download ("" before).
    std::string packagesURL;
    const std::string AdsMediationURL = "AdsMediation/";

    // Raised once at the end of each complete parse; the ad manager starts
    // the ad networks on it.
    static inline LumoNotification onPopulateLumoAdsParmsCallback;

    void DownloadAdsData(LumoAdsManager& manager);
    void populateLumoAdsParamsFromResponse(const JsonValue& document, LumoAdsManager& manager);
    void populateLumoAdsParamsFromFile(std::string_view text, LumoAdsManager& manager);
    void populateLumoAdsParamsEmpty(LumoAdsManager& manager);

    // The packaged-copy step of the manager's ReadJsonAdsDataFromFile.
    void ApplyPackagedCopy(LumoAdsManager& manager);

  private:
    void Apply(const LumoAdsParseResult& result, LumoAdsManager& manager);
};

}  // namespace cd
