// The configuration server binary: its start-up line, its layout, and what
// it refuses to serve.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "platform/net/HttpRequest.h"
#include "tests/net/ConfigServerProcess.h"
#include "tests/net/RawHttpPeer.h"
#include "tests/net/TempDir.h"

namespace cd {
namespace {

struct Fetched {
    HttpState state;
    long code;
    std::string body;
};

Fetched Fetch(const std::string& url) {
    HttpRequestDef def;
    def.url = url;
    def.timeoutSeconds = 5;
    HttpRequest request(def);
    request.SendAndWait();
    return {request.State(), request.ResponseCode(), request.Text()};
}

class ConfigServerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root_.Write("AdsMediation/org.citydrive.game.json", R"({"AllEnabled": false})");
        root_.Write("LumoAnalytics/org.citydrive.game.json", R"({"AnalyticsEnabled": true})");
        root_.Write("CrossPromotion/MoreApps.json", R"({"Group1": ["a.b.c"]})");
        root_.Write("CrossPromotion/GroupsController.json",
                    R"({"org.citydrive.game": "Group3", "org.other": "Group1"})");
        root_.Write("CrossPromotion/EnableController.json", R"({"org.citydrive.game": "1"})");
        root_.Write("CrossPromotion/Icons/a.b.c.png", "PNGDATA");
        outside_.Write("secret.txt", "do not serve");
        std::filesystem::create_symlink(outside_.Path() / "secret.txt",
                                        root_.Path() / "AdsMediation" / "escape.json");
        server_ = std::make_unique<test::ConfigServerProcess>(
            test::ConfigServerOptions{root_.Path().string()});
        ASSERT_TRUE(server_->Running()) << server_->FirstLine();
    }
    std::string Url(const std::string& rest) const { return server_->BaseUrl() + rest; }

    test::TempDir root_;
    test::TempDir outside_;
    std::unique_ptr<test::ConfigServerProcess> server_;
};

TEST_F(ConfigServerTest, FirstLineNamesTheLoopbackPort) {
    EXPECT_TRUE(std::regex_match(server_->FirstLine(),
                                 std::regex(R"(listening on http://127\.0\.0\.1:[0-9]+/)")))
        << server_->FirstLine();
    EXPECT_GT(server_->Port(), 0);
}

TEST_F(ConfigServerTest, ServesTheDocumentsPerPackageIgnoringTheRandomQuery) {
    struct Case {
        const char* path;
        const char* body;
    };
    const Case cases[] = {
        {"AdsMediation/org.citydrive.game.json?random=17.23", R"({"AllEnabled": false})"},
        {"AdsMediation/org.citydrive.game.json", R"({"AllEnabled": false})"},
        {"LumoAnalytics/org.citydrive.game.json?random=99.9", R"({"AnalyticsEnabled": true})"},
        {"CrossPromotion/MoreApps.json?random=3", R"({"Group1": ["a.b.c"]})"},
        {"CrossPromotion/Icons/a.b.c.png?random=1", "PNGDATA"},
        {"CrossPromotion/GroupsController.php?unique_identifier=org.citydrive.game", "Group3"},
        {"CrossPromotion/GroupsController.php?unique_identifier=org.other&random=5", "Group1"},
        {"CrossPromotion/EnableController.php?unique_identifier=org.citydrive.game", "1"},
    };
    for (const Case& c : cases) {
        const Fetched f = Fetch(Url(c.path));
        EXPECT_EQ(f.code, 200) << c.path;
        EXPECT_EQ(f.body, c.body) << c.path;
    }
}

TEST_F(ConfigServerTest, AnswersNotFoundForWhatItDoesNotHave) {
    for (const char* path : {"AdsMediation/org.unknown.json", "LumoAnalytics/org.unknown.json",
                             "AdsMediation", "", "CrossPromotion/GroupsController.php",
                             "CrossPromotion/GroupsController.php?unique_identifier=org.unknown",
                             "CrossPromotion/EnableController.php?unique_identifier=org.other",
                             "CrossPromotion/Banner/a.b.c.jpg", "AdsMediation/escape.json"}) {
        const Fetched f = Fetch(Url(path));
        EXPECT_EQ(f.state, HttpState::HttpError) << path;
        EXPECT_EQ(f.code, 404) << path;
        EXPECT_EQ(f.body.find("do not serve"), std::string::npos) << path;
    }
}

TEST_F(ConfigServerTest, RefusesPathsThatClimbOutOfTheRoot) {
    // Sent raw: a client would tidy the dots away before sending.
    const std::string rel =
        std::filesystem::relative(outside_.Path() / "secret.txt", root_.Path() / "AdsMediation")
            .string();
    for (const std::string& path :
         {"/AdsMediation/" + rel,
          std::string("/AdsMediation/%2e%2e/AdsMediation/org.citydrive.game.json"),
          std::string("/./AdsMediation/org.citydrive.game.json"),
          std::string("/AdsMediation/..%2f..%2f..%2fetc%2fpasswd")}) {
        const std::string answer = test::RawExchange(
            server_->Port(), "GET " + path + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
        EXPECT_TRUE(answer.starts_with("HTTP/1.1 400") || answer.starts_with("HTTP/1.1 404"))
            << path << "\n"
            << answer.substr(0, 40);
        EXPECT_EQ(answer.find("do not serve"), std::string::npos) << path;
        EXPECT_EQ(answer.find("root:"), std::string::npos) << path;
    }
}

TEST(ConfigServerOptionsTest, ForcedStatusAnswersEveryRequest) {
    test::TempDir root;
    root.Write("AdsMediation/org.citydrive.game.json", "{}");
    for (int status : {200, 404, 500}) {
        test::ConfigServerProcess server({root.Path().string(), 0, status});
        ASSERT_TRUE(server.Running());
        for (const char* path : {"AdsMediation/org.citydrive.game.json", "nothing/here"}) {
            const Fetched f = Fetch(server.BaseUrl() + path);
            EXPECT_EQ(f.code, status) << path;
            EXPECT_EQ(f.body, "forced status " + std::to_string(status)) << path;
        }
    }
}

TEST(ConfigServerOptionsTest, StopsPromptlyEvenWhileDelayingAnAnswer) {
    test::TempDir root;
    root.Write("a.json", "{}");
    test::ConfigServerProcess server({root.Path().string(), 20000});
    ASSERT_TRUE(server.Running());
    HttpRequest pending(HttpRequestDef{server.BaseUrl() + "a.json", 30.0});
    pending.Send();
    for (int i = 0; i < 20; ++i)
        pending.IsDone();  // the request reaches the server
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(server.Stop(), 0);
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 2.0);
}

TEST(ConfigServerOptionsTest, ServesTheSampleFolder) {
    test::ConfigServerProcess server({CITYDRIVE_SERVER_SAMPLE});
    ASSERT_TRUE(server.Running());
    for (const char* path :
         {"AdsMediation/org.citydrive.game.json", "LumoAnalytics/org.citydrive.game.json",
          "CrossPromotion/MoreApps.json",
          "CrossPromotion/GroupsController.php?unique_identifier=org.citydrive.game",
          "CrossPromotion/EnableController.php?unique_identifier=org.citydrive.game",
          "CrossPromotion/Icons/org.citydrive.parking.png",
          "CrossPromotion/Interstitials/org.citydrive.bikes.jpg",
          "CrossPromotion/Banner/org.citydrive.heli.jpg"}) {
        EXPECT_EQ(Fetch(server.BaseUrl() + path).code, 200) << path;
    }
}

}  // namespace
}  // namespace cd
