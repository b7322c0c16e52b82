// Single instances, survival across scene loads, and the toolkit object as
// a scene file declares it.
#include <gtest/gtest.h>

#include "adkit/LumoAnalyticsDemo.h"
#include "platform/engine/SceneLoader.h"
#include "tests/adkit/ToolkitFixture.h"
#include "tests/net/ConfigServerProcess.h"
#include "tests/net/TempDir.h"

namespace cd::test {
namespace {

class ToolkitRegistrationTest : public ToolkitFixture {};

TEST_F(ToolkitRegistrationTest, FirstManagersWinAndLaterOnesRemoveTheirObjects) {
    GameObject* first = Toolkit(DomainName::NONE);
    // The next Toolkit call overwrites ads and analytics with the second copy's managers, so the
    // first pair is saved here.
    LumoAdsManager* firstAds = ads;
    LumoAnalyticsManager* firstAnalytics = analytics;
    GameObject* second = Toolkit(DomainName::DOMAIN_2);
    EXPECT_EQ(LumoAdsManager::Instance(), firstAds);
    EXPECT_EQ(LumoAnalyticsManager::Instance(), firstAnalytics);
    EXPECT_EQ(LumoAllPluginsDonotDestroy::instance()->gameObject(), first);
    // These pointers now belong to the second copy: a duplicate also sets its flag on waking. They
    // have to be read before the next frame, which destroys that object.
    EXPECT_TRUE(ads->isFromAwake);
    EXPECT_TRUE(analytics->isFromAwake);
    EXPECT_TRUE(first->persistent());
    world.Frame(0.02f);
    EXPECT_EQ(world.Find("LumoAdsAnalyticsDontDestroy"), first);
    // Removal takes effect with the frame, leaving the first object as the only root.
    EXPECT_EQ(world.roots().size(), 1u);  // the duplicate removed itself
    (void)second;
}

TEST_F(ToolkitRegistrationTest, InstanceFindsAnUnregisteredManagerInTheScene) {
    GameObject* g = world.CreateObject("Dormant");
    // On an inactive object the added components do not wake, so neither registers itself.
    g->SetActive(false);
    auto* manager = g->AddComponent<LumoAdsManager>();
    auto* holder = g->AddComponent<LumoAllPluginsDonotDestroy>();
    // The instance field is only read here, while Instance() below searches the scene, finds the
    // manager even on an inactive object and registers it. That lookup has side effects: it turns
    // _LumoLogs on and makes the object persistent.
    EXPECT_EQ(LumoAdsManager::instance, nullptr);
    EXPECT_FALSE(manager->_LumoLogs);
    EXPECT_EQ(LumoAdsManager::Instance(), manager);
    EXPECT_TRUE(manager->_LumoLogs);
    EXPECT_TRUE(g->persistent());
    EXPECT_EQ(LumoAllPluginsDonotDestroy::instance(), holder);
    // With no such manager in the scene the lookup returns null; it does not create one.
    EXPECT_EQ(LumoAnalyticsManager::Instance(), nullptr);
}

TEST_F(ToolkitRegistrationTest, NoManagerMeansNoToolkitLines) {
    LumoLogsManager::instance().DebugLog("AdMediationServerController", "nothing to see");
    EXPECT_TRUE(DevLog::Lines().empty());
}

TEST_F(ToolkitRegistrationTest, SceneFileDeclaresTheToolkitAndItSurvivesSceneLoads) {
    ConfigServerProcess server({CITYDRIVE_SERVER_SAMPLE});
    ASSERT_TRUE(server.Running());
    UseServer(server.BaseUrl());
    TempDir dir;
    // The identifiers written here differ from the served ones, so the later checks can tell which
    // source a value came from.
    const auto first = dir.Write("Start.json", R"({"scene": "Start", "objects": [
        {"name": "LumoAdsAnalyticsDontDestroy", "components": [
            {"component": "LumoAllPluginsDonotDestroy", "_domianNameURL": "DOMAIN_1"},
            {"component": "LumoAdsManager", "_TestMode": true,
             "_lumoAdNetworkIDS": {"_admobAppID": "scene-app"}},
            {"component": "LumoAnalyticsManager", "_AnalyticsEnabled": false, "_DebugMode": false,
             "_adAnalyticsIDS": {"_FlurryID": "SCENEKEY"}}]}]})");
    const auto next =
        dir.Write("Next.json", R"({"scene": "Next", "objects": [{"name": "Other"}]})");
    ASSERT_TRUE(world.LoadSceneNow(first.string())) << LogTexts().back();
    ASSERT_NE(LumoAdsManager::instance, nullptr);
    // Until a frame has run, the managers hold what the scene file gave them.
    EXPECT_EQ(LumoAdsManager::instance->_lumoAdNetworkIDS._admobAppID, "scene-app");
    EXPECT_EQ(LumoAnalyticsManager::instance->_adAnalyticsIDS._FlurryID, "SCENEKEY");
    world.Frame(0.02f);
    // The first frame downloads the server's document, and its identifiers replace those from the
    // scene.
    EXPECT_EQ(LumoAdsManager::instance->_lumoAdNetworkIDS._unityAppID, "1000001");
    EXPECT_EQ(LumoAnalyticsManager::instance->_adAnalyticsIDS._FlurryID, "CDTESTFLURRYKEY00002");
    // The next scene declares no toolkit, so finding the object afterwards shows that it was
    // carried over and not created again.
    ASSERT_TRUE(world.LoadSceneNow(next.string()));
    world.Frame(0.02f);
    EXPECT_NE(world.Find("LumoAdsAnalyticsDontDestroy"), nullptr);
    EXPECT_NE(LumoAdsManager::instance, nullptr);
    EXPECT_NE(LumoAnalyticsManager::instance, nullptr);
    EXPECT_EQ(LumoAllPluginsDonotDestroy::ChosenDomain(), DomainName::DOMAIN_1);
}

TEST_F(ToolkitRegistrationTest, ScriptsReadAndSetTheIdentifierRecords) {
    Toolkit(DomainName::NONE);
    const TypeInfo* type = TypeRegistry::Get().Find("LumoAnalyticsManager");
    ASSERT_NE(type, nullptr);
    const FieldInfo* ids = type->FindField("_adAnalyticsIDS");
    ASSERT_NE(ids, nullptr);
    std::string err;
    // A record is set through reflection as JSON text, the form a script would pass.
    EXPECT_TRUE(ids->set(type->cast(analytics), ScriptValue(R"({"_FlurryID": "K1"})"), err)) << err;
    EXPECT_EQ(analytics->_adAnalyticsIDS._FlurryID, "K1");
    // Members without a value are left out when the record is read back, so only the one that was
    // set appears.
    EXPECT_EQ(ids->get(type->cast(analytics)).ToString(), R"({"_FlurryID":"K1"})");
    // An unknown key makes the set fail, and the error names the key, so a misspelt identifier
    // does not pass silently.
    EXPECT_FALSE(ids->set(type->cast(analytics), ScriptValue(R"({"_FlurryKey": "K1"})"), err));
    EXPECT_NE(err.find("_FlurryKey"), std::string::npos);

    const TypeInfo* adsType = TypeRegistry::Get().Find("LumoAdsManager");
    const FieldInfo* adIds = adsType->FindField("_lumoAdNetworkIDS");
    ASSERT_NE(adIds, nullptr);
    // A JSON null leaves the member absent, which is different from holding an empty string.
    EXPECT_TRUE(adIds->set(adsType->cast(ads),
                           ScriptValue(R"({"_unityAppID": "9", "_admobAppID": null})"), err));
    EXPECT_EQ(ads->_lumoAdNetworkIDS._unityAppID, "9");
    EXPECT_FALSE(ads->_lumoAdNetworkIDS._admobAppID);
}

TEST_F(ToolkitRegistrationTest, DemoButtonsLogEventsNamedAfterTheirObjects) {
    Toolkit(DomainName::NONE);
    analytics->_AnalyticsEnabled = true;
    world.Frame(0.02f);
    // Drops whatever the first frame sent, so the list compared below holds the click alone.
    AnalyticsServices::ClearSentEvents();
    GameObject* panel = world.CreateObject("Demo");
    panel->AddComponent<LumoAnalyticsDemo>();
    GameObject* button = world.CreateObject("level_start_button", panel);
    // The binding finds the method by its name on the target's components and passes the button
    // object. The event takes that object's name, so renaming the button changes what is logged.
    ButtonBinding binding;
    binding.target = panel;
    binding.method = "FlurryEventsBtnClick";
    binding.hasObjectArg = true;
    binding.objectArg = button;
    EXPECT_TRUE(binding.Invoke());
    EXPECT_EQ(AnalyticsServices::SentEvents(), (std::vector<std::string>{"level_start_button"}));
}

}  // namespace
}  // namespace cd::test
