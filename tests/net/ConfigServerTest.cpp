// The configuration server binary: its start-up line, its layout, and what
// it refuses to serve.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/HttpRequest.h"
#include "tests/net/ConfigServerProcess.h"
#include "tests/net/RawHttpPeer.h"
#include "tests/net/TempDir.h"

namespace cd {
namespace {

// Fetch fills this by position, so the fields must keep this order.
struct Fetched {
    HttpState state;
    long code;
    std::string body;
};

// Blocks for at most about 5 s and returns the outcome by value, because the request itself ends
// with this function.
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
    // Each test gets its own folders and its own server. The folders are declared before server_,
    // so the server is stopped before they are destroyed.
    void SetUp() override {
        root_.Write("AdsMediation/org.citydrive.game.json", R"({"AllEnabled": false})");
        root_.Write("LumoAnalytics/org.citydrive.game.json", R"({"AnalyticsEnabled": true})");
        root_.Write("CrossPromotion/MoreApps.json", R"({"Group1": ["a.b.c"]})");
        // These two files hold the answers for the .php paths: the unique_identifier of the query
        // is the key, so GroupsController.php?unique_identifier=org.other gives "Group1".
        root_.Write("CrossPromotion/GroupsController.json",
                    R"({"org.citydrive.game": "Group3", "org.other": "Group1"})");
        root_.Write("CrossPromotion/EnableController.json", R"({"org.citydrive.game": "1"})");
        root_.Write("CrossPromotion/Icons/a.b.c.png", "PNGDATA");
        outside_.Write("secret.txt", "do not serve");
        // The link lies inside the root but its target does not, so a check of the path's text
        // alone would let it through.
        std::filesystem::create_symlink(outside_.Path() / "secret.txt",
                                        root_.Path() / "AdsMediation" / "escape.json");
        server_ = std::make_unique<test::ConfigServerProcess>(
            test::ConfigServerOptions{root_.Path().string()});
        // A fatal failure in SetUp keeps the test body from running, so the tests can rely on a
        // live server.
        ASSERT_TRUE(server_->Running()) << server_->FirstLine();
    }
    // BaseUrl() already ends in a slash, so rest must not begin with one.
    std::string Url(const std::string& rest) const { return server_->BaseUrl() + rest; }

    test::TempDir root_;
    test::TempDir outside_;
    std::unique_ptr<test::ConfigServerProcess> server_;
};

TEST_F(ConfigServerTest, FirstLineNamesTheLoopbackPort) {
    // regex_match has to match the whole line, so text after the last slash fails the test too.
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
    // For plain files the query changes nothing, and the body must equal the file byte for byte.
    // For the .php paths unique_identifier picks the answer, and an added random is ignored.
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
    // Covers unknown packages, a folder, the bare root, a missing or unknown identifier, a folder
    // that does not exist and the link out of the root. org.other is listed for GroupsController
    // but not for EnableController, so only the latter answers 404 for it.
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
    // The second and third paths would end at a file that does exist inside the root. They must
    // fail all the same, so dot segments are refused for their form, plain or percent-encoded, and
    // not just for where they lead.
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
        // On Linux /etc/passwd normally has a line starting with "root:", so this would show that
        // its contents had leaked.
        EXPECT_EQ(answer.find("root:"), std::string::npos) << path;
    }
}

TEST(ConfigServerOptionsTest, ForcedStatusAnswersEveryRequest) {
    test::TempDir root;
    root.Write("AdsMediation/org.citydrive.game.json", "{}");
    // 200 is in the list to show that the forced answer also replaces the body of a file that
    // exists, and that a path with no file gets 200 as well.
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
    // The answer is held back for 20 s, ten times the 2 s allowed for stopping below.
    test::ConfigServerProcess server({root.Path().string(), 20000});
    ASSERT_TRUE(server.Running());
    // The client's 30 s outlast the server's delay, so the request is still pending when the
    // server is stopped.
    HttpRequest pending(HttpRequestDef{server.BaseUrl() + "a.json", 30.0});
    pending.Send();
    for (int i = 0; i < 20; ++i)
        pending.IsDone();  // the request reaches the server
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const auto start = std::chrono::steady_clock::now();
    // Stop() gives 0 only for a normal exit with status 0; a server killed by the signal would
    // give -1.
    EXPECT_EQ(server.Stop(), 0);
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 2.0);
}

TEST(ConfigServerOptionsTest, ServesTheSampleFolder) {
    // Only the root is set, so there is no delay and no forced status, and each 200 means that the
    // sample folder really has an answer for that path.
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

// A raw connection to the server's port that sends what it is told, when it
// is told.
class SlowClient {
  public:
    // A failed connect is only recorded in connected_, so a test that depends on the connection
    // has to check it.
    explicit SlowClient(int port) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<uint16_t>(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    }
    ~SlowClient() { ::close(fd_); }
    bool Send(const std::string& bytes) {
        // MSG_NOSIGNAL makes a send to a closed connection return -1 instead of raising SIGPIPE,
        // which would end the whole test process. A partial send counts as failure.
        return ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) ==
               static_cast<ssize_t>(bytes.size());
    }
    // True once the server has closed the connection (within `seconds`).
    bool ClosedWithin(double seconds) {
        // Splits the seconds into whole seconds and microseconds: 2.5 becomes 2 and 500000.
        timeval tv{static_cast<time_t>(seconds),
                   static_cast<suseconds_t>(
                       (seconds - static_cast<double>(static_cast<time_t>(seconds))) * 1e6)};
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        char buf[256];
        for (;;) {
            const ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
            if (n == 0) return true;  // closed (after any answer)
            if (n < 0) return false;  // still open when the time ran out
        }
    }
    // Bytes received until the server closes the connection.
    size_t ReadAll() {
        // One 64 KiB buffer is reused and only the count is kept, so a very large answer takes
        // little memory on this side.
        std::vector<char> buf(1 << 16);
        size_t total = 0;
        for (ssize_t n; (n = ::recv(fd_, buf.data(), buf.size(), 0)) > 0;)
            total += static_cast<size_t>(n);
        return total;
    }
    bool connected() const { return connected_; }

  private:
    int fd_ = -1;
    bool connected_ = false;
};

TEST(ConfigServerLimitsTest, AClientThatStopsSendingIsDroppedAfterTheReadTimeOut) {
    test::TempDir root;
    root.Write("a.json", "{}");
    test::ConfigServerProcess server({root.Path().string(), 0, 0, {"--read-timeout-ms", "300"}});
    ASSERT_TRUE(server.Running());
    SlowClient slow(server.Port());
    ASSERT_TRUE(slow.connected());
    // The request line breaks off in the middle, so the server can only wait for more until its
    // 300 ms run out.
    ASSERT_TRUE(slow.Send("GET /a.json HTT"));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(slow.ClosedWithin(3.0));
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 2.0);
}

TEST(ConfigServerLimitsTest, TricklingClientsAtTheConnectionLimitDoNotStarveARequest) {
    // 16 connections each sending one byte every 2 s, against a limit of 4
    // connections served at once: a proper request is still answered.
    test::TempDir root;
    root.Write("a.json", R"({"ok": 1})");
    // If the request had to wait behind all 16 slow clients, served four at a time for 500 ms
    // each, that would take 4 x 0.5 = 2 s, still within the 4 s allowed below.
    test::ConfigServerProcess server(
        {root.Path().string(), 0, 0, {"--max-connections", "4", "--read-timeout-ms", "500"}});
    ASSERT_TRUE(server.Running());
    std::vector<std::unique_ptr<SlowClient>> slow;
    for (int i = 0; i < 16; ++i) {
        slow.push_back(std::make_unique<SlowClient>(server.Port()));
        // The result is not checked, here or in the thread, because the server may drop these
        // clients at any moment.
        slow.back()->Send("G");
    }
    // Written by this thread while the other one reads it, hence atomic.
    std::atomic<bool> done{false};
    std::thread trickle([&] {
        // A round is 20 naps of 100 ms, or 2 s. Checking done between naps lets join() return soon
        // after the answer has come.
        for (int round = 0; round < 3 && !done; ++round) {
            for (int i = 0; i < 20 && !done; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            for (auto& c : slow)
                c->Send("E");
        }
    });
    const auto start = std::chrono::steady_clock::now();
    const Fetched f = Fetch(server.BaseUrl() + "a.json");
    const double took =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Must be set before join(), or the test would sit through the remaining rounds.
    done = true;
    trickle.join();
    EXPECT_EQ(f.code, 200);
    EXPECT_EQ(f.body, R"({"ok": 1})");
    EXPECT_LT(took, 4.0);
}

// Peak resident memory of a process, in KiB.
long PeakKiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    // A line such as "VmHWM:    5120 kB" loses its six-character label; stol skips the blanks and
    // stops before the unit, giving 5120. Without such a line the result is -1, which the caller's
    // ASSERT_GT catches.
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

TEST(ConfigServerLimitsTest, LargeFilesAreStreamedNotReadIntoMemory) {
    // A 256 MB file (sparse, so it costs no disk) fetched three times at once
    // leaves the server's peak memory far below the file's size.
    test::TempDir root;
    const auto big = root.Path() / "big.bin";
    // The temporary stream creates the empty file and the comma passes the path on; resize_file
    // then extends it to 256 x 1048576 = 268435456 bytes.
    std::filesystem::resize_file((std::ofstream(big), big), 256u << 20);
    test::ConfigServerProcess server({root.Path().string()});
    ASSERT_TRUE(server.Running());
    std::vector<std::thread> fetches;
    // Sized before the threads start: each one writes only its own element, so no lock is needed
    // and nothing is reallocated.
    std::vector<size_t> sizes(3);
    for (int i = 0; i < 3; ++i)
        fetches.emplace_back([&, i] {
            SlowClient client(server.Port());
            // "Connection: close" matters because ReadAll() returns only when the server closes
            // the connection.
            client.Send("GET /big.bin HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
            sizes[static_cast<size_t>(i)] = client.ReadAll();
        });
    for (auto& t : fetches)
        t.join();
    for (size_t n : sizes)
        EXPECT_GT(n, 256u << 20);  // the whole file after the head of the answer
    // Read while the server still runs, since its /proc entry goes with the process. The kernel
    // keeps the highest value, so it still shows after the transfers have ended.
    const long peak = PeakKiB(server.Pid());
    ASSERT_GT(peak, 0);
    // 64 MiB is a quarter of one file; holding all three in memory would take 768 MiB.
    EXPECT_LT(peak, 64 * 1024) << "peak " << peak << " KiB";
}

}  // namespace
}  // namespace cd
