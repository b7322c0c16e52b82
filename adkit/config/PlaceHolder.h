#pragma once
// PlaceHolder: one named placement of the interstitial or rewarded list and
// the networks that serve it, in the order they are tried.
#include <vector>

#include "adkit/config/AdNetworkName.h"
#include "adkit/config/PlaceholderName.h"

namespace cd {

struct PlaceHolder {
    PlaceholderName _placeholderName = static_cast<PlaceholderName>(0);
    std::vector<AdNetworkName> _adNetworkName;

    bool operator==(const PlaceHolder&) const = default;
};

}  // namespace cd
