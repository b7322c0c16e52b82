// Video rewards: the cash display's button, the cash panel's button and the
// reward slots, through the wallet prefab the game uses.
#include "adkit/AdNetworkSystem.h"
#include "adkit/AdNetworks.h"
#include "adkit/LumoAdsManager.h"
#include "adkit/RecordingAdNetworks.h"
#include "economy/CashPanelController.h"
#include "economy/rewardsByVideos.h"
#include "tests/economy/EconomyFixture.h"

namespace cd::test {
namespace {

// Follows cash rewards from a button in the wallet prefab to the player's cash. A click puts a
// request into the fixture's list, FinishVideo runs the oldest callback, and the tests then
// compare cash, labels, popup and the slot counts in the settings store. The scene has to be open
// before the panel is shown, since the panel belongs to the wallet in it. The last test replaces
// the request list with the real ad facade and a recording network.
constexpr const char* kClaim = "CashWallet/CashPanel/Window/Cards/Gift/Claim";
constexpr const char* kBundle = "CashWallet/CashPanel/Window/Cards/Bundle/Watch";
constexpr const char* kQuick = "CashWallet/CashPanel/Window/Cards/Quick/Watch";
constexpr const char* kPopup = "CashWallet/Popup";
constexpr const char* kMessage = "CashWallet/Popup/Box/Message";

class RewardsTest : public EconomyFixture {
  protected:
    // showCashBundle is static and acts on the loaded wallet, so the scene comes first.
    void OpenPanel() {
        Open("WalletShop");
        cashBundlesManager::showCashBundle();
        Frames(1);
    }
    rewardsByVideos& slots() { return *Find("CashWallet")->GetComponent<rewardsByVideos>(); }
    // A claimed button stays visible and is only made non-interactable, so the active flag would
    // not tell the two states apart.
    bool ClaimEnabled() { return Find(kClaim)->GetComponent<Button>()->interactable; }
};

TEST_F(RewardsTest, FirstRunSetsUpTheSlots) {
    OpenPanel();
    EXPECT_EQ(TextAt(std::string(kClaim) + "/Label"), "CLAIM");
    EXPECT_EQ(TextAt(std::string(kBundle) + "/Label"), "WATCH 3 VIDEOS");
    EXPECT_EQ(store().GetInt("first_time_198452"), 10);
    EXPECT_EQ(store().GetInt("ppVids1"), 3);
    // Slot 2 gets no count on the first run; its key appears once a video is booked to it.
    EXPECT_FALSE(store().HasKey("ppVids2"));
}

TEST_F(RewardsTest, SlotZeroClaimPaysOnceAndSurvivesARestart) {
    OpenPanel();
    Click(kClaim);
    EXPECT_TRUE(videos.empty());  // no video for the free claim
    EXPECT_EQ(playerPrefz::getCash(), 100);
    EXPECT_TRUE(Active(kPopup));
    EXPECT_EQ(TextAt(kMessage), "100 CASH !");
    EXPECT_EQ(TextAt(std::string(kClaim) + "/Label"), "CLAIMED");
    EXPECT_FALSE(ClaimEnabled());
    EXPECT_EQ(store().GetInt("claimer1"), 10);

    // A new run on the same store: a new world, the statics of a new process.
    {
        World next;
        // The first world is still alive, so the statics are reset to let the second world's
        // wallet take its place as in a new process.
        cashBundlesManager::ResetStatics();
        ASSERT_TRUE(next.LoadSceneNow(Scene("WalletShop")));
        next.Frame(0.02f);
        cashBundlesManager::showCashBundle();
        next.Frame(0.02f);
        GameObject* claim = next.Find(kClaim);
        ASSERT_NE(claim, nullptr);
        EXPECT_EQ(next.Find(std::string(kClaim) + "/Label")->GetComponent<Text>()->text, "CLAIMED");
        EXPECT_FALSE(claim->GetComponent<Button>()->interactable);
        // Calls the slot directly, past the disabled button. Cash stays at 100, so the stored
        // claim itself prevents a second payment.
        next.Find("CashWallet")->GetComponent<rewardsByVideos>()->functionVideo(0);
        EXPECT_EQ(playerPrefz::getCash(), 100);
        // Done before `next` goes out of scope, so that no static is left pointing into a
        // destroyed world.
        cashBundlesManager::ResetStatics();
    }
}

TEST_F(RewardsTest, ThreeSlotOneVideosPayOnce) {
    WithAnalytics();
    OpenPanel();
    std::vector<std::string> labels;
    for (int v = 0; v < 3; ++v) {
        Click(kBundle);
        // FinishVideo removes the request it serves, so each round sees exactly one.
        ASSERT_EQ(videos.size(), 1u);
        EXPECT_EQ(videos[0].placement, PlaceholderName::RewardedLocation1);
        // Checked before each video finishes, the third included, which shows that the first two
        // paid nothing.
        EXPECT_EQ(playerPrefz::getCash(), 0);
        EXPECT_FALSE(Active(kPopup)) << "video " << v;
        FinishVideo();
        labels.push_back(TextAt(std::string(kBundle) + "/Label"));
    }
    // The count goes 3, 2, 1 and, on the paying video, back to 3. The slot can therefore be earned
    // again, unlike the free claim.
    EXPECT_EQ(labels,
              (std::vector<std::string>{"WATCH 2 VIDEOS", "WATCH 1 VIDEOS", "WATCH 3 VIDEOS"}));
    EXPECT_EQ(playerPrefz::getCash(), 1000);
    EXPECT_TRUE(Active(kPopup));
    EXPECT_EQ(TextAt(kMessage), "1000 CASH !");
    EXPECT_EQ(store().GetInt("ppVids1"), 3);
    EXPECT_TRUE(Sent("watch_video_for_cash_bundle"));
}

TEST_F(RewardsTest, UnfinishedSlotVideoBooksNothing) {
    OpenPanel();
    Click(kBundle);
    // The request is dropped without its callback being run, so the count must not have been
    // lowered when the video was requested.
    FinishVideo(/*watched=*/false);
    EXPECT_EQ(store().GetInt("ppVids1"), 3);
    EXPECT_EQ(TextAt(std::string(kBundle) + "/Label"), "WATCH 3 VIDEOS");
    EXPECT_EQ(playerPrefz::getCash(), 0);
    // A result other than the reward's does not book either.
    Click(kBundle);
    // Index 0 is the second request, as the first has been removed. The callback does run this
    // time, and the slot rejects it by its result text.
    videos[0].callback("incentivized_result_skipped", "Lumo_rewardedReceiveReward");
    EXPECT_EQ(store().GetInt("ppVids1"), 3);
}

TEST_F(RewardsTest, SlotsBookToTheirOwnSlotAndSlotTwoNeedsAThirdAmount) {
    OpenPanel();
    // Requests are served oldest first, so slot 2 finishes before slot 1 below. A slot remembered
    // in one shared variable would be overwritten by the second call and book the wrong one.
    slots().functionVideo(2);
    slots().functionVideo(1);
    FinishVideo();  // slot 2: the wallet lists two amounts, nothing happens
    EXPECT_FALSE(store().HasKey("ppVids2"));
    EXPECT_EQ(store().GetInt("ppVids1"), 3);
    FinishVideo();  // slot 1
    EXPECT_EQ(store().GetInt("ppVids1"), 2);

    // Slots use their number as an index into the amounts, so slot 2 needs a third entry. With it,
    // a single video pays 5000 and leaves a count of 6.
    cashBundlesManager::instance->cashRewards_Videos = {100, 1000, 5000};
    slots().functionVideo(2);
    FinishVideo();
    EXPECT_EQ(playerPrefz::getCash(), 5000);
    EXPECT_EQ(store().GetInt("ppVids2"), 6);
}

TEST_F(RewardsTest, CashPanelButtonPaysOnAnyResult) {
    WithAnalytics();
    OpenPanel();
    Click(kQuick);
    EXPECT_TRUE(Sent("watch_video_EarnCoins"));
    ASSERT_EQ(videos.size(), 1u);
    EXPECT_EQ(videos[0].placement, PlaceholderName::MainMenuRewarded);
    // Unlike the reward slots, this button does not look at the result. It relies on the ad facade
    // calling back only for a video watched to its reward.
    videos[0].callback("incentivized_result_skipped", "");
    EXPECT_EQ(playerPrefz::getCash(), 100);
    EXPECT_FALSE(Active(kPopup));  // this button shows no popup
}

TEST_F(RewardsTest, DisplayVideoButtonShowsItsMessage) {
    WithAnalytics();
    Open("WalletShop");
    auto* display = Find("Menu/Cash")->GetComponent<cashPlusButton>();
    struct Case {
        std::string message, shown;
    } cases[] = {{"Nice driving! +100", "Nice driving! +100"}, {"", "100 cash!"}};
    for (const Case& c : cases) {
        display->message_to_show = c.message;
        // The popup is closed by hand between the rounds, so that the one from the first cannot
        // satisfy the check in the second.
        Find(kPopup)->SetActive(false);
        display->zWatchVideo();
        ASSERT_EQ(videos.size(), 1u);
        EXPECT_EQ(videos[0].placement, PlaceholderName::MainMenuRewarded);
        FinishVideo();
        EXPECT_TRUE(Active(kPopup));
        EXPECT_EQ(TextAt(kMessage), c.shown);
        EXPECT_EQ(display->message_to_show, c.shown);  // an empty text becomes the default
    }
    // Two finished videos at 100 each; the message text has no influence on the amount.
    EXPECT_EQ(playerPrefz::getCash(), 200);
    EXPECT_TRUE(Sent("watch_video_EarnCoins"));

    // An unfinished video pays nothing.
    display->zWatchVideo();
    FinishVideo(/*watched=*/false);
    EXPECT_EQ(playerPrefz::getCash(), 200);
}

TEST_F(RewardsTest, ALateCallbackAfterTheSceneWentPaysNothingAndDoesNotCrash) {
    Open("WalletShop");
    Find("Menu/Cash")->GetComponent<cashPlusButton>()->zWatchVideo();
    // The display that asked for the video goes with its scene, but the callback is still in the
    // list. It has to notice that its owner is gone before paying or touching it.
    ASSERT_TRUE(world.LoadSceneNow(Scene("LaterScene")));
    Frames(1);
    FinishVideo();
    EXPECT_EQ(playerPrefz::getCash(), 0);
}

}  // namespace
}  // namespace cd::test

namespace cd::test {
namespace {

// The wallet's videos through the game's own ad facade, with the recording
// AdMob standing in for the network: a watched video pays once.
TEST_F(RewardsTest, ACashVideoPaysThroughTheAdFacade) {
    // Removes the fixture's handler, so requests go on to the ad facade instead of the list.
    RewardedVideo::SetShowHandler(nullptr);
    AdNetworks::UseRecording();
    RecordingAdMob* admob = AdNetworks::RecordingAdMobService();
    ASSERT_NE(admob, nullptr);
    // Set before the networks start, so that loads are filled and an ad is ready by the time of
    // the click.
    admob->autoLoad = RecordedLoad::Fill;
    AdNetworkSystem networks;
    world.AddSystem(&networks);
    OpenPanel();
    GameObject* g = world.CreateObject("Ads");
    auto* ads = g->AddComponent<LumoAdsManager>();
    ads->SetEnabled(false);  // no first-frame download: the packaged configuration
    // The disabled component does not start up by itself, so its steps are called by hand: first
    // the configuration, then the networks that use it.
    ads->ReadJsonAdsDataFromFile();
    ads->IntializeAdnetworks();
    Frames(2);

    Click(kQuick);
    Frames(1);
    RecordingRewardedAd* video = admob->LastRewarded();
    ASSERT_NE(video, nullptr);
    EXPECT_EQ(video->shows, 1);
    // Showing the ad pays nothing yet; the payment waits for the earned reward.
    EXPECT_EQ(playerPrefz::getCash(), 0);
    video->EarnReward();
    Frames(2);
    EXPECT_EQ(playerPrefz::getCash(), 100);
    // `networks` is a local, while the world belongs to the fixture and runs another frame in
    // TearDown, so it has to be taken out before it is destroyed.
    world.RemoveSystem(&networks);
}

}  // namespace
}  // namespace cd::test
