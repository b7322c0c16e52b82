/*
 * Shows promoted apps as an icon that changes every 5 seconds, placed and sized for the current
 * screen. Start subscribes to the icon list, and its arrival starts Rotate, which sets the picture
 * and the texts OnClick uses. Two switches govern the panel: ShowIcons and HideIcons set its
 * scale, while HideBtnClick and ShowIconsAfterHiddenInterval set its active state and HideFlag.
 * The icon is seen only when both allow it.
 */
#include "adkit/CrossPromoClientController.h"

#include "adkit/CrossPromotionServerController.h"
#include "adkit/LumoAnalyticsManager.h"
#include "adkit/LumoLogsManager.h"
#include "platform/engine/SingleInstance.h"
#include "platform/engine/World.h"
#include "platform/services/AppServices.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace cd {
namespace {

void SetScale(GameObject* g, float s) {
    if (g) g->transform().SetLocalScale({s, s, 1});
}

}  // namespace

CrossPromoClientController::~CrossPromoClientController() {
    CrossPromotionServerController::_onCrossPromoIconLoaded.Remove(listHandler_);
    ReleaseInstance(this, Instance);
}

void CrossPromoClientController::Awake() {
    HideFlag = false;
    if (ClaimFirstInstance(this, Instance)) DontDestroyOnLoad(gameObject());
}

void CrossPromoClientController::Start() {
    if (Button* button = _crossPromoBtn.get())
        button->onClick.push_back(ButtonBinding{gameObject(), "OnClick", std::nullopt, false, {}});
    if (GameObject* panel = _CrossPromoPannel.get()) {
        SetScale(panel, 0);
        panel->SetActive(false);
    }
    if (Button* button = _crossPromoBtn.get())
        if (Image* image = button->GetComponent<Image>()) image->SetEnabled(false);
    if (Image* badge = _Bagde.get()) badge->SetEnabled(false);
    // Removing the former handler first keeps a single subscription if Start runs again.
    CrossPromotionServerController::_onCrossPromoIconLoaded.Remove(listHandler_);
    listHandler_ = CrossPromotionServerController::_onCrossPromoIconLoaded.Add(
        [this](const std::vector<AppDetails>& list) {
            LumoLogsManager::instance().DebugLog(*this, "onCrossPromoIconLoaded");
            // Ends the rotation of an earlier list; two loops would otherwise change the same
            // image and index.
            StopAllCoroutines();
            StartCoroutine(Rotate(list));
        });
}

Routine CrossPromoClientController::Rotate(std::vector<AppDetails> list) {
    // Real time: the icons also turn while the game is paused.
    for (;;) {
        Image* image = _crossPromoBtn ? _crossPromoBtn->GetComponent<Image>() : nullptr;
        if (image) image->SetEnabled(true);
        if (Image* badge = _Bagde.get()) badge->SetEnabled(true);
        // After HideBtnClick the loop keeps turning, but this test stops it from reactivating the
        // panel at the next 5-second step.
        if (!HideFlag)
            if (GameObject* panel = _CrossPromoPannel.get()) panel->SetActive(true);
        if (currentIndex >= static_cast<int>(list.size())) currentIndex = 0;
        const AppDetails& app = list[static_cast<size_t>(currentIndex)];
        if (image) image->sprite = app.icon;
        currentURL = app.url;
        currentPackage = app.packageName;
        currentIndex = (currentIndex + 1) % static_cast<int>(list.size());
        co_await WaitForSecondsRealtime(5.f);
    }
}

// Screens without an entry keep the last place and size: with two models, screen 2 fails the size
// check, yet the panel is still scaled to 1.
void CrossPromoClientController::ShowIcons(ScreeName screen) {
    const int index = static_cast<int>(screen);
    GameObject* panel = _CrossPromoPannel.get();
    if (index >= 0 && index <= 3 && index < static_cast<int>(_crossPromoModel.size())) {
        const CrossPromoModel& model = _crossPromoModel[static_cast<size_t>(index)];
        if (GameObject* hide = _hideButton.get())
            hide->SetActive(model.hideButtonShowstatus == StatusOfCrossButtonShow::YES);
        if (panel) {
            // Only x and y come from the model; the panel keeps its own z.
            const Vector3 p = panel->transform().localPosition();
            panel->transform().SetLocalPosition({model.iconPosition.x, model.iconPosition.y, p.z});
            if (RectTransform* rect = panel->GetComponent<RectTransform>())
                rect->sizeDelta = model.iconSize;
        }
    }
    SetScale(panel, 1);
}

// Leaves HideFlag and the active state alone, so the rotation goes on unseen.
void CrossPromoClientController::HideIcons() {
    SetScale(_CrossPromoPannel.get(), 0);
}

void CrossPromoClientController::HideBtnClick() {
    HideFlag = true;
    if (GameObject* panel = _CrossPromoPannel.get()) panel->SetActive(false);
    if (GameObject* hide = _hideButton.get()) hide->SetActive(false);
}

// Does not touch the scale, so after HideIcons the panel stays unseen until ShowIcons.
void CrossPromoClientController::ShowIconsAfterHiddenInterval() {
    HideFlag = false;
    if (GameObject* panel = _CrossPromoPannel.get()) panel->SetActive(true);
    if (GameObject* hide = _hideButton.get()) hide->SetActive(true);
}

void CrossPromoClientController::OnClick() {
    // Analytics is optional: without a manager the store page is still requested.
    if (LumoAnalyticsManager* analytics = LumoAnalyticsManager::Instance())
        analytics->LogEvent("cp_icon_clk_" + currentPackage);
    AppServices::OpenURL(currentURL);
}

}  // namespace cd
