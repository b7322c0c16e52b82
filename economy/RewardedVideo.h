#pragma once
// RewardedVideo: how the economy's screens ask for a rewarded video. The
// request goes to the ad facade with a placement and a callback; the facade
// calls back later, only when a video was watched to its reward, with the
// result text "incentivized_result_complete", and tells the player itself
// when no video is available. Screens test the result with IsComplete.
//
// Callbacks may run long after the request (the facade keeps the last one
// for the rest of the run), so a callback must not hold a raw pointer to a
// component: capture a Ref and skip the reward when it reads null.
#include <functional>
#include <string>
#include <string_view>

#include "adkit/LumoAdsManager.h"
#include "adkit/config/PlaceholderName.h"

namespace cd {

class RewardedVideo {
  public:
    static constexpr std::string_view kComplete = "incentivized_result_complete";

    // Requests a rewarded video at `placement` from the ad facade; without
    // one (a scene loaded on its own) nothing is shown and nothing is paid.
    static void Show(PlaceholderName placement, OnRewardedComplete callback);
    static bool IsComplete(const std::string& adState) { return adState == kComplete; }

    // Stands in for the ad facade (tests): every request goes here instead.
    // An empty function gives the requests back to the facade.
    static void SetShowHandler(std::function<void(PlaceholderName, OnRewardedComplete)> handler);
};

}  // namespace cd
