#pragma once
// LumoBannerMediation: one banner slot ("BanerAd" or "BanerAd2"). Only the first
// network of the list is used. A fresh slot is off, at position 0 (Top) and
// size 0 (no BannerSize member), with no networks.
#include <vector>

#include "adkit/config/AdNetworkName.h"
#include "adkit/config/BannerPosition.h"
#include "adkit/config/BannerSize.h"

namespace cd {

struct LumoBannerMediation {
    bool _isEnabled = false;
    BannerPosition _position = static_cast<BannerPosition>(0);
    BannerSize _size = static_cast<BannerSize>(0);
    std::vector<AdNetworkName> _adNetworkName;

    bool operator==(const LumoBannerMediation&) const = default;
};

}  // namespace cd
