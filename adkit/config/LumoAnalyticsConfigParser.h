#pragma once
// LumoAnalyticsConfigParser: applies an analytics configuration document to
// the analytics manager's configured fields. Like the ad parser it is a pure
// function of the fields as they are now; the lines it writes are switched by
// the ad configuration's logs switch, passed in as `logsOn`.
//
// Context type names in the lines: "LumoAnalyticsManager" (the manager),
// "LumoAnalyticsServerController" (the controller), "GameObject" (the
// manager's scene object).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "adkit/config/LumoAnalyticsConfig.h"
#include "adkit/config/LumoLogLine.h"
#include "platform/net/JsonReader.h"

namespace cd {

struct LumoAnalyticsParseResult {
    LumoAnalyticsConfig config;
    std::vector<LumoLogLine> lines;
    // Analytics were switched on: raise the controller's notification (which
    // starts Flurry).
    bool notify = false;
};

class LumoAnalyticsConfigParser {
  public:
    static constexpr std::string_view kManager = "LumoAnalyticsManager";
    static constexpr std::string_view kController = "LumoAnalyticsServerController";
    static constexpr std::string_view kSceneObject = "GameObject";

    // A parsed document object: nothing changes unless "AnalyticsEnabled" is true.
    static LumoAnalyticsParseResult FromResponse(const JsonValue& document,
                                                 const LumoAnalyticsConfig& current, bool logsOn);
    // A text: an object is applied as FromResponse, anything else gives the
    // empty analytics configuration.
    static LumoAnalyticsParseResult FromFile(std::string_view text,
                                             const LumoAnalyticsConfig& current, bool logsOn);
    // Analytics off, debug off, both identifiers empty.
    static LumoAnalyticsParseResult Empty(const LumoAnalyticsConfig& current);
    // A body the server answered with: logged, then applied when it is an
    // object; anything else leaves the configuration untouched.
    static LumoAnalyticsParseResult FromServerBody(std::string_view body,
                                                   const LumoAnalyticsConfig& current, bool logsOn);
    // The packaged copy, or nothing when the game has none.
    static LumoAnalyticsParseResult FromPackagedCopy(const std::optional<std::string>& text,
                                                     const LumoAnalyticsConfig& current,
                                                     bool logsOn);
};

}  // namespace cd
