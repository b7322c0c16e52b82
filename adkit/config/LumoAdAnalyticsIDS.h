#pragma once
// LumoAdAnalyticsIDS: the analytics service identifiers of the app. Absent or
// empty means not configured.
#include <optional>
#include <string>

namespace cd {

struct LumoAdAnalyticsIDS {
    std::optional<std::string> _FlurryID;     // the Flurry key of the app
    std::optional<std::string> _OneSignalID;  // stored only

    bool operator==(const LumoAdAnalyticsIDS&) const = default;
};

}  // namespace cd
