/*
 * Books free claims and finished videos on reward slots and keeps the slots' labels in step with
 * the stored counters. functionVideo is the button entry: slot 0 goes straight to resumeFromVideo,
 * while other slots pass through a rewarded video whose callback leads there. resumeFromVideo
 * updates the stored state, pays through the wallet and ends in RefreshSlots, which reads the
 * state back from the SettingsStore. The store is the source of truth, and arrayIntVids is a copy
 * rebuilt at each refresh.
 */
#include "economy/rewardsByVideos.h"

#include "adkit/LumoAnalyticsManager.h"
#include "economy/CashPanelController.h"
#include "economy/RewardedVideo.h"
#include "economy/cashBundlesManager.h"
#include "platform/engine/Reflection.h"
#include "platform/services/AppServices.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace cd {
namespace {
constexpr const char* kSetUpKey = "first_time_198452";
constexpr const char* kClaimKey = "claimer1";
}  // namespace

void rewardsByVideos::Start() {
    RefreshSlots();
}

void rewardsByVideos::oneTimeOnly() {
    SettingsStore& store = SettingsStore::Current();
    if (store.HasKey(kSetUpKey)) return;
    // The marker key makes later calls return early, so a running slot-1 counter is not set back
    // to 3 at the next start.
    store.SetInt(kSetUpKey, 10);
    store.SetInt(ppVids + "1", 3);
}

void rewardsByVideos::RefreshSlots() {
    // Must come before the read below, or slot 1 would have no stored count on the first run.
    oneTimeOnly();
    SettingsStore& store = SettingsStore::Current();
    arrayIntVids = {1, store.GetInt(ppVids + "1"), 0};
    Text* claim = !texts_.empty() ? texts_[0].get() : nullptr;
    if (store.HasKey(kClaimKey)) {
        if (claim) claim->text = "CLAIMED";
        if (GameObject* b = !buttons.empty() ? buttons[0].get() : nullptr)
            if (Button* button = b->GetComponent<Button>()) button->interactable = false;
    } else if (claim) {
        claim->text = "CLAIM";
    }
    if (Text* slot1 = texts_.size() > 1 ? texts_[1].get() : nullptr)
        slot1->text = "WATCH " + std::to_string(arrayIntVids[1]) + " VIDEOS";
}

void rewardsByVideos::functionVideo(int i) {
    // The claim key is tested here, before booking; resumeFromVideo(0) pays without looking at it.
    if (i != 0)
        watchVideoTime(i);
    else if (!SettingsStore::Current().HasKey(kClaimKey))
        resumeFromVideo(0);
}

void rewardsByVideos::watchVideoTime(int i) {
    if (AppServices::IsEditor()) resumeFromVideo(i);
    if (LumoAnalyticsManager* a = LumoAnalyticsManager::Instance())
        a->LogEvent("watch_video_for_cash_bundle");
    // The slot travels with the callback, so two requests book to their own slots.
    Ref<rewardsByVideos> self(this);
    RewardedVideo::Show(PlaceholderName::RewardedLocation1,
                        [self, i](const std::string& adState, const std::string&) {
                            rewardsByVideos* r = self.get();
                            if (r && RewardedVideo::IsComplete(adState)) r->resumeFromVideo(i);
                        });
}

void rewardsByVideos::resumeFromVideo(int i) {
    const cashBundlesManager* wallet = cashBundlesManager::instance;
    // A slot pays the wallet's amount for it; a slot without one books nothing.
    if (!wallet || i < 0 || static_cast<size_t>(i) >= wallet->cashRewards_Videos.size()) return;
    const int cash = wallet->cashRewards_Videos[static_cast<size_t>(i)];
    SettingsStore& store = SettingsStore::Current();
    // May be null: the cash is then still paid, only without the panel's popup.
    CashPanelController* panel = GetComponent<CashPanelController>();
    auto payOut = [&](int slot) {
        cashBundlesManager::addCash(cash);
        if (panel) panel->giveReward_VIDEOS(slot);
    };
    if (i == 0) {
        store.SetInt(kClaimKey, 10);
        payOut(0);
    } else if (i == 1 || i == 2) {
        const std::string key = ppVids + std::to_string(i);
        // Slot 1 starts at 3, goes to 2 and 1, and on the third video reaches 0, is reset to 3 and
        // pays. Slot 2 gets no count from oneTimeOnly; its first video brings it to 0 or below,
        // which stores 6 and pays, and the sixth after that pays again.
        const int left = store.GetInt(key) - 1;
        store.SetInt(key, left);
        if (left <= 0) {
            store.SetInt(key, i == 1 ? 3 : 6);
            payOut(i);
        }
    }
    RefreshSlots();
}

void rewardsByVideos::Register() {
    TypeRegistry::Get()
        .Component<rewardsByVideos>("rewardsByVideos")
        .Field("arrayIntVids", &rewardsByVideos::arrayIntVids)
        .Field("buttons", &rewardsByVideos::buttons)
        .Field("ppVids", &rewardsByVideos::ppVids)
        .Field("texts_", &rewardsByVideos::texts_)
        .Method("functionVideo", &rewardsByVideos::functionVideo)
        .Method("watchVideoTime", &rewardsByVideos::watchVideoTime)
        .Method("resumeFromVideo", &rewardsByVideos::resumeFromVideo)
        .Method("oneTimeOnly", &rewardsByVideos::oneTimeOnly)
        .Method("RefreshSlots", &rewardsByVideos::RefreshSlots);
}

}  // namespace cd
