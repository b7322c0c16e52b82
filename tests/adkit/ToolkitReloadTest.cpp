// The toolkit prefab loaded a second time (a scene that holds another copy):
// the copy's managers destroy their object as they wake, and nothing of it
// downloads, sends launch events or starts Flurry again.
#include <gtest/gtest.h>

#include "adkit/CrossPromoClientController.h"
#include "adkit/CrossPromoInterstitial.h"
#include "platform/engine/SceneLoader.h"
#include "platform/ui/UiTypes.h"
#include "tests/adkit/ToolkitFixture.h"

namespace cd::test {
namespace {

class ToolkitReloadTest : public ToolkitFixture {};

TEST_F(ToolkitReloadTest, SecondCopyOfThePrefabDownloadsNothingAndSendsNothing) {
    RegisterUiTypes();
    // No server: each download fails at once and applies the packaged copy.
    LumoConstants::SetAllDomainBaseURLs("http://127.0.0.1:9/");
    GameObject* first = SceneLoader(world).Instantiate("prefabs/toolkit.json");
    ASSERT_NE(first, nullptr);
    for (int i = 0; i < 5; ++i)
        world.Frame(0.02f);
    const size_t lines = DevLog::Lines().size();
    const std::vector<std::string> events = AnalyticsServices::SentEvents();
    ASSERT_EQ(adsNotifications, 1);
    ASSERT_EQ(Flurry().sessions.size(), 1u);
    ASSERT_EQ(events.size(), 3u);

    Ref<GameObject> copy(SceneLoader(world).Instantiate("prefabs/toolkit.json"));
    ASSERT_TRUE(copy);
    for (int i = 0; i < 5; ++i)
        world.Frame(0.02f);
    EXPECT_FALSE(copy);
    EXPECT_EQ(adsNotifications, 1);
    EXPECT_EQ(Flurry().sessions.size(), 1u);
    EXPECT_EQ(AnalyticsServices::SentEvents(), events);
    EXPECT_EQ(DevLog::Lines().size(), lines);
    EXPECT_EQ(LumoAdsManager::instance->gameObject(), first);
    EXPECT_EQ(CrossPromoInterstitial::Instance->gameObject()->parent(), first);
    EXPECT_EQ(CrossPromoClientController::Instance->gameObject()->parent(), first);
}

}  // namespace
}  // namespace cd::test
