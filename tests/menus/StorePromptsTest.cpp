// The rate-us and more-games prompts of assets/prefabs/menus/StorePrompts.json
// pressed through their buttons: each yes closes its panel before the store
// opens, each no only closes, and the more-games jump touches no panel.
#include <gtest/gtest.h>

#include "app/GameTypes.h"
#include "menus/RUMGController.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/World.h"
#include "platform/services/AppServices.h"
#include "platform/ui/Button.h"

namespace cd::test {
namespace {

using Strings = std::vector<std::string>;
// Compared as a whole with the opened address, so any change to the address or its query has to be
// made here too.
constexpr const char* kStorePage = "market://details?id=org.citydrive.game";
constexpr const char* kDeveloperPage =
    "https://play.google.com/store/apps/developer?id=City%20Drive%20Studio&hl=en";

// Each test gets its own world with a fresh copy of the prompts prefab. Store jumps are recorded
// by AppServices instead of being checked in a real store, so tests compare the recorded
// addresses, in order, with the panels' visibility beside them.
class StorePromptsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        RegisterAllTypes();
        // The record is static and outlives a test, while the tests compare the full list.
        AppServices::ClearOpenedURLs();
        root = SceneLoader(world).Instantiate("prefabs/menus/StorePrompts.json");
        // A fatal failure in SetUp keeps the test body from running, so tests may use root and
        // prompts unchecked.
        ASSERT_NE(root, nullptr);
        prompts = root->GetComponent<RUMGController>();
        ASSERT_NE(prompts, nullptr);
        world.Frame(0.02f);
    }
    // The path is relative to the prefab's root, not to the world.
    void Click(const std::string& path) {
        std::string err;
        ASSERT_TRUE(Button::ScriptClick(root->Find(path), err)) << path << ": " << err;
    }
    World world;
    GameObject* root = nullptr;
    RUMGController* prompts = nullptr;
};

TEST_F(StorePromptsTest, YesClosesThePanelThenOpensTheStoreAndNoOnlyCloses) {
    GameObject* rate = root->Find("RateUs");
    GameObject* more = root->Find("MoreGames");
    prompts->openRateUsPannel();
    EXPECT_TRUE(rate->activeSelf());
    Click("RateUs/Box/Yes");
    EXPECT_FALSE(rate->activeSelf());
    EXPECT_EQ(AppServices::OpenedURLs(), Strings{kStorePage});

    prompts->openRateUsPannel();
    Click("RateUs/Box/No");
    EXPECT_FALSE(rate->activeSelf());
    prompts->openMoreGamesPannel();
    Click("MoreGames/Box/Yes");
    EXPECT_FALSE(more->activeSelf());
    prompts->openMoreGamesPannel();
    Click("MoreGames/Box/No");
    EXPECT_FALSE(more->activeSelf());
    // Four clicks but two entries: neither No added an address.
    EXPECT_EQ(AppServices::OpenedURLs(), (Strings{kStorePage, kDeveloperPage}));
}

TEST_F(StorePromptsTest, MoreAppsAndTheStaticRateJumpTouchNoPanel) {
    prompts->openMoreGamesPannel();
    prompts->moreApps();
    EXPECT_TRUE(root->Find("MoreGames")->activeSelf());
    EXPECT_FALSE(root->Find("RateUs")->activeSelf());
    LumoNativeRateUs::openNativeRateUs();
    prompts->rateUs();
    // The instance call and the static one lead to the same page, hence the store page twice.
    EXPECT_EQ(AppServices::OpenedURLs(), (Strings{kDeveloperPage, kStorePage, kStorePage}));
}

}  // namespace
}  // namespace cd::test
