/*
 * Routes a rewarded-video request to the handler if one is set, otherwise to the ad manager, and
 * with neither only logs it and drops the callback uncalled.
 */
#include "economy/RewardedVideo.h"

#include <utility>

#include "platform/services/DevLog.h"

namespace cd {
namespace {
// The function-local static is built on first use, so a handler can be set even during static
// initialisation.
std::function<void(PlaceholderName, OnRewardedComplete)>& Handler() {
    static std::function<void(PlaceholderName, OnRewardedComplete)> h;
    return h;
}
}  // namespace

void RewardedVideo::SetShowHandler(
    std::function<void(PlaceholderName, OnRewardedComplete)> handler) {
    Handler() = std::move(handler);
}

void RewardedVideo::Show(PlaceholderName placement, OnRewardedComplete callback) {
    if (Handler()) {
        Handler()(placement, std::move(callback));
        return;
    }
    if (LumoAdsManager* ads = LumoAdsManager::Instance()) {
        ads->ShowRewardedVideo(placement, std::move(callback));
        return;
    }
    DevLog::Info("Rewarded video skipped: no ad manager");
}

}  // namespace cd
