/*
 * Pages through vehicles, sells locked ones for cash and starts the level with the one on show.
 * currentItem is the state the buttons share: left and right move it, and visi redraws what
 * depends on it. A purchase runs from buyButtonFunc, which asks, to buyButtonYes, which deducts
 * the cash, stores the ownership key and redraws. Ownership lives in the SettingsStore and cash in
 * playerPrefz, so a change to the first needs a call to visi and a change to the second a call to
 * refreshCash.
 */
#include "economy/shop_script.h"

#include "adkit/LumoAnalyticsManager.h"
#include "economy/RewardedVideo.h"
#include "economy/cashBundlesManager.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/World.h"
#include "platform/services/DevLog.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Text.h"
#include "state/CashMath.h"
#include "state/Constants.h"
#include "state/GameSounds.h"
#include "state/playerPrefz.h"

namespace cd {
namespace {

// These helpers skip an empty reference, so a scene may leave out optional panels and labels.
void Show(const Ref<GameObject>& object, bool on) {
    if (GameObject* g = object.get()) g->SetActive(on);
}
void Write(const Ref<Text>& label, const std::string& text) {
    if (Text* t = label.get()) t->text = text;
}
void Log(LumoAnalyticsEvent event, int number) {
    if (LumoAnalyticsManager* a = LumoAnalyticsManager::Instance()) a->LogEvent(event, number);
}
void PlayMenuClick() {
    if (GameSounds* sounds = GameSounds::current) sounds->playNormalClickSound();
}
// Vehicle 3 is stored under "GUNS3". Reading and writing both build the key here, so they cannot
// drift apart.
std::string OwnedKey(int x) {
    return "GUNS" + std::to_string(x);
}

}  // namespace

int shop_script::VehicleCount() const {
    const GameObject* list = listWeapons.get();
    return list ? list->childCount() : 0;
}

bool shop_script::Owned(int x) {
    const SettingsStore& store = SettingsStore::Current();
    // Any stored value but 0 counts as owned; the free vehicle needs no key of its own.
    return x == store.GetInt("currentSword") || store.GetInt(OwnedKey(x)) != 0;
}

int shop_script::PriceOf(int x) const {
    if (x >= 0 && static_cast<size_t>(x) < pricesWeapons.size())
        return pricesWeapons[static_cast<size_t>(x)];
    DevLog::Error("shop_script on '" + gameObject()->name + "': no price for vehicle " +
                  std::to_string(x));
    // -1 marks a missing price while 0 stays a valid one, so a caller can tell the two apart by
    // testing price >= 0.
    return -1;
}

void shop_script::visi(int x) {
    if (GameObject* list = listWeapons.get()) {
        // Off and on again, so the displays restart (their stand turns anew).
        list->SetActive(false);
        list->SetActive(true);
        for (int i = 0; i < list->childCount(); ++i)
            list->GetChild(i)->SetActive(i == x);
    }
    // Emptied first, so no price from the previous vehicle is left when the owned branch returns
    // early.
    Write(buyText, "");
    // Owned already covers the free vehicle; the separate test only picks the caption "FREE" over
    // "OWNED".
    const bool free = x == SettingsStore::Current().GetInt("currentSword");
    if (free || Owned(x)) {
        Show(playButton, true);
        Show(buyButton, false);
        Show(lockImage, false);
        WriteCaption(x, free ? "FREE" : "OWNED");
        return;
    }
    Show(buyButton, true);
    Show(lockImage, true);
    Show(playButton, false);
    const int price = PriceOf(x);
    const std::string shown = price >= 0 ? std::to_string(price) + "$" : "";
    Write(buyText, shown);
    WriteCaption(x, "LOCKED  -  " + shown);
}

void shop_script::WriteCaption(int x, const std::string& state) {
    if (x >= 0 && static_cast<size_t>(x) < vehicleNames.size())
        Write(nameText, vehicleNames[static_cast<size_t>(x)]);
    Write(stateText, state);
}

void shop_script::refreshCash() {
    Write(myCash, std::to_string(playerPrefz::getCash()) + "$");
}

void shop_script::OnEnable() {
    // currentItem is kept while the shop is hidden, so it opens again on the vehicle last shown.
    visi(currentItem);
    if (LumoAnalyticsManager* a = LumoAnalyticsManager::Instance())
        a->LogEvent(LumoAnalyticsEvent::ShopOpen);
}

void shop_script::Start() {
    refreshCash();
    visi(currentItem);
}

void shop_script::left() {
    PlayMenuClick();
    // Paging wraps at both ends: with five vehicles, left from 0 gives 4 and right from 4 gives 0.
    if (--currentItem < 0) currentItem = VehicleCount() - 1;
    visi(currentItem);
}

void shop_script::right() {
    PlayMenuClick();
    if (++currentItem >= VehicleCount()) currentItem = 0;
    visi(currentItem);
}

void shop_script::SELECT_THIS() {
    // Only redraws; nothing about the choice is stored until PLAY_BUTTON.
    visi(currentItem);
}

void shop_script::buyButtonFunc() {
    PlayMenuClick();
    Show(buyPanel, true);
    Write(buyMSG,
          "Do you want to purchase this item for " + std::to_string(PriceOf(currentItem)) + "$?");
}

void shop_script::buyButtonYes() {
    PlayMenuClick();
    if (Owned(currentItem)) {  // never charge twice for one vehicle
        Show(buyPanel, false);
        visi(currentItem);
        return;
    }
    const int price = PriceOf(currentItem);
    // The price test comes first, so a missing price of -1 never reaches deductCash. A false
    // result from deductCash lands in the not-enough-cash panel below with no ownership stored.
    if (price >= 0 && playerPrefz::deductCash(price)) {
        // Stored before visi, which reads this key to swap the buy button for the play button.
        SettingsStore::Current().SetInt(OwnedKey(currentItem), 10);
        Show(buyPanel, false);
        Log(LumoAnalyticsEvent::VehiclePurchased, currentItem);
        visi(currentItem);
        refreshCash();
        return;
    }
    Show(buyPanel, false);
    Show(noEnoughCashPanel, true);
}

void shop_script::buyButtonNo() {
    PlayMenuClick();
    Show(buyPanel, false);
}

void shop_script::watchVideo() {
    // The shop may be gone when the ad ends, hence the Ref. The panels close and the event is
    // logged only after a completed video; any other result leaves the purchase panels as they
    // were.
    Ref<shop_script> self(this);
    RewardedVideo::Show(PlaceholderName::MainMenuRewarded,
                        [self](const std::string& adState, const std::string&) {
                            shop_script* shop = self.get();
                            if (!shop || !RewardedVideo::IsComplete(adState)) return;
                            shop->giveReward();
                            Show(shop->buyPanel, false);
                            Show(shop->noEnoughCashPanel, false);
                            cashBundlesManager::popub_message("100 $");
                            if (LumoAnalyticsManager* a = LumoAnalyticsManager::Instance())
                                a->LogEvent(LumoAnalyticsEvent::WatchVideoEarnCoins);
                        });
}

void shop_script::giveReward() {
    // Adding 100 with a plain + near the top of the int range would be undefined behaviour, so the
    // sum goes through AddCashSaturating.
    playerPrefz::setCash(AddCashSaturating(playerPrefz::getCash(), 100));
    refreshCash();
}

void shop_script::backButton() {
    PlayMenuClick();
    for (const auto& panel : listShop)
        Show(panel, false);
}

void shop_script::PLAY_BUTTON() {
    PlayMenuClick();
    // Set before the load, because the index must be in place when the "GamePlay" scene reads it.
    // There is no ownership test here: visi shows the play button only for an owned vehicle.
    Constants::vehicleNo = currentItem;
    Log(LumoAnalyticsEvent::VehicleSelect, currentItem);
    Show(loadingScreen, true);
    SceneManager::LoadScene("GamePlay");
}

void shop_script::Register() {
    TypeRegistry::Get()
        .Component<shop_script>("shop_script")
        .Field("listWeapons", &shop_script::listWeapons)
        .Field("pricesWeapons", &shop_script::pricesWeapons)
        .Field("currentItem", &shop_script::currentItem)
        .Field("buyButton", &shop_script::buyButton)
        .Field("playButton", &shop_script::playButton)
        .Field("lockImage", &shop_script::lockImage)
        .Field("loadingScreen", &shop_script::loadingScreen)
        .Field("noEnoughCashPanel", &shop_script::noEnoughCashPanel)
        .Field("buyText", &shop_script::buyText)
        .Field("buyMSG", &shop_script::buyMSG)
        .Field("buyPanel", &shop_script::buyPanel)
        .Field("myCash", &shop_script::myCash)
        .Field("listShop", &shop_script::listShop)
        .Field("vehicleNames", &shop_script::vehicleNames)
        .Field("nameText", &shop_script::nameText)
        .Field("stateText", &shop_script::stateText)
        .Method("left", &shop_script::left)
        .Method("right", &shop_script::right)
        .Method("SELECT_THIS", &shop_script::SELECT_THIS)
        .Method("buyButtonFunc", &shop_script::buyButtonFunc)
        .Method("buyButtonYes", &shop_script::buyButtonYes)
        .Method("buyButtonNo", &shop_script::buyButtonNo)
        .Method("watchVideo", &shop_script::watchVideo)
        .Method("backButton", &shop_script::backButton)
        .Method("PLAY_BUTTON", &shop_script::PLAY_BUTTON)
        .Method("visi", &shop_script::visi)
        .Method("refreshCash", &shop_script::refreshCash)
        .Method("giveReward", &shop_script::giveReward);
}

}  // namespace cd
