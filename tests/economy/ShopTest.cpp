// The vehicle shop prefab: ownership, buying, paging, Play and the video
// reward; and a video reward from the wallet reaching every display and the
// shop's purse.
#include "menus/MenuTypes.h"
#include "menus/SoundController.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "tests/economy/EconomyFixture.h"

namespace cd::test {
namespace {

// Works the vehicle shop prefab through its buttons and compares what it shows with the player's
// cash and the ownership keys in the settings store. Cash and ownership are set before the shop is
// opened, as they would be on a real visit. Paging moves the current item, and Buy, Play and the
// price all refer to it. Video rewards wait in the fixture's list until a test finishes them, and
// the later tests also check the wallet, the sounds and the menu around the shop.
constexpr const char* kShop = "VehicleShop";

class ShopTest : public EconomyFixture {
  protected:
    // The shop is inactive in the scene, and activating it is what opens it.
    void OpenShop() {
        Open("WalletShop");
        Find(kShop)->SetActive(true);
        Frames(1);
    }
    shop_script& shop() { return *Find(kShop)->GetComponent<shop_script>(); }
    // The index of the one vehicle shown on the stand (-1 when not exactly one).
    int Shown() {
        GameObject* list = Find("VehicleShop/Showroom/Vehicles");
        // Counting as well as remembering the index catches a page turn that leaves the previous
        // vehicle standing: two active ones give -1.
        int shown = -1, count = 0;
        for (int i = 0; i < list->childCount(); ++i)
            if (list->GetChild(i)->activeSelf()) shown = i, ++count;
        return count == 1 ? shown : -1;
    }
    // These read the state in the hierarchy, so all three are false while the shop is closed.
    bool Locked() { return Active("VehicleShop/Lock"); }
    bool Buyable() { return Active("VehicleShop/Bottom/Buy"); }
    bool Playable() { return Active("VehicleShop/Bottom/Play"); }
    std::string Price() { return TextAt("VehicleShop/Bottom/Buy/Price"); }
    std::string Purse() { return TextAt("VehicleShop/TopBar/CashBox/Amount"); }
};

TEST_F(ShopTest, FreshInstallVehicleZeroPlaysAndTheOthersShowPrices) {
    WithAnalytics();
    OpenShop();
    EXPECT_TRUE(Sent("shop_open"));
    EXPECT_EQ(Shown(), 0);
    EXPECT_TRUE(Playable());
    EXPECT_FALSE(Buyable());
    EXPECT_FALSE(Locked());
    EXPECT_EQ(TextAt("VehicleShop/Caption/State"), "FREE");
    const std::string prices[] = {"500$", "1200$", "2500$", "5000$"};
    for (int i = 1; i <= 4; ++i) {
        Click("VehicleShop/Right");
        EXPECT_EQ(Shown(), i);
        EXPECT_TRUE(Locked()) << i;
        EXPECT_TRUE(Buyable()) << i;
        EXPECT_FALSE(Playable()) << i;
        // The list leaves out the free vehicle 0, so vehicle 1 has its price at index 0.
        EXPECT_EQ(Price(), prices[i - 1]);
        EXPECT_EQ(TextAt("VehicleShop/Caption/State"), "LOCKED  -  " + prices[i - 1]);
    }
}

TEST_F(ShopTest, BuyingWithTheExactCashLeavesZero) {
    WithAnalytics();
    playerPrefz::setCash(500);
    OpenShop();
    EXPECT_EQ(Purse(), "500$");
    Click("VehicleShop/Right");
    Click("VehicleShop/Bottom/Buy");
    EXPECT_TRUE(Active("VehicleShop/BuyPanel"));
    EXPECT_EQ(TextAt("VehicleShop/BuyPanel/Box/Question"),
              "Do you want to purchase this item for 500$?");
    Click("VehicleShop/BuyPanel/Box/Yes");
    // 500 - 500 = 0: cash equal to the price is enough.
    EXPECT_EQ(playerPrefz::getCash(), 0);
    // Ownership is kept per vehicle under "GUNS" plus its index, with 10 for owned.
    EXPECT_EQ(store().GetInt("GUNS1"), 10);
    EXPECT_FALSE(Active("VehicleShop/BuyPanel"));
    EXPECT_TRUE(Playable());
    EXPECT_FALSE(Locked());
    EXPECT_EQ(Purse(), "0$");
    EXPECT_EQ(TextAt("VehicleShop/Caption/State"), "OWNED");
    EXPECT_TRUE(Sent("vehicle_1_purchased"));
    // Bought stays bought: a second yes charges nothing.
    playerPrefz::setCash(900);
    // Called directly because the Buy button is hidden by now. Ownership is checked before
    // charging, so the 900 stay whole.
    shop().buyButtonYes();
    EXPECT_EQ(playerPrefz::getCash(), 900);
}

TEST_F(ShopTest, OneCashShortOpensTheNotEnoughCashPanel) {
    playerPrefz::setCash(499);
    OpenShop();
    Click("VehicleShop/Right");
    Click("VehicleShop/Bottom/Buy");
    Click("VehicleShop/BuyPanel/Box/Yes");
    EXPECT_EQ(playerPrefz::getCash(), 499);
    // The refused purchase writes no key at all, and the vehicle can still be bought later.
    EXPECT_FALSE(store().HasKey("GUNS1"));
    EXPECT_FALSE(Active("VehicleShop/BuyPanel"));
    EXPECT_TRUE(Active("VehicleShop/NoEnoughCash"));
    EXPECT_TRUE(Buyable());
    Click("VehicleShop/NoEnoughCash/Box/Close");
    EXPECT_FALSE(Active("VehicleShop/NoEnoughCash"));
    // No closes the question and buys nothing.
    Click("VehicleShop/Bottom/Buy");
    Click("VehicleShop/BuyPanel/Box/No");
    EXPECT_FALSE(Active("VehicleShop/BuyPanel"));
    EXPECT_EQ(playerPrefz::getCash(), 499);
}

TEST_F(ShopTest, PagingWrapsBothWays) {
    OpenShop();
    Click("VehicleShop/Left");
    // Left from 0 goes to the last of five vehicles, 4, and right from there returns to 0. The
    // stand and currentItem are both checked because they must move together.
    EXPECT_EQ(Shown(), 4);
    EXPECT_EQ(shop().currentItem, 4);
    Click("VehicleShop/Right");
    EXPECT_EQ(Shown(), 0);
    EXPECT_EQ(shop().currentItem, 0);
}

TEST_F(ShopTest, PlayOnVehicleThreeStoresItAndLoadsTheLevel) {
    WithAnalytics();
    // Marks vehicle 3 as owned before the shop opens; otherwise it would show Buy instead of Play.
    store().SetInt("GUNS3", 10);
    OpenShop();
    for (int i = 0; i < 3; ++i)
        Click("VehicleShop/Right");
    ASSERT_TRUE(Playable());
    Click("VehicleShop/Bottom/Play");
    EXPECT_EQ(Constants::vehicleNo, 3);
    EXPECT_TRUE(Sent("vehicle_3_selected"));
    EXPECT_TRUE(Active("VehicleShop/Loading"));
    // No frame has run since the click, so the load is only pending and the shop's loading screen
    // can still be inspected.
    EXPECT_TRUE(world.sceneLoadPending());
}

TEST_F(ShopTest, FinishedVideoPaysAHundredAndAnUnfinishedOneNothing) {
    WithAnalytics();
    playerPrefz::setCash(120);
    OpenShop();
    Click("VehicleShop/Right");
    Click("VehicleShop/Bottom/Buy");
    Click("VehicleShop/BuyPanel/Box/Yes");
    ASSERT_TRUE(Active("VehicleShop/NoEnoughCash"));
    Click("VehicleShop/NoEnoughCash/Box/Video");
    ASSERT_EQ(videos.size(), 1u);
    EXPECT_EQ(videos[0].placement, PlaceholderName::MainMenuRewarded);
    FinishVideo(/*watched=*/false);
    EXPECT_EQ(playerPrefz::getCash(), 120);
    EXPECT_TRUE(Active("VehicleShop/NoEnoughCash"));
    // The shop sends this event with the reward, whereas the wallet's cash panel sends it on the
    // click.
    EXPECT_FALSE(Sent("watch_video_EarnCoins"));

    // A second way to the same reward, used while the panel is still open: 120 + 100 = 220, and
    // the panel closes although the vehicle remains out of reach.
    Click("VehicleShop/Bottom/Video");
    FinishVideo();
    EXPECT_EQ(playerPrefz::getCash(), 220);
    EXPECT_EQ(Purse(), "220$");
    EXPECT_FALSE(Active("VehicleShop/NoEnoughCash"));
    EXPECT_FALSE(Active("VehicleShop/BuyPanel"));
    EXPECT_TRUE(Active("CashWallet/Popup"));
    EXPECT_EQ(TextAt("CashWallet/Popup/Box/Message"), "100 $");
    EXPECT_TRUE(Sent("watch_video_EarnCoins"));
}

TEST_F(ShopTest, WalletVideoRewardShowsOnEveryDisplayAndCanBeSpent) {
    playerPrefz::setCash(400);
    OpenShop();
    cashBundlesManager::showCashBundle();
    Frames(1);
    Click("CashWallet/CashPanel/Window/Cards/Quick/Watch");
    FinishVideo();
    EXPECT_EQ(playerPrefz::getCash(), 500);
    // The cash is credited at once, but the texts are read only after four seconds, giving the
    // displays time to catch up.
    Seconds(4.f);
    EXPECT_EQ(TextAt("Menu/Cash/Amount"), "500$");
    EXPECT_EQ(Purse(), "500$");
    Click("CashWallet/CashPanel/Window/Close");
    Click("VehicleShop/Right");
    Click("VehicleShop/Bottom/Buy");
    // 400 + 100 is exactly the price of vehicle 1, so the purchase succeeds only if the shop
    // counts the reward paid by the wallet.
    Click("VehicleShop/BuyPanel/Box/Yes");
    EXPECT_EQ(playerPrefz::getCash(), 0);
    EXPECT_EQ(store().GetInt("GUNS1"), 10);
    EXPECT_EQ(Purse(), "0$");
}

TEST_F(ShopTest, BackClosesTheShopAndButtonsClick) {
    // The fixture does not register the menu types, which the SoundController added below belongs
    // to.
    RegisterMenuTypes();
    store().SetInt("Sound", 1);
    OpenShop();
    GameObject* sc = world.CreateObject("Sound");
    sc->AddComponent<AudioSource>();
    sc->AddComponent<SoundController>()->normalClick = AudioClip{"Coin"};
    Frames(1);
    // Drops anything played during setup, so the count below is for the one click.
    sound->ClearEvents();
    Click("VehicleShop/Right");
    EXPECT_EQ(sound->PlayCount("Coin"), 1);
    Click("VehicleShop/TopBar/Back");
    EXPECT_FALSE(Active(kShop));
    // Opened again, it shows the vehicle it was on.
    Find(kShop)->SetActive(true);
    // The current item outlives closing, and the vehicle is on the stand without a frame having
    // run.
    EXPECT_EQ(Shown(), 1);
}

}  // namespace
}  // namespace cd::test

namespace cd::test {
namespace {

TEST_F(ShopTest, OpenShopHidesTheMenuBelowItsStudioAndGivesItBack) {
    Open("WalletShop");
    auto* menu = Find("Menu")->GetComponent<Canvas>();
    auto* wallet = Find("CashWallet")->GetComponent<Canvas>();
    // Created before the shop opens, so that there is a camera of the menu for it to switch off.
    auto* city = world.CreateObject("MenuCamera")->AddComponent<Camera>();
    Find(kShop)->SetActive(true);
    // Checked straight after activation: the menu is switched off as part of opening, not on a
    // later frame.
    EXPECT_FALSE(menu->enabled());
    EXPECT_TRUE(wallet->enabled());  // the cash panel and popup show over the shop
    // The studio fills the window: the menu's view of the city is not drawn.
    EXPECT_FALSE(city->enabled());
    auto drawing = Camera::Drawing();
    // One drawing camera means the menu's view costs nothing while it is covered.
    ASSERT_EQ(drawing.size(), 1u);
    EXPECT_EQ(drawing[0]->gameObject()->Path(), "VehicleShop/Showroom/Camera");
    Click("VehicleShop/TopBar/Back");
    EXPECT_TRUE(menu->enabled());
    EXPECT_TRUE(city->enabled());
    // A scene load with the shop open leaves no canvas switched off.
    Find(kShop)->SetActive(true);
    ASSERT_TRUE(world.LoadSceneNow(Scene("LaterScene")));
    // The wallet outlives the scene load, so a canvas left disabled by the vanished shop would
    // stay that way in the next scene.
    EXPECT_TRUE(wallet->enabled());
}

}  // namespace
}  // namespace cd::test
