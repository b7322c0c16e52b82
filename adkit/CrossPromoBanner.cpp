/*
 * Turns through a list of promoted apps on one button and opens the page of the app on show. Start
 * hides the panel and subscribes to the list of banners; each list that arrives starts Rotate,
 * which activates the panel and sets currentURL and currentPackage for OnClick. The panel is seen
 * only when Rotate has activated it and ShowCrossPromoBanner has set its scale to 1, in either
 * order.
 */
#include "adkit/CrossPromoBanner.h"

#include "adkit/CrossPromotionServerController.h"
#include "adkit/LumoAnalyticsManager.h"
#include "adkit/LumoLogsManager.h"
#include "platform/engine/SingleInstance.h"
#include "platform/engine/World.h"
#include "platform/services/AppServices.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace cd {

CrossPromoBanner::~CrossPromoBanner() {
    // The handler captures this, so it must be gone before the object is.
    CrossPromotionServerController::_onCrossPromoBannerLoaded.Remove(listHandler_);
    ReleaseInstance(this, Instance);
}

void CrossPromoBanner::Awake() {
    if (ClaimFirstInstance(this, Instance)) DontDestroyOnLoad(gameObject());
}

void CrossPromoBanner::Start() {
    if (Button* button = _crossPromoBtn.get()) {
        button->onClick.push_back(ButtonBinding{gameObject(), "OnClick", std::nullopt, false, {}});
        if (Image* image = button->GetComponent<Image>()) image->SetEnabled(false);
    }
    if (GameObject* panel = _CrossPromoPannel.get()) {
        panel->transform().SetLocalScale({0, 0, 1});
        panel->SetActive(false);
    }
    CrossPromotionServerController::_onCrossPromoBannerLoaded.Remove(listHandler_);
    listHandler_ = CrossPromotionServerController::_onCrossPromoBannerLoaded.Add(
        [this](const std::vector<AppDetails>& list) {
            LumoLogsManager::instance().DebugLog(*this, "onCrossPromoBannerLoaded");
            StopAllCoroutines();
            StartCoroutine(Rotate(list));
        });
}

// The list is taken by value because the coroutine goes on after the event's reference has ended.
Routine CrossPromoBanner::Rotate(std::vector<AppDetails> list) {
    for (;;) {
        if (GameObject* panel = _CrossPromoPannel.get()) panel->SetActive(true);
        Image* image = _crossPromoBtn ? _crossPromoBtn->GetComponent<Image>() : nullptr;
        if (image) image->SetEnabled(true);
        // The index outlives a list: at 4 with a new list of 3 apps it restarts at 0.
        if (currentIndex >= static_cast<int>(list.size())) currentIndex = 0;
        const AppDetails& app = list[static_cast<size_t>(currentIndex)];
        if (image) image->sprite = app.icon;
        currentURL = app.url;
        currentPackage = app.packageName;
        // Already the next app's place, so OnClick uses the stored texts, not the index.
        currentIndex = (currentIndex + 1) % static_cast<int>(list.size());
        co_await WaitForSecondsRealtime(5.f);
    }
}

void CrossPromoBanner::ShowCrossPromoBanner() {
    if (GameObject* panel = _CrossPromoPannel.get()) panel->transform().SetLocalScale({1, 1, 1});
}

void CrossPromoBanner::HideCrossPromoBanner() {
    if (GameObject* panel = _CrossPromoPannel.get()) panel->transform().SetLocalScale({0, 0, 1});
}

void CrossPromoBanner::OnClick() {
    if (LumoAnalyticsManager* analytics = LumoAnalyticsManager::Instance())
        analytics->LogEvent("cp_banner_clk_" + currentPackage);
    AppServices::OpenURL(currentURL);
}

}  // namespace cd
