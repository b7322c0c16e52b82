/*
 * Writes the cash balance into on-screen labels, at once or as a delayed count, and handles the
 * buttons beside them. Displays share the static list `instances`: waking adds one, refreshSt
 * walks a copy of the list, and refreshCash decides per label between an immediate write and the
 * incWithAnim routine. A count keeps its state in counting_, countUp_ and countTarget_, which
 * refreshCash and OnDisable use to end it early. Rewards go the other way, from a finished video
 * through giveReward to cashBundlesManager.
 */
#include "economy/cashPlusButton.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "adkit/LumoAnalyticsManager.h"
#include "economy/RewardedVideo.h"
#include "economy/cashBundlesManager.h"
#include "platform/engine/Reflection.h"
#include "platform/services/AppServices.h"
#include "platform/services/DevLog.h"
#include "platform/ui/Text.h"
#include "state/playerPrefz.h"

namespace cd {
namespace {

// The number a label shows ("250$" -> 250); empty when it holds none.
std::optional<int> ShownCash(std::string_view text) {
    while (!text.empty() && text.front() == '$')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == '$')
        text.remove_suffix(1);
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that is no digit, so the end check turns "12a" away;
    // a text of only "$" is empty by now, and a number too large for int reports an error. "-5$"
    // is accepted as -5.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

}  // namespace

void cashPlusButton::addInList(cashPlusButton* obj) {
    std::erase_if(instances, [](const Ref<cashPlusButton>& r) { return !r; });
    const bool listed = std::any_of(instances.begin(), instances.end(),
                                    [obj](const Ref<cashPlusButton>& r) { return r == obj; });
    if (!listed) {
        instances.emplace_back(obj);
        DevLog::Info("added!");
    }
}

void cashPlusButton::refreshSt(bool val) {
    // A copy: a refresh may create or destroy displays.
    const std::vector<Ref<cashPlusButton>> list = instances;
    for (const auto& r : list)
        if (cashPlusButton* d = r.get(); d && d->cashText) d->refreshCash(val);
}

void cashPlusButton::Write(int cash) {
    if (Text* t = cashText.get()) t->text = std::to_string(cash) + "$";
}

void cashPlusButton::refreshCash(bool val) {
    Text* label = cashText.get();
    if (!label) return;
    const int cash = playerPrefz::getCash();
    // The newer write or count takes the label over (see the header).
    if (counting_) {
        // The old routine must stop first, or both would write the label in turn. The new count
        // then starts from the number on show: a label caught at 300 on its way from 250 to 350
        // counts on from 300.
        StopCoroutine(countUp_);
        counting_ = false;
    }
    const std::optional<int> shown = ShownCash(label->text);
    // No count on a hidden label (its routine could not run), nor from a
    // label that holds no number: the balance at once.
    if (!val || !shown || !gameObject()->activeInHierarchy()) {
        Write(cash);
        return;
    }
    counting_ = true;
    countTarget_ = cash;
    countUp_ = StartCoroutine(incWithAnim(*shown, cash));
}

Routine cashPlusButton::incWithAnim(int prevCash, int newCash) {
    co_await WaitForSeconds(2.7f);
    co_await WaitForSeconds(0.025f);
    // 64-bit steps: a change across the whole int range must not wrap.
    const long long from = prevCash;
    const long long span = static_cast<long long>(newCash) - from;
    for (int k = 0; k < 20; ++k) {
        // From 250 to 350 this writes 250, 255, 260 and so on; 345, at k = 19, is replaced at once
        // by the exact total below, because no wait follows it.
        Write(static_cast<int>(from + span * k / 20));
        if (k < 19) co_await WaitForSeconds(0.025f);
    }
    Write(newCash);
    // Cleared before the last wait, so a refresh or a hide during that second treats the count as
    // over; the rest of the routine writes nothing.
    counting_ = false;
    co_await WaitForSeconds(1.f);
}

void cashPlusButton::Awake() {
    if (!dontAddInRefreshList) addInList(this);
    // Runs even for a display kept out of the list. Passing false also ends a count running on a
    // listed label and writes the balance there at once.
    refreshSt(false);
}

void cashPlusButton::OnDisable() {
    // Hiding the label ends its routines; leave it on the count's total.
    if (counting_) {
        counting_ = false;
        Write(countTarget_);
    }
}

void cashPlusButton::OnApplicationQuit() {
    instances.clear();
    DevLog::Info("quit");
}

void cashPlusButton::zCashBundles() {
    cashBundlesManager::showCashBundle();
}

void cashPlusButton::panelOff() {
    if (GameObject* p = popup_confirmation.get()) p->SetActive(false);
}

void cashPlusButton::zWatchVideo() {
    if (AppServices::IsEditor()) giveReward();
    // The callback may come after this component is gone, so it holds a Ref and tests it instead
    // of capturing this.
    Ref<cashPlusButton> self(this);
    RewardedVideo::Show(
        PlaceholderName::MainMenuRewarded, [self](const std::string& adState, const std::string&) {
            if (cashPlusButton* b = self.get(); b && RewardedVideo::IsComplete(adState))
                b->giveReward();
        });
    if (LumoAnalyticsManager* a = LumoAnalyticsManager::Instance())
        a->LogEvent(LumoAnalyticsEvent::WatchVideoEarnCoins);
}

void cashPlusButton::giveReward() {
    cashBundlesManager::addCash(100);
    if (message_to_show.empty()) message_to_show = "100 cash!";
    cashBundlesManager::popub_message(message_to_show);
}

void cashPlusButton::Register() {
    TypeRegistry::Get()
        .Component<cashPlusButton>("cashPlusButton")
        .Field("dontAddInRefreshList", &cashPlusButton::dontAddInRefreshList)
        .Field("cashText", &cashPlusButton::cashText)
        .Field("message_to_show", &cashPlusButton::message_to_show)
        .Field("popup_confirmation", &cashPlusButton::popup_confirmation)
        .StaticMethod("refreshSt", &cashPlusButton::refreshSt)
        .Method("refreshCash", &cashPlusButton::refreshCash)
        .Method("zCashBundles", &cashPlusButton::zCashBundles)
        .Method("panelOff", &cashPlusButton::panelOff)
        .Method("zWatchVideo", &cashPlusButton::zWatchVideo)
        .Method("giveReward", &cashPlusButton::giveReward);
}

}  // namespace cd
