#pragma once
// LumoAdsConfig: the five configuration fields of the ad manager as one plain
// record, so the ad configuration can be parsed without the engine. The ad
// manager copies them in before a parse and back out after it.
#include "adkit/config/LumoAdNetworkIDS.h"
#include "adkit/config/LumoAdType.h"

namespace cd {

struct LumoAdsConfig {
    bool _LumoLogs = false;    // toolkit log lines are written
    bool _AllEnabled = false;  // ads are on
    bool _TestMode = false;    // networks run with their published test identifiers
    LumoAdType _lumoAdType;
    LumoAdNetworkIDS _lumoAdNetworkIDS;

    bool operator==(const LumoAdsConfig&) const = default;
};

}  // namespace cd
