#pragma once
// LumoInterstitialMediation: the interstitial placements in document order.
#include <vector>

#include "adkit/config/PlaceHolder.h"

namespace cd {

struct LumoInterstitialMediation {
    std::vector<PlaceHolder> _placeHolder;

    bool operator==(const LumoInterstitialMediation&) const = default;
};

}  // namespace cd
