// The wallet and its displays: keys, spending, the count-up, registration
// across scenes, the refresh callback and the saturating add.
#include <climits>

#include "economy/CashPanelController.h"
#include "state/CashMath.h"
#include "tests/economy/EconomyFixture.h"

namespace cd::test {
namespace {

// These tests run the wallet against real scenes and compare two things that move at different
// speeds: the stored balance, which changes inside the call, and the label text, which follows
// over later frames. Most open "WalletShop", change cash through cashBundlesManager or
// playerPrefz, step time and read the label. A starting balance is stored before the scene opens,
// so that the label begins on it instead of counting up to it.
class WalletTest : public EconomyFixture {
  protected:
    std::string MenuCash() { return TextAt("Menu/Cash/Amount"); }
};

TEST_F(WalletTest, FreshInstallShowsZeroAndTheWalletUsesTheGameCash) {
    Open("WalletShop");
    EXPECT_EQ(cashBundlesManager::CASH_STR, "CASH");
    EXPECT_EQ(MenuCash(), "0$");
    Find("VehicleShop")->SetActive(true);
    Frames(1);
    EXPECT_EQ(TextAt("VehicleShop/TopBar/CashBox/Amount"), "0$");
    // A pure plus button is never listed; the two labels are.
    EXPECT_EQ(cashPlusButton::instances.size(), 2u);
}

// Covers both sides of the limit: 99 cannot pay 100 and stays 99, while 100 pays 100 and ends on
// 0. A price of 0 succeeds even on an empty balance. A refused deduction must leave the stored
// value untouched, so the balance is checked after failures too.
TEST_F(WalletTest, DeductCashRefusesMoreThanTheBalance) {
    struct Case {
        int stored, price;
        bool ok;
        int left;
    } cases[] = {{99, 100, false, 99}, {100, 100, true, 0}, {0, 0, true, 0}, {250, 1, true, 249}};
    for (const Case& c : cases) {
        playerPrefz::setCash(c.stored);
        EXPECT_EQ(playerPrefz::deductCash(c.price), c.ok) << c.stored << " - " << c.price;
        EXPECT_EQ(playerPrefz::getCash(), c.left) << c.stored << " - " << c.price;
    }
}

TEST_F(WalletTest, CountUpFrom250To350FrameByFrame) {
    playerPrefz::setCash(250);
    Open("WalletShop");
    ASSERT_EQ(MenuCash(), "250$");
    // Drops earlier sound events, so the single "Coin" counted below belongs to this reward.
    sound->ClearEvents();
    cashBundlesManager::addCash(100);
    EXPECT_EQ(playerPrefz::getCash(), 350);
    EXPECT_EQ(sound->PlayCount("Coin"), 1);

    // Every label value seen at the end of a frame, with the time it appeared.
    std::vector<std::pair<double, std::string>> seen{{0.0, MenuCash()}};
    // Five frames fit into one 0.025 s count step, so each label value lasts long enough to be
    // seen. A frame longer than a step could skip values and break the exact list below. The 1000
    // frames cover 5 s, well past the expected end at 3.2 s.
    const double dt = 0.005;
    for (int f = 1; f <= 1000; ++f) {
        world.Frame(static_cast<float>(dt));
        if (MenuCash() != seen.back().second) seen.emplace_back(f * dt, MenuCash());
    }
    std::vector<std::string> expected;
    // The 100 gained is shown in steps of 5: this loop gives the 19 values 250 to 340, and the
    // final 350 makes 20.
    for (int v = 250; v <= 340; v += 5)
        expected.push_back(std::to_string(v) + "$");
    expected.push_back("350$");  // 345 is written and replaced by 350 in the same step
    std::vector<std::string> values;
    for (const auto& s : seen)
        values.push_back(s.second);
    EXPECT_EQ(values, expected);
    // Stops the test before the fixed indexes below could read past the end of the list.
    ASSERT_GE(seen.size(), 3u);
    EXPECT_NEAR(seen[1].first, 2.75, 0.006);  // 2.7 s pause, 0.025 s, then one step
    EXPECT_NEAR(seen[2].first - seen[1].first, 0.025, 0.006);
    // 255 appears at 2.75 s and 340 comes 17 steps later, at 3.175 s; one more step of 0.025 s
    // gives 3.2 s. The tolerance is about two frames, against one for the earlier checks.
    EXPECT_NEAR(seen.back().first, 3.2, 0.011);
}

// Both rewards land before any frame runs: 250 + 100 + 1000 = 1350. If the count towards 350 kept
// writing beside the one towards 1350, the label would jump back, which the running maximum
// detects.
TEST_F(WalletTest, TwoRewardsInOneFrameEndOnTheNewestTotal) {
    playerPrefz::setCash(250);
    Open("WalletShop");
    cashBundlesManager::addCash(100);
    cashBundlesManager::addCash(1000);
    int highest = 0;
    for (int f = 0; f < 250; ++f) {
        Frames(1);
        const std::string shown = MenuCash();
        // Cuts off the trailing "$" before parsing, so "350$" becomes 350.
        const int value = std::stoi(shown.substr(0, shown.size() - 1));
        EXPECT_GE(value, highest) << "the label went back at frame " << f;
        highest = std::max(highest, value);
    }
    EXPECT_EQ(MenuCash(), "1350$");
    EXPECT_EQ(playerPrefz::getCash(), 1350);
}

// Unlike two rewards in one frame, the second one arrives here after the 2.7 s pause, when the
// first count is already writing. The label must end on 200, not on the 100 the older count was
// heading for.
TEST_F(WalletTest, ARefreshDuringACountTakesTheLabelOver) {
    playerPrefz::setCash(0);
    Open("WalletShop");
    cashBundlesManager::addCash(100);
    Seconds(2.8f);  // the first count is under way
    cashBundlesManager::addCash(100);
    Seconds(5.f);
    EXPECT_EQ(MenuCash(), "200$");
}

TEST_F(WalletTest, PlusButtonWithoutLabelIsNeverRefreshedAndOpensThePanel) {
    Open("WalletShop");
    auto* plus = Find("Menu/Plus")->GetComponent<cashPlusButton>();
    EXPECT_EQ(std::count(cashPlusButton::instances.begin(), cashPlusButton::instances.end(),
                         Ref<cashPlusButton>(plus)),
              0);
    cashBundlesManager::addCash(40);
    // No frame runs between the reward and the check, so "40$" can only come from a direct write:
    // passing false skips the count-up.
    cashPlusButton::refreshSt(false);
    EXPECT_EQ(MenuCash(), "40$");
    EXPECT_FALSE(Active("CashWallet/CashPanel"));
    plus->zCashBundles();
    EXPECT_TRUE(Active("CashWallet/CashPanel/Window"));
    Click("CashWallet/CashPanel/Window/Close");
    EXPECT_FALSE(Active("CashWallet/CashPanel"));
}

TEST_F(WalletTest, DisplayInALaterSceneShowsTheCashAtOnceAndTheWalletStays) {
    Open("WalletShop");
    cashBundlesManager::addCash(420);
    // The label is read straight after the load, so it must take its text from the stored cash
    // while it is being created, not in a later update.
    ASSERT_TRUE(world.LoadSceneNow(Scene("LaterScene")));
    // Created now, shown before any frame ran.
    EXPECT_EQ(TextAt("Hud/Cash/Amount"), "420$");
    Frames(1);
    ASSERT_NE(cashBundlesManager::instance, nullptr);
    EXPECT_TRUE(Find("CashWallet") != nullptr);
    // The old scene's display is gone and dropped from the list on the next registration.
    cashBundlesManager::addCash(80);
    Seconds(4.f);
    EXPECT_EQ(TextAt("Hud/Cash/Amount"), "500$");
    cashBundlesManager::popub_message("Unlocked One Level");
    EXPECT_TRUE(Active("CashWallet/Popup"));
    EXPECT_EQ(TextAt("CashWallet/Popup/Box/Message"), "Unlocked One Level");
}

// There is one callback slot, so setting a second callback drops the first. One that throws must
// not cost the player the reward: the second 10 is still stored and the label still reaches 20.
TEST_F(WalletTest, RefreshCallbackIsReplacedAndItsFailureIsSwallowed) {
    Open("WalletShop");
    int first = 0, second = 0;
    cashBundlesManager::setRefreshDelegate([&] { ++first; });
    cashBundlesManager::setRefreshDelegate([&] { ++second; });
    cashBundlesManager::addCash(10);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);

    cashBundlesManager::setRefreshDelegate([]() { throw std::runtime_error("screen gone"); });
    cashBundlesManager::addCash(10);
    EXPECT_EQ(playerPrefz::getCash(), 20);
    Seconds(4.f);
    EXPECT_EQ(MenuCash(), "20$");
}

TEST_F(WalletTest, ASecondWalletOnlyComplains) {
    Open("WalletShop");
    cashBundlesManager* first = cashBundlesManager::instance;
    GameObject* extra = world.CreateObject("ExtraWallet");
    // The component wakes inside AddComponent, so the complaint can be checked without running a
    // frame. The first wallet must remain the instance.
    extra->AddComponent<cashBundlesManager>();
    EXPECT_TRUE(DevLog::Contains("Violation of Singelton pattern ExtraWallet"));
    EXPECT_EQ(cashBundlesManager::instance, first);
}

TEST_F(WalletTest, WithoutAWalletCashIsStoredAndNothingElseHappens) {
    // No scene is opened in this test, so it sets the storage key itself. The message and bundle
    // calls must then return quietly, leaving only the stored 70.
    cashBundlesManager::CASH_STR = "CASH";
    cashBundlesManager::addCash(70);
    cashBundlesManager::popub_message("nobody sees this");
    cashBundlesManager::showCashBundle();
    EXPECT_EQ(playerPrefz::getCash(), 70);
}

TEST_F(WalletTest, EveryAddSaturatesAtTheTopOfTheRange) {
    Open("WalletShop");
    // INT_MAX - 50 plus 100 would pass the top by 50 and is clamped. 2000000000 + 147483647 is
    // exactly INT_MAX, so it must arrive there without clamping, and 10 + 5 shows that ordinary
    // sums are unaffected.
    struct Case {
        int stored;
        int added;
        int expected;
    } cases[] = {{INT_MAX - 50, 100, INT_MAX},
                 {INT_MAX, 1, INT_MAX},
                 {INT_MAX, 1000, INT_MAX},
                 {2000000000, 147483647, INT_MAX},
                 {10, 5, 15}};
    for (const Case& c : cases) {
        playerPrefz::setCash(c.stored);
        cashBundlesManager::addCash(c.added);
        EXPECT_EQ(playerPrefz::getCash(), c.expected) << c.stored << " + " << c.added;
    }
    // The lower end clamps as well, but a sum that is merely negative passes through: 5 - 7 gives
    // -2.
    EXPECT_EQ(AddCashSaturating(INT_MIN, -1), INT_MIN);
    EXPECT_EQ(AddCashSaturating(5, -7), -2);

    // The count-up over the whole range never shows a wrapped value.
    playerPrefz::setCash(0);
    // Storing through playerPrefz does not move the label, so this puts it on 0 directly. The next
    // call then counts across the full range from 0 to INT_MAX, where a careless intermediate sum
    // would overflow and show a minus sign.
    cashPlusButton::refreshSt(false);
    cashBundlesManager::setCash(INT_MAX);
    EXPECT_TRUE(DevLog::Contains("prefs   2147483647"));
    for (int f = 0; f < 250; ++f) {
        Frames(1);
        EXPECT_NE(MenuCash().front(), '-') << MenuCash();
    }
    EXPECT_EQ(MenuCash(), "2147483647$");
}

// A label on an inactive object cannot run a timed count, so it must get the total at once. The
// shop is shown for a frame first, so its label exists before it is hidden.
TEST_F(WalletTest, HiddenDisplayIsWrittenAtOnceAndAHiddenCountEndsOnItsTotal) {
    Open("WalletShop");
    Find("VehicleShop")->SetActive(true);
    Frames(1);
    Find("VehicleShop")->SetActive(false);
    cashBundlesManager::addCash(300);
    EXPECT_EQ(TextAt("VehicleShop/TopBar/CashBox/Amount"), "300$");
    Seconds(2.9f);  // the menu label is counting
    // Hiding the menu ends the count part way. The text is read with no frame in between, so the
    // deactivation itself has to write the final total.
    Find("Menu")->SetActive(false);
    EXPECT_EQ(MenuCash(), "300$");
}

}  // namespace
}  // namespace cd::test
