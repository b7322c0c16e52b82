// The analytics manager through the real engine loop: configuration download,
// launch events, event names, gates and the service back ends.
#include <gtest/gtest.h>

#include <climits>
#include <fstream>

#include "platform/services/AppServices.h"
#include "tests/adkit/ToolkitFixture.h"
#include "tests/net/ConfigServerProcess.h"
#include "tests/net/TempDir.h"

namespace cd::test {
namespace {

using Strings = std::vector<std::string>;

// The three launch events in the order they must be sent, as the tests compare whole vectors. The
// domain is the name of the enum member, so a toolkit without a domain gives "DomainName_NONE".
Strings LaunchEvents(const std::string& domain) {
    return {"GameLaunch_org.citydrive.game", "VersionNo_" + std::string(AppServices::Version()),
            "DomainName_" + domain};
}

class AnalyticsManagerTest : public ToolkitFixture {
  protected:
    // Writes the document under the path the server is asked for and returns the folder to serve.
    // If a test never calls this, root_ stays empty and the request ends in a 404.
    std::string RootWith(const std::string& analyticsDocument) {
        root_.Write("LumoAnalytics/org.citydrive.game.json", analyticsDocument);
        return root_.Path().string();
    }
    TempDir root_;
};

TEST_F(AnalyticsManagerTest, SampleServerConfiguresFlurryAndSendsTheLaunchEvents) {
    ConfigServerProcess server({CITYDRIVE_SERVER_SAMPLE});
    ASSERT_TRUE(server.Running());
    // The address has to be set before the first frame, because the download starts from it. The
    // checks after FirstFrame rely on the download being over by then.
    UseServer(server.BaseUrl());
    Toolkit(DomainName::DOMAIN_1);
    FirstFrame();
    EXPECT_TRUE(analytics->_AnalyticsEnabled);
    ASSERT_EQ(Flurry().sessions.size(), 1u);
    // The sample server's key ends in 2 and the packaged copy's in 1, so the key shows which of
    // the two documents was applied.
    EXPECT_EQ(Flurry().sessions[0].apiKey, "CDTESTFLURRYKEY00002");
    EXPECT_TRUE(Flurry().sessions[0].options.crashReporting);
    EXPECT_TRUE(Flurry().sessions[0].options.logs);  // DebugMode true in the sample
    EXPECT_EQ(Flurry().sessions[0].options.logLevel, FlurryLogLevel::Verbose);
    EXPECT_EQ(Flurry().events, LaunchEvents("DOMAIN_1"));
    EXPECT_EQ(AppEvents().events, LaunchEvents("DOMAIN_1"));
    // Flurry and the app events both receive each launch event, but this list holds it once: it
    // records events, not deliveries.
    EXPECT_EQ(AnalyticsServices::SentEvents(), LaunchEvents("DOMAIN_1"));
    EXPECT_EQ(LinesWith("LumoLogsManager: GameObject: AllJsonData: {").size(), 1u);
    EXPECT_EQ(LinesWith("LumoAnalytics EVENT: GameLaunch_org.citydrive.game").size(), 1u);
}

TEST_F(AnalyticsManagerTest, NotFoundUsesThePackagedCopy) {
    // The served folder is empty, so the request fails with a 404 and the manager turns to the
    // packaged document.
    ConfigServerProcess server({root_.Path().string()});
    ASSERT_TRUE(server.Running());
    UseServer(server.BaseUrl());
    Toolkit(DomainName::DOMAIN_1);
    FirstFrame();
    EXPECT_TRUE(
        HasLine("LumoLogsManager: LumoAnalyticsServerController: Package Name: "
                "org.citydrive.game.json not Found On Server",
                LogLevel::Error));
    // The manager's "jsonString" line shows that the packaged copy was read; a server body would
    // be logged as "AllJsonData" by the scene object.
    EXPECT_EQ(LinesWith("LumoLogsManager: LumoAnalyticsManager: jsonString: {").size(), 1u);
    ASSERT_EQ(Flurry().sessions.size(), 1u);
    EXPECT_EQ(Flurry().sessions[0].apiKey, "CDTESTFLURRYKEY00001");
    EXPECT_EQ(AppEvents().events, LaunchEvents("DOMAIN_1"));
}

// With no domain there is nothing to download and no document is applied, yet the launch events
// still go out, because they depend on the switch and not on a finished configuration.
TEST_F(AnalyticsManagerTest, LaunchEventsWithoutAnyConfigurationWhenTheSceneSwitchIsOn) {
    Toolkit(DomainName::NONE);
    analytics->_AnalyticsEnabled = true;
    FirstFrame();
    EXPECT_TRUE(
        HasLine("LumoLogsManager: LumoAnalyticsServerController: Dear Developer Select Domain Name",
                LogLevel::Error));
    EXPECT_EQ(AppEvents().events, LaunchEvents("NONE"));
    EXPECT_TRUE(Flurry().sessions.empty());
    EXPECT_TRUE(Flurry().events.empty());  // no key in the scene
    // One line for each of the three launch events: the empty key is checked per event, and it
    // holds back Flurry without holding back the app events.
    EXPECT_EQ(LinesWith("LumoLogsManager: LumoAnalyticsManager: Flurry Id empty").size(), 3u);
}

TEST_F(AnalyticsManagerTest, SceneKeyReachesFlurryEvenThoughFlurryWasNeverStarted) {
    Toolkit(DomainName::NONE);
    analytics->_AnalyticsEnabled = true;
    // Sending to Flurry depends on a non-empty key, whereas a session is started by an applied
    // configuration. Without a domain no configuration arrives, so events are recorded although
    // the session list stays empty.
    analytics->_adAnalyticsIDS._FlurryID = "SCENEKEY";
    FirstFrame();
    EXPECT_TRUE(Flurry().sessions.empty());
    EXPECT_EQ(Flurry().events, LaunchEvents("NONE"));
}

TEST_F(AnalyticsManagerTest, AnalyticsOffDropsEveryEvent) {
    Toolkit(DomainName::NONE);
    FirstFrame();
    EXPECT_TRUE(AppEvents().events.empty());
    EXPECT_TRUE(AnalyticsServices::SentEvents().empty());
    // Three refusals, one for each launch event: the events are still attempted and are dropped at
    // the switch, each with its own line.
    EXPECT_EQ(LinesWith("LumoLogsManager: LumoAnalyticsManager: Analytics are disabled From Server")
                  .size(),
              3u);
}

TEST_F(AnalyticsManagerTest, EnabledWithoutIdsUsesTheSceneIds) {
    // A document that turns analytics on without IDs falls back on the scene's key. The loop
    // covers both outcomes: a usable key starts a session, an empty one does not.
    for (const char* sceneKey : {"SCENEKEY", ""}) {
        SCOPED_TRACE(sceneKey);
        TempDir root;
        root.Write("LumoAnalytics/org.citydrive.game.json", R"({"AnalyticsEnabled": true})");
        ConfigServerProcess server({root.Path().string()});
        ASSERT_TRUE(server.Running());
        UseServer(server.BaseUrl());
        // The recordings and the log have to start afresh in each round, because the checks below
        // expect exactly one session and would otherwise see the previous round's lines.
        AnalyticsServices::UseRecording();
        DevLog::Clear();
        // A world of its own for each round, so that the first frame, and with it the download,
        // happens again with a different scene key.
        World caseWorld;
        GameObject* g = caseWorld.CreateObject("Toolkit");
        g->AddComponent<LumoAllPluginsDonotDestroy>()->_domianNameURL = DomainName::DOMAIN_1;
        g->AddComponent<LumoAdsManager>();
        auto* manager = g->AddComponent<LumoAnalyticsManager>();
        // Set before the first frame, since this is the value the manager must fall back on when
        // the document brings no IDs.
        manager->_adAnalyticsIDS._FlurryID = std::string(sceneKey);
        caseWorld.Frame(0.02f);
        // The absent IDs are reported as an error, but the switch from the same document still
        // takes effect, as the launch events at the end of the round show.
        EXPECT_TRUE(
            HasLine("LumoLogsManager: LumoAnalyticsServerController: Error in json response format",
                    LogLevel::Error));
        if (*sceneKey) {
            ASSERT_EQ(Flurry().sessions.size(), 1u);
            EXPECT_EQ(Flurry().sessions[0].apiKey, sceneKey);
        } else {
            EXPECT_TRUE(Flurry().sessions.empty());
            EXPECT_FALSE(LinesWith("Flurry Id empty").empty());
        }
        EXPECT_EQ(AppEvents().events, LaunchEvents("DOMAIN_1"));
    }
}

// The text "false" counts as off, and an off document is ignored as a whole: its DebugMode true is
// not applied either.
TEST_F(AnalyticsManagerTest, FalseAsATextChangesNothing) {
    ConfigServerProcess server({RootWith(R"({"AnalyticsEnabled": "false", "DebugMode": true})")});
    ASSERT_TRUE(server.Running());
    UseServer(server.BaseUrl());
    Toolkit(DomainName::DOMAIN_1);
    analytics->_AnalyticsEnabled = true;
    analytics->_adAnalyticsIDS._FlurryID = "SCENEKEY";
    FirstFrame();
    const Strings lines = LinesWith("LumoAnalytics");
    EXPECT_EQ(
        LinesWith("LumoLogsManager: LumoAnalyticsManager: Analytics are Disabled From Server Side")
            .size(),
        1u);
    EXPECT_TRUE(LinesWith("Error in json response format").empty());
    EXPECT_TRUE(analytics->_AnalyticsEnabled);  // scene value kept
    EXPECT_FALSE(analytics->_DebugMode);
    // A scene key alone starts no session. The launch events still go out below because the
    // scene's own switch was left on.
    EXPECT_TRUE(Flurry().sessions.empty());
    EXPECT_EQ(AppEvents().events, LaunchEvents("DOMAIN_1"));
}

TEST_F(AnalyticsManagerTest, EventNamesFromMembersAndNumbers) {
    Toolkit(DomainName::NONE);
    analytics->_AnalyticsEnabled = true;
    FirstFrame();
    // Removes the launch events, so the comparison below holds just the names made here.
    AnalyticsServices::ClearSentEvents();
    analytics->LogEvent(LumoAnalyticsEvent::LevelComplete, 3);
    analytics->LogEvent(LumoAnalyticsEvent::GameModeSelected, -2);
    analytics->LogEvent(LumoAnalyticsEvent::PlayBtn, 7);
    // A value with no named member must still give a usable name, here "unrecognized", rather than
    // an empty one.
    analytics->LogEvent(static_cast<LumoAnalyticsEvent>(25));
    // The number's size is the edge case: 2147483648 does not fit an int, so a name made by
    // negating INT_MIN as an int would overflow.
    analytics->LogEvent(LumoAnalyticsEvent::LevelPlay, INT_MIN);
    analytics->LogEvent("watch_video_for_cash_bundle");
    // The minus sign is missing from the sent names: -2 gives "gamemode_2_selected". PlayBtn has
    // no place for a number, so its 7 is ignored, and a name given as text passes through
    // unchanged.
    EXPECT_EQ(AnalyticsServices::SentEvents(),
              (Strings{"level_3_complete", "gamemode_2_selected", "play_btn_click", "unrecognized",
                       "level_2147483648_play", "watch_video_for_cash_bundle"}));
    // The name builder itself keeps the sign, so it is dropped on the way from here to the
    // services. Code that compares the two forms has to allow for that.
    EXPECT_EQ(analytics->getStringFromEventType(LumoAnalyticsEvent::GameModeSelected, -2),
              "gamemode_-2_selected");
}

TEST_F(AnalyticsManagerTest, DebugLinesFollowTheAdLogsSwitch) {
    Toolkit(DomainName::NONE);
    analytics->_AnalyticsEnabled = true;
    analytics->_DebugMode = true;
    FirstFrame();
    DevLog::Clear();
    analytics->LogEvent(LumoAnalyticsEvent::LevelComplete, 3);
    EXPECT_EQ(
        LinesWith("LumoLogsManager: LumoAnalyticsManager: LumoAnalytics EVENT: level_3_complete")
            .size(),
        1u);
    // This turns off the log line but not the event. DebugMode is still on, so the line needs both
    // switches, while sending needs neither of them.
    ads->_LumoLogs = false;
    DevLog::Clear();
    analytics->LogEvent(LumoAnalyticsEvent::LevelComplete, 4);
    EXPECT_TRUE(LinesWith("LumoAnalytics EVENT").empty());
    EXPECT_EQ(AnalyticsServices::SentEvents().back(), "level_4_complete");
}

TEST_F(AnalyticsManagerTest, EventsBeforeTheManagerWokeAreRefused) {
    GameObject* g = world.CreateObject("Toolkit");
    g->AddComponent<LumoAdsManager>()->_LumoLogs = true;
    GameObject* sleeping = world.CreateObject("Analytics");
    // Deactivated before the component is added, so the manager never wakes. Adding the component
    // first would wake it and the refusal would not be reached.
    sleeping->SetActive(false);
    auto* manager = sleeping->AddComponent<LumoAnalyticsManager>();
    // With the switch on, the refusal below can only come from the manager not being awake, not
    // from analytics being off.
    manager->_AnalyticsEnabled = true;
    manager->LogEvent(LumoAnalyticsEvent::PlayBtn);
    EXPECT_TRUE(HasLine(
        "LumoLogsManager: LumoAnalyticsManager: LOAD SPLASH SCREEN ANALYTICS NOT WORKING...",
        LogLevel::Error));
    EXPECT_TRUE(AnalyticsServices::SentEvents().empty());
}

TEST_F(AnalyticsManagerTest, QuittingSendsTheQuitEvent) {
    Toolkit(DomainName::NONE);
    analytics->_AnalyticsEnabled = true;
    FirstFrame();
    AnalyticsServices::ClearSentEvents();
    // The quit event goes through the same switch as the others, which is why the scene turns it
    // on above.
    world.Quit();
    EXPECT_EQ(AnalyticsServices::SentEvents(), (Strings{"OnApplicationQuit"}));
}

TEST_F(AnalyticsManagerTest, MissingPackagedCopyIsAnErrorLine) {
    ConfigServerProcess server({root_.Path().string()});
    ASSERT_TRUE(server.Running());
    UseServer(server.BaseUrl());
    TempDir emptyAssets;
    // Both sources fail in this test: the server's folder is empty and so is the assets folder.
    // The swap has to come before the first frame, when the packaged copy is read.
    PackagedResources::SetAssetsDir(emptyAssets.Path());
    Toolkit(DomainName::DOMAIN_1);
    FirstFrame();
    EXPECT_TRUE(
        HasLine("LumoLogsManager: LumoAnalyticsManager: ReadJsonAdsDataFromFile() Analytics Json "
                "Data Not Found",
                LogLevel::Error));
    // Neither document was applied, so the switch stays as the scene had it.
    EXPECT_FALSE(analytics->_AnalyticsEnabled);
}

TEST_F(AnalyticsManagerTest, DesktopBackEndAppendsJsonLines) {
    TempDir data;
    // The back end is chosen before the toolkit runs, so that the session start and the launch
    // events land in the file and not in the recording.
    AnalyticsServices::UseDesktop(data.Path());
    ConfigServerProcess server({CITYDRIVE_SERVER_SAMPLE});
    ASSERT_TRUE(server.Running());
    UseServer(server.BaseUrl());
    Toolkit(DomainName::DOMAIN_1);
    FirstFrame();
    // Quitting adds the last two lines, so it has to come before the file is opened for reading.
    world.Quit();
    std::ifstream in(data.Path() / "analytics.jsonl");
    Strings lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    const std::string version(AppServices::Version());
    // The order is part of the check: the session start first, then each event for Flurry followed
    // by the same event for the app. The version is spliced between two raw strings because it is
    // not fixed in the test.
    EXPECT_EQ(
        lines,
        (Strings{
            R"({"service":"flurry","session":"start","crashReporting":true,"logs":true,"logLevel":"verbose"})",
            R"({"service":"flurry","event":"GameLaunch_org.citydrive.game"})",
            R"({"service":"app","event":"GameLaunch_org.citydrive.game"})",
            R"({"service":"flurry","event":"VersionNo_)" + version + R"("})",
            R"({"service":"app","event":"VersionNo_)" + version + R"("})",
            R"({"service":"flurry","event":"DomainName_DOMAIN_1"})",
            R"({"service":"app","event":"DomainName_DOMAIN_1"})",
            R"({"service":"flurry","event":"OnApplicationQuit"})",
            R"({"service":"app","event":"OnApplicationQuit"})",
        }));
    // The session line must say that Flurry started without writing its key to disk. Searching for
    // the common start of the test keys catches the key from either document.
    for (const std::string& line : lines)
        EXPECT_EQ(line.find("CDTESTFLURRYKEY"), std::string::npos);
}

}  // namespace
}  // namespace cd::test
