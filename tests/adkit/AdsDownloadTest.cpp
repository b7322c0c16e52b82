// The ad manager's first-frame download against the local configuration
// server: every outcome of the download and which configuration it leaves.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>

#include "tests/adkit/ToolkitFixture.h"
#include "tests/net/ConfigServerProcess.h"
#include "tests/net/RawHttpPeer.h"
#include "tests/net/TempDir.h"

namespace cd::test {
namespace {

// The identifier tells which document ended up in the manager: this one means the fallback copy
// was applied, the next one that the download was.
constexpr const char* kPackaged = "1000000";    // UnityAppID of assets/AdsData.json
constexpr const char* kFromServer = "1000001";  // UnityAppID of the sample server copy

class AdsDownloadTest : public ToolkitFixture {
  protected:
    // Scene values that only a parse can change.
    void SetSceneValues() {
        // ads must already point at a manager, so tests call this after Toolkit() and before
        // FirstFrame(), the frame that downloads. "scene" matches neither document's identifier
        // and survives only if no parse replaced it.
        ads->_TestMode = true;
        ads->_lumoAdNetworkIDS._unityAppID = "scene";
        ads->_lumoAdType._lumoBannerMediation._isEnabled = true;
    }
    std::string ServerRootWith(const std::string& adsDocument) {
        // The path has to match what the manager requests, the AdsMediation folder plus the
        // package file name. Under another name the server would answer 404 and the test would
        // exercise the fallback instead.
        root_.Write("AdsMediation/org.citydrive.game.json", adsDocument);
        return root_.Path().string();
    }
    // Stays empty unless ServerRootWith() is called; the tests of a missing document rely on that.
    TempDir root_;
};

TEST_F(AdsDownloadTest, SampleServerConfiguresTheManagerAndNotifiesOnce) {
    ConfigServerProcess server({CITYDRIVE_SERVER_SAMPLE});
    ASSERT_TRUE(server.Running());
    UseServer(server.BaseUrl());
    Toolkit(DomainName::DOMAIN_1, true, false);
    SetSceneValues();
    FirstFrame();
    EXPECT_EQ(ads->_lumoAdNetworkIDS._unityAppID, kFromServer);
    EXPECT_TRUE(ads->_AllEnabled);
    EXPECT_TRUE(ads->_LumoLogs);
    EXPECT_EQ(adsNotifications, 1);
    EXPECT_EQ(LinesWith("LumoLogsManager: GameObject: AllDataJson: {").size(), 1u);
    EXPECT_TRUE(HasLine("LumoLogsManager: LumoAdsManager: Ads are enabled From Server Side",
                        LogLevel::Info));
    // The jsonString line belongs to the packaged copy, so its absence shows that the fallback was
    // not used.
    EXPECT_TRUE(LinesWith("jsonString:").empty());
    EXPECT_EQ(AdMediationServerController::Instance().baseURL, server.BaseUrl() + "AdsMediation/");
    EXPECT_EQ(AdMediationServerController::Instance().packagesURL, "org.citydrive.game.json");
    // Nothing downloads again later in the run.
    world.Frame(0.02f);
    EXPECT_EQ(adsNotifications, 1);
}

TEST_F(AdsDownloadTest, NoDomainMeansNoRequestAndOneLine) {
    // The domains all point at a peer that would answer with a valid empty object, so a stray
    // request would be counted as a connection.
    RawHttpPeer peer([](const std::string&) {
        return std::string("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\n{}");
    });
    for (DomainName d :
         {DomainName::DOMAIN_1, DomainName::DOMAIN_2, DomainName::DOMAIN_3, DomainName::DOMAIN_4})
        LumoConstants::SetDomainBaseURL(d, peer.BaseUrl());
    Toolkit(DomainName::NONE, true, false);
    SetSceneValues();
    const LumoAdsConfig before = ads->Config();
    FirstFrame();
    // The whole log is compared, which also rules out the jsonString line: with no domain chosen
    // the packaged copy is not applied either.
    EXPECT_EQ(LogTexts(), (std::vector<std::string>{
                              "LumoLogsManager: AdMediationServerController: Dear Developer Select "
                              "Domain Name For Cross Promotion"}));
    EXPECT_EQ(DevLog::Lines()[0].level, LogLevel::Error);
    EXPECT_EQ(peer.Connections(), 0);
    LumoAdsConfig after = ads->Config();
    after._LumoLogs = before._LumoLogs;  // the first frame switches logs on
    EXPECT_EQ(after, before);
    EXPECT_EQ(adsNotifications, 0);
}

TEST_F(AdsDownloadTest, NotFoundFallsBackToThePackagedCopy) {
    ConfigServerProcess server({root_.Path().string()});  // no AdsMediation folder at all
    ASSERT_TRUE(server.Running());
    UseServer(server.BaseUrl());
    Toolkit(DomainName::DOMAIN_1, true, false);
    FirstFrame();
    const auto texts = LogTexts();
    // Fatal, because the first three entries are indexed below. They follow the order of events:
    // status, missing package, then the fallback text.
    ASSERT_GE(texts.size(), 3u);
    EXPECT_EQ(texts[0], "LumoLogsManager: GameObject: HTTP/1.1 404 Not Found");
    EXPECT_EQ(texts[1],
              "LumoLogsManager: AdMediationServerController: Package Name: "
              "org.citydrive.game.json not Found On Server");
    EXPECT_TRUE(texts[2].starts_with("LumoLogsManager: LumoAdsManager: jsonString: {"));
    EXPECT_EQ(DevLog::Lines()[0].level, LogLevel::Error);
    EXPECT_EQ(DevLog::Lines()[1].level, LogLevel::Error);
    EXPECT_EQ(ads->_lumoAdNetworkIDS._unityAppID, kPackaged);
    EXPECT_EQ(adsNotifications, 1);
}

TEST_F(AdsDownloadTest, ErrorStatusFallsBackToThePackagedCopy) {
    // The document exists, so the failure comes from the forced status 500 alone. Had its empty
    // object been applied, the identifier would be empty text instead of the packaged one.
    ConfigServerProcess failing({ServerRootWith("{}"), 0, 500});
    ASSERT_TRUE(failing.Running());
    UseServer(failing.BaseUrl());
    Toolkit(DomainName::DOMAIN_1, true, false);
    FirstFrame();
    EXPECT_TRUE(HasLine("LumoLogsManager: GameObject: HTTP/1.1 500 Internal Server Error",
                        LogLevel::Error));
    EXPECT_EQ(LinesWith("Package Name: org.citydrive.game.json not Found On Server").size(), 1u);
    EXPECT_EQ(ads->_lumoAdNetworkIDS._unityAppID, kPackaged);
}

TEST_F(AdsDownloadTest, RefusedConnectionFallsBackAtOnce) {
    // Nothing listens on this port, so the connection is refused straight away. The limit of 0.5 s
    // separates that from the ten-second time-out.
    UseServer("http://127.0.0.1:" + std::to_string(ClosedLoopbackPort()) + "/");
    Toolkit(DomainName::DOMAIN_1, true, false);
    const double seconds = FirstFrame();
    EXPECT_LT(seconds, 0.5);
    std::printf("refused connection: fell back after %.3f s\n", seconds);
    const auto errors =
        LinesWith("LumoLogsManager: AdMediationServerController: Failed to connect");
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_TRUE(LinesWith("Package Name:").empty());  // a network error, not an error status
    EXPECT_EQ(ads->_lumoAdNetworkIDS._unityAppID, kPackaged);
    EXPECT_EQ(adsNotifications, 1);
}

TEST_F(AdsDownloadTest, SilentServerBlocksForTheTenSecondTimeOutThenFallsBack) {
    // The server holds its answer for 15000 ms, longer than the client's 10 s, so the client gives
    // up first. A time between 9.9 and 11 s shows that the time-out was waited out and the late
    // answer was not.
    ConfigServerProcess slow({ServerRootWith("{}"), 15000});
    ASSERT_TRUE(slow.Running());
    UseServer(slow.BaseUrl());
    Toolkit(DomainName::DOMAIN_1, true, false);
    const double seconds = FirstFrame();
    std::printf("blocked wait on a silent server: %.3f s (time-out %.0f s)\n", seconds,
                LumoAdsManager::kRequestTimeoutSeconds);
    RecordProperty("blocked_wait_seconds", std::to_string(seconds));
    EXPECT_GE(seconds, 9.9);
    EXPECT_LT(seconds, 11.0);
    EXPECT_EQ(LinesWith("timed out").size(), 1u);
    EXPECT_EQ(ads->_lumoAdNetworkIDS._unityAppID, kPackaged);
}

TEST_F(AdsDownloadTest, EmptyObjectTurnsAdsOffAndLogsOn) {
    ConfigServerProcess server({ServerRootWith("{}")});
    ASSERT_TRUE(server.Running());
    UseServer(server.BaseUrl());
    Toolkit(DomainName::DOMAIN_1, true, false);
    ads->_AllEnabled = true;
    FirstFrame();
    // With no LumoLogs key the switch goes off during the parse and comes back on with the empty
    // configuration at its end. The line about ads falls in between and is dropped.
    EXPECT_EQ(LogTexts(),
              (std::vector<std::string>{
                  "LumoLogsManager: GameObject: AllDataJson: {}",
                  "LumoLogsManager: LumoAdsManager: LumoLogs are Disabled From Server Side"}));
    // "Ads are Disabled From Server Side" was written while logs were off.
    EXPECT_FALSE(ads->_AllEnabled);
    EXPECT_TRUE(ads->_LumoLogs);
    EXPECT_EQ(adsNotifications, 0);
}

TEST_F(AdsDownloadTest, BodyThatIsNotJsonLeavesTheSceneValues) {
    // Status 200 makes this a successful download, so the body goes to the parser, which rejects
    // it and leaves the fields alone. The packaged copy is used after a failed download, not after
    // a bad body.
    ConfigServerProcess server({ServerRootWith("{}"), 0, 200});  // answers "forced status 200"
    ASSERT_TRUE(server.Running());
    UseServer(server.BaseUrl());
    Toolkit(DomainName::DOMAIN_1, true, false);
    SetSceneValues();
    FirstFrame();
    EXPECT_EQ(LogTexts(), (std::vector<std::string>{
                              "LumoLogsManager: GameObject: AllDataJson: forced status 200",
                              "LumoLogsManager: GameObject: Error in json response format"}));
    EXPECT_EQ(ads->_lumoAdNetworkIDS._unityAppID, "scene");
    EXPECT_TRUE(ads->_TestMode);
    EXPECT_EQ(adsNotifications, 0);
}

TEST_F(AdsDownloadTest, MissingPackagedCopyLeavesTheSceneValues) {
    ConfigServerProcess server({root_.Path().string()});
    ASSERT_TRUE(server.Running());
    UseServer(server.BaseUrl());
    // Both sources are missing: the server root is empty and so is this assets folder. It has to
    // be set before FirstFrame(), which is when the copy is read.
    TempDir emptyAssets;
    PackagedResources::SetAssetsDir(emptyAssets.Path());
    Toolkit(DomainName::DOMAIN_1, true, false);
    SetSceneValues();
    FirstFrame();
    EXPECT_TRUE(HasLine(
        "LumoLogsManager: LumoAdsManager: ReadJsonAdsDataFromFile() Ads Json Data Not Found",
        LogLevel::Info));
    EXPECT_EQ(ads->_lumoAdNetworkIDS._unityAppID, "scene");
    EXPECT_EQ(adsNotifications, 0);
}

TEST_F(AdsDownloadTest, DocumentRowsThroughTheRealDownload) {
    struct Case {
        const char* document;
        bool allEnabled;
        bool testMode;
        const char* unityAppID;
        int notifications;
    };
    // In the third row "false" turns ads off and gives the empty configuration, so "u" is not
    // applied and test mode ends false. In the fourth the number 0 counts as on, the absent
    // TestMode keeps the scene's true, and the empty but present AdType brings one notification.
    const Case cases[] = {
        // "AdType" missing: ads on, identifiers applied, networks not started.
        {R"({"LumoLogs": true, "AllEnabled": true, "AdIDs": {"UnityAppID": "u"}})", true, true, "u",
         0},
        // "AdIDs" missing: previous identifiers kept, rest applied.
        {R"({"LumoLogs": true, "AllEnabled": "TRUE", "TestMode": false, "AdType": {}})", true,
         false, "scene", 1},
        {R"({"AllEnabled": "false", "AdIDs": {"UnityAppID": "u"}})", false, false, "", 0},
        {R"({"AllEnabled": 0, "AdIDs": {"UnityAppID": "u"}, "AdType": {}})", true, true, "u", 1},
        {R"({"AllEnabled": "yes", "AdType": {}})", true, true, "scene", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.document);
        TempDir root;
        root.Write("AdsMediation/org.citydrive.game.json", c.document);
        ConfigServerProcess server({root.Path().string()});
        ASSERT_TRUE(server.Running());
        UseServer(server.BaseUrl());
        World caseWorld;  // a fresh start for each document
        // The counter would otherwise add up over the rows. ads is then pointed at this row's
        // manager, so that SetSceneValues() and the checks reach it.
        adsNotifications = 0;
        GameObject* g = caseWorld.CreateObject("Toolkit");
        g->AddComponent<LumoAllPluginsDonotDestroy>()->_domianNameURL = DomainName::DOMAIN_1;
        ads = g->AddComponent<LumoAdsManager>();
        SetSceneValues();
        caseWorld.Frame(0.02f);
        EXPECT_EQ(ads->_AllEnabled, c.allEnabled);
        EXPECT_EQ(ads->_TestMode, c.testMode);
        EXPECT_EQ(ads->_lumoAdNetworkIDS._unityAppID.value_or(""), c.unityAppID);
        EXPECT_EQ(adsNotifications, c.notifications);
    }
}

TEST_F(AdsDownloadTest, LogsSwitchedOffByTheDocumentSilenceTheLinesAfterIt) {
    ConfigServerProcess server(
        {ServerRootWith(R"({"LumoLogs": "false", "AllEnabled": true, "AdIDs": {}})")});
    ASSERT_TRUE(server.Running());
    UseServer(server.BaseUrl());
    Toolkit(DomainName::DOMAIN_1, true, false);
    FirstFrame();
    // The line that reports the change is written before the switch takes effect, so it still
    // appears while the ads line after it does not.
    EXPECT_TRUE(HasLine("LumoLogsManager: LumoAdsManager: LumoLogs are Disabled From Server Side",
                        LogLevel::Info));
    EXPECT_TRUE(LinesWith("Ads are enabled From Server Side").empty());
    EXPECT_FALSE(ads->_LumoLogs);
    // Any later toolkit line stays silent too.
    LumoLogsManager::instance().DebugLog(*ads, "after");
    EXPECT_TRUE(LinesWith("after").empty());
}

TEST_F(AdsDownloadTest, RequestCarriesTheRandomQuery) {
    // Declared before the peer because the handler writes to it by reference; locals are destroyed
    // in reverse order, so it outlives the peer.
    std::string head;
    RawHttpPeer peer([&head](const std::string& h) {
        head = h;
        return std::string("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n");
    });
    UseServer(peer.BaseUrl());
    Toolkit(DomainName::DOMAIN_1, true, false);
    FirstFrame();
    std::smatch m;
    // Fatal, because m[1] is converted below. The pattern accepts plain decimals such as 42 or
    // 42.5; an exponent or a decimal comma would fail. The match refers into head, which must stay
    // unchanged until then.
    ASSERT_TRUE(std::regex_search(
        head, m,
        std::regex(
            R"(^GET /AdsMediation/org\.citydrive\.game\.json\?random=([0-9]+(\.[0-9]+)?) HTTP/1\.1)")))
        << head;
    const double value = std::stod(m[1]);
    EXPECT_GE(value, 0.0);
    EXPECT_LE(value, 100.0);
}

}  // namespace
}  // namespace cd::test
