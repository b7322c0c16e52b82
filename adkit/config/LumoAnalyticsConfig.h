#pragma once
// LumoAnalyticsConfig: the configured fields of the analytics manager as one
// plain record, so the analytics configuration parses without the engine.
#include "adkit/config/LumoAdAnalyticsIDS.h"

namespace cd {

struct LumoAnalyticsConfig {
    bool _AnalyticsEnabled = false;  // events are sent
    bool _DebugMode = false;         // one log line per event; Flurry's own logging
    LumoAdAnalyticsIDS _adAnalyticsIDS;

    bool operator==(const LumoAnalyticsConfig&) const = default;
};

}  // namespace cd
