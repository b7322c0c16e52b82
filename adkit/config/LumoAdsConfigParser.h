#pragma once
// LumoAdsConfigParser: applies an ad configuration document to the ad
// manager's configuration fields. Each function takes the fields as they are
// now and returns them as they end up, the toolkit lines written on the way
// and whether the "configuration complete" notification is raised (which
// starts the ad networks). No engine, no I/O.
//
// Context type names in the lines: "LumoAdsManager" (the manager),
// "AdMediationServerController" (the controller), "GameObject" (the
// manager's scene object).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "adkit/config/LumoAdsConfig.h"
#include "adkit/config/LumoLogLine.h"
#include "platform/net/JsonReader.h"

namespace cd {

struct LumoAdsParseResult {
    LumoAdsConfig config;
    std::vector<LumoLogLine> lines;
    // The configuration was complete: raise onPopulateLumoAdsParmsCallback.
    bool notify = false;
};

class LumoAdsConfigParser {
  public:
    static constexpr std::string_view kManager = "LumoAdsManager";
    static constexpr std::string_view kController = "AdMediationServerController";
    static constexpr std::string_view kSceneObject = "GameObject";

    // A parsed document object, applied step by step (logs switch, ads
    // switch, test mode, identifiers, ad types).
    static LumoAdsParseResult FromResponse(const JsonValue& document, const LumoAdsConfig& current);
    // A text: an object is applied as FromResponse, anything else gives the
    // empty configuration.
    static LumoAdsParseResult FromFile(std::string_view text, const LumoAdsConfig& current);
    // The empty configuration: ads off, logs on, empty identifiers, fresh slots.
    static LumoAdsParseResult Empty(const LumoAdsConfig& current);
    // A body the server answered with: logged, then applied when it is an
    // object; anything else leaves the configuration untouched.
    static LumoAdsParseResult FromServerBody(std::string_view body, const LumoAdsConfig& current);
    // The packaged copy, or nothing when the game has none: logged, then
    // FromFile; without a copy the configuration stays untouched.
    static LumoAdsParseResult FromPackagedCopy(const std::optional<std::string>& text,
                                               const LumoAdsConfig& current);
};

}  // namespace cd
