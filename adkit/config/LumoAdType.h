#pragma once
// LumoAdType: the mediation settings of each kind of ad, one record per slot
// ("AdType" of the ad configuration).
#include "adkit/config/LumoBannerMediation.h"
#include "adkit/config/LumoInterstitialMediation.h"
#include "adkit/config/LumoNativeRectMediation.h"
#include "adkit/config/LumoRewardedMediation.h"

namespace cd {

struct LumoAdType {
    LumoBannerMediation _lumoBannerMediation;              // "BanerAd", first banner
    LumoBannerMediation _lumoBannerMediation2;             // "BanerAd2", second banner
    LumoInterstitialMediation _lumoInterstitialMediation;  // "Interstitial"
    LumoRewardedMediation _lumoRewardedMediation;          // "Rewarded"
    LumoNativeRectMediation _lumoNativeRectMediation;      // "NativeRect"

    bool operator==(const LumoAdType&) const = default;
};

}  // namespace cd
