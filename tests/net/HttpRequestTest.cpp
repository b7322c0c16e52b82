// HttpRequest against the real configuration server on loopback, and against
// a raw peer for answers the server never gives.
#include "platform/net/HttpRequest.h"
#include "platform/services/AppServices.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/HttpClient.h"
#include "tests/net/ConfigServerProcess.h"
#include "tests/net/RawHttpPeer.h"
#include "tests/net/TempDir.h"

namespace cd {
namespace {

using Clock = std::chrono::steady_clock;

// Measured on the steady clock, so a change of the system time cannot upset the limits checked
// below.
double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The 5 s default only guards against a hang; tests about timing pass their own value.
HttpRequestDef Def(std::string url, double timeout = 5.0) {
    HttpRequestDef def;
    def.url = std::move(url);
    def.timeoutSeconds = timeout;
    return def;
}

// Polls as a frame loop would, until the request is done or `limit` passes.
bool PollUntilDone(HttpRequest& request, double limit = 10.0) {
    // IsDone() is the only call made on the request here, so it must also move the transfer along.
    // The 2 ms sleep keeps the loop from spinning, and false means the limit passed first.
    const auto start = Clock::now();
    while (!request.IsDone()) {
        if (SecondsSince(start) > limit) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

class HttpRequestServerTest : public ::testing::Test {
  protected:
    // Only the files are shared. Each test starts its own server after this, because the delay and
    // forced status differ from test to test.
    void SetUp() override {
        root_.Write("AdsMediation/org.citydrive.game.json", R"({"AllEnabled": true})");
        // The length is given because the first byte is zero; without it the string would end
        // there and be empty.
        root_.Write("bin/blob.bin", std::string("\x00\x01\xfe\xff", 4));
        // 65536 bytes, the exact size that the body cap test relies on.
        root_.Write("big/large.json", std::string(64 * 1024, 'x'));
    }
    test::TempDir root_;
};

TEST_F(HttpRequestServerTest, BlockingGetDeliversBodyAsTextAndBytes) {
    test::ConfigServerProcess server({root_.Path().string()});
    ASSERT_TRUE(server.Running()) << server.FirstLine();

    HttpRequest text(Def(server.BaseUrl() + "AdsMediation/org.citydrive.game.json?random=42.5"));
    EXPECT_EQ(text.SendAndWait(), HttpState::Done);
    EXPECT_TRUE(text.IsDone());
    EXPECT_FALSE(text.IsHttpError());
    EXPECT_FALSE(text.IsNetworkError());
    EXPECT_EQ(text.ResponseCode(), 200);
    EXPECT_EQ(text.Error(), "");
    EXPECT_EQ(text.Text(), R"({"AllEnabled": true})");

    HttpRequest bytes(Def(server.BaseUrl() + "bin/blob.bin"));
    ASSERT_EQ(bytes.SendAndWait(), HttpState::Done);
    // Copied into a vector of uint8_t so that it can be compared with the literal list, zero byte
    // included.
    const std::vector<std::uint8_t> got(bytes.Bytes().begin(), bytes.Bytes().end());
    EXPECT_EQ(got, (std::vector<std::uint8_t>{0x00, 0x01, 0xfe, 0xff}));
}

TEST_F(HttpRequestServerTest, ErrorStatusesAreHttpErrorsWithTheStatusLine) {
    test::ConfigServerProcess server({root_.Path().string()});
    ASSERT_TRUE(server.Running());
    HttpRequest missing(Def(server.BaseUrl() + "AdsMediation/org.unknown.app.json"));
    // The server did answer, so this is an HttpError and not a NetworkError, and Error() holds the
    // status line without its line ending.
    EXPECT_EQ(missing.SendAndWait(), HttpState::HttpError);
    EXPECT_TRUE(missing.IsHttpError());
    EXPECT_FALSE(missing.IsNetworkError());
    EXPECT_EQ(missing.ResponseCode(), 404);
    EXPECT_EQ(missing.Error(), "HTTP/1.1 404 Not Found");

    // Runs beside the first server without a clash, since each one asks the system for a free
    // port.
    test::ConfigServerProcess forced({root_.Path().string(), 0, 503});
    ASSERT_TRUE(forced.Running());
    HttpRequest request(Def(forced.BaseUrl() + "AdsMediation/org.citydrive.game.json"));
    EXPECT_EQ(request.SendAndWait(), HttpState::HttpError);
    EXPECT_EQ(request.ResponseCode(), 503);
    EXPECT_EQ(request.Error(), "HTTP/1.1 503 Service Unavailable");
}

TEST_F(HttpRequestServerTest, SlowAnswerTimesOutAsNetworkError) {
    test::ConfigServerProcess server({root_.Path().string(), 3000});
    ASSERT_TRUE(server.Running());
    // The client gives up after 0.4 s, long before the 3 s answer. The lower bound below shows
    // that it really waited, the upper one that it did not sit out the delay.
    HttpRequest request(Def(server.BaseUrl() + "AdsMediation/org.citydrive.game.json", 0.4));
    const auto start = Clock::now();
    EXPECT_EQ(request.SendAndWait(), HttpState::NetworkError);
    const double waited = SecondsSince(start);
    EXPECT_GE(waited, 0.35);
    EXPECT_LT(waited, 1.5);
    EXPECT_NE(request.Error().find("timed out"), std::string::npos) << request.Error();
    EXPECT_EQ(request.Text(), "");
}

TEST_F(HttpRequestServerTest, DelayWithinTheTimeOutStillSucceeds) {
    test::ConfigServerProcess server({root_.Path().string(), 300});
    ASSERT_TRUE(server.Running());
    HttpRequest request(Def(server.BaseUrl() + "AdsMediation/org.citydrive.game.json", 3.0));
    const auto start = Clock::now();
    EXPECT_EQ(request.SendAndWait(), HttpState::Done);
    // A little under the 300 ms delay, to leave room for timer rounding. An earlier finish would
    // mean the delay never took place.
    EXPECT_GE(SecondsSince(start), 0.28);
}

TEST_F(HttpRequestServerTest, ABlockingWaitKeepsCallingTheWindowsPumpUntilTheAnswer) {
    // The window's hook runs all through the wait (about 60 times a second),
    // and the request ends exactly as without it, timing included.
    test::ConfigServerProcess server({root_.Path().string(), 500});
    ASSERT_TRUE(server.Running());
    int pumped = 0;
    // The hook holds a reference to the local counter, so it has to be cleared before the test
    // returns.
    AppServices::SetBlockingWaitHook([&] { ++pumped; });
    HttpRequest request(Def(server.BaseUrl() + "AdsMediation/org.citydrive.game.json", 3.0));
    const auto start = Clock::now();
    const HttpState state = request.SendAndWait();
    const double took = SecondsSince(start);
    AppServices::SetBlockingWaitHook(nullptr);
    EXPECT_EQ(state, HttpState::Done);
    EXPECT_EQ(request.ResponseCode(), 200);
    EXPECT_GE(took, 0.48);
    // About 60 calls a second over 0.5 s make some 30, so 15 leaves half as slack for a busy
    // machine.
    EXPECT_GE(pumped, 15);
    // Against a silent server the time-out holds as before.
    test::ConfigServerProcess silent({root_.Path().string(), 3000});
    // Starts again from zero, so the calls counted in the first half cannot satisfy the second
    // check.
    pumped = 0;
    AppServices::SetBlockingWaitHook([&] { ++pumped; });
    HttpRequest slow(Def(silent.BaseUrl() + "AdsMediation/org.citydrive.game.json", 0.5));
    EXPECT_EQ(slow.SendAndWait(), HttpState::NetworkError);
    AppServices::SetBlockingWaitHook(nullptr);
    EXPECT_GE(pumped, 15);
}

TEST(HttpRequestTest, RefusedConnectionFailsAtOnce) {
    // The time-out is 10 s, so finishing within 0.5 s shows that the refusal itself ended the
    // request. The response code stays 0 because no answer ever came.
    HttpRequest request(
        Def("http://127.0.0.1:" + std::to_string(test::ClosedLoopbackPort()) + "/x.json", 10.0));
    const auto start = Clock::now();
    EXPECT_EQ(request.SendAndWait(), HttpState::NetworkError);
    EXPECT_LT(SecondsSince(start), 0.5);
    EXPECT_EQ(request.ResponseCode(), 0);
    EXPECT_NE(request.Error().find("Failed to connect"), std::string::npos) << request.Error();
}

TEST(HttpRequestTest, OnlyHttpAndHttpsAreSpoken) {
    // The file URL names a file that exists on Linux, so the empty text shows that it was not
    // read.
    for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "gopher://127.0.0.1/"}) {
        HttpRequest request(Def(url));
        EXPECT_EQ(request.SendAndWait(), HttpState::NetworkError) << url;
        EXPECT_EQ(request.Text(), "") << url;
    }
}

TEST_F(HttpRequestServerTest, BodyOverTheCapFailsWithAClearError) {
    test::ConfigServerProcess server({root_.Path().string()});
    ASSERT_TRUE(server.Running());
    HttpRequestDef def = Def(server.BaseUrl() + "big/large.json");
    // A body over the cap is a failure, not a shortened success: the text stays empty instead of
    // holding the first 1000 bytes.
    def.maxBodyBytes = 1000;
    HttpRequest capped(def);
    EXPECT_EQ(capped.SendAndWait(), HttpState::NetworkError);
    EXPECT_EQ(capped.Error(), "Response body larger than the limit of 1000 bytes");
    EXPECT_EQ(capped.Text(), "");

    def.maxBodyBytes = 64 * 1024;  // exactly the size: accepted
    HttpRequest fits(def);
    EXPECT_EQ(fits.SendAndWait(), HttpState::Done);
    EXPECT_EQ(fits.Text().size(), 64u * 1024u);
}

TEST(HttpRequestTest, BodyCapHoldsWithoutContentLength) {
    // Close-delimited answer: only the running count can stop it.
    test::RawHttpPeer peer([](const std::string&) {
        return "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + std::string(200000, 'y');
    });
    HttpRequestDef def = Def(peer.BaseUrl() + "stream");
    // The peer sends 200000 bytes, four times the cap, and never announces the length, so the
    // limit has to be applied while the data arrives.
    def.maxBodyBytes = 50000;
    HttpRequest request(def);
    EXPECT_EQ(request.SendAndWait(), HttpState::NetworkError);
    EXPECT_EQ(request.Error(), "Response body larger than the limit of 50000 bytes");
}

TEST(HttpRequestTest, RedirectsAreFollowedUpToTheLimit) {
    // Every answer redirects to the next hop; hop 3 finally answers.
    test::RawHttpPeer peer([](const std::string& head) {
        // In "GET /hop0 HTTP/1.1" the match is at 4 and the digit at 8, so hop is 0 and the answer
        // points to /hop1. Only one digit is read, which is enough for hops 0 to 3.
        const size_t at = head.find("/hop");
        const int hop = at == std::string::npos ? 0 : head[at + 4] - '0';
        // Spelled out as std::string because both returns of the lambda must have the same type.
        if (hop >= 3) return std::string("HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\ndone");
        return "HTTP/1.1 302 Found\r\nLocation: /hop" + std::to_string(hop + 1) +
               "\r\nContent-Length: 0\r\n\r\n";
    });
    // Going from hop0 to hop3 takes three redirects, so the default limit must allow at least
    // three.
    HttpRequestDef def = Def(peer.BaseUrl() + "hop0");
    HttpRequest followed(def);
    EXPECT_EQ(followed.SendAndWait(), HttpState::Done);
    EXPECT_EQ(followed.Text(), "done");

    // With two allowed, hop0 and hop1 are followed and the redirect sent by hop2 is one too many.
    def.maxRedirects = 2;
    HttpRequest limited(def);
    EXPECT_EQ(limited.SendAndWait(), HttpState::NetworkError);
    // The first letter is left out so that both "Redirects" and "redirects" match.
    EXPECT_NE(limited.Error().find("edirects"), std::string::npos) << limited.Error();
}

TEST(HttpRequestTest, RedirectToAnotherSchemeIsRefused) {
    // The first address is plain http, so the scheme has to be checked again for each redirect
    // target and not only for the URL given at the start.
    test::RawHttpPeer peer([](const std::string&) {
        return std::string(
            "HTTP/1.1 302 Found\r\nLocation: file:///etc/passwd\r\nContent-Length: 0\r\n\r\n");
    });
    HttpRequest request(Def(peer.BaseUrl() + "start"));
    EXPECT_EQ(request.SendAndWait(), HttpState::NetworkError);
    EXPECT_EQ(request.Text(), "");
}

TEST_F(HttpRequestServerTest, AsynchronousRequestsCompleteWhenPolled) {
    // The 200 ms delay keeps both requests in flight while the checks right after Send() run.
    test::ConfigServerProcess server({root_.Path().string(), 200});
    ASSERT_TRUE(server.Running());
    HttpRequest ok(Def(server.BaseUrl() + "AdsMediation/org.citydrive.game.json"));
    HttpRequest missing(Def(server.BaseUrl() + "nothing.json"));
    std::vector<std::string> completions;
    ok.Send([&] { completions.push_back("ok"); });
    missing.Send([&] { completions.push_back("missing"); });
    EXPECT_EQ(ok.State(), HttpState::InProgress);
    // The count covers the whole client, so an exact 2 also means that no earlier test left a
    // request behind.
    EXPECT_EQ(HttpClient::ActiveCount(), 2u);
    // The send returned at once; nothing completes until polled.
    EXPECT_TRUE(completions.empty());

    const auto start = Clock::now();
    // One Poll() serves both requests. They may finish in either order, so only the number of
    // completions is checked.
    while (completions.size() < 2 && SecondsSince(start) < 10) {
        HttpClient::Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(completions.size(), 2u);
    EXPECT_EQ(ok.State(), HttpState::Done);
    EXPECT_EQ(ok.Text(), R"({"AllEnabled": true})");
    EXPECT_EQ(missing.State(), HttpState::HttpError);
    EXPECT_EQ(missing.ResponseCode(), 404);
    EXPECT_EQ(HttpClient::ActiveCount(), 0u);
}

TEST_F(HttpRequestServerTest, AsynchronousTimeOutAndRefusalAreNetworkErrors) {
    test::ConfigServerProcess slow({root_.Path().string(), 3000});
    ASSERT_TRUE(slow.Running());
    HttpRequest timedOut(Def(slow.BaseUrl() + "AdsMediation/org.citydrive.game.json", 0.3));
    HttpRequest refused(
        Def("http://127.0.0.1:" + std::to_string(test::ClosedLoopbackPort()) + "/x.json"));
    // Both are started before either is waited for, and both limits below count from the same
    // start: the slow request must not hold up the refused one.
    timedOut.Send();
    refused.Send();
    const auto start = Clock::now();
    ASSERT_TRUE(PollUntilDone(refused));
    EXPECT_LT(SecondsSince(start), 0.5);
    ASSERT_TRUE(PollUntilDone(timedOut));
    EXPECT_LT(SecondsSince(start), 1.5);
    EXPECT_EQ(timedOut.State(), HttpState::NetworkError);
    EXPECT_EQ(refused.State(), HttpState::NetworkError);
}

TEST_F(HttpRequestServerTest, DestroyingARequestInFlightCancelsItsCompletion) {
    test::ConfigServerProcess server({root_.Path().string(), 200});
    ASSERT_TRUE(server.Running());
    bool dropped = false;
    auto request = std::make_unique<HttpRequest>(
        Def(server.BaseUrl() + "AdsMediation/org.citydrive.game.json"));
    request->Send([&] { dropped = true; });
    // Gives the transfer a chance to start, so that the reset below hits a request under way.
    HttpClient::Poll();
    request.reset();
    EXPECT_EQ(HttpClient::ActiveCount(), 0u);
    const auto start = Clock::now();
    // Polls for 0.5 s, well past the 200 ms delay, so a completion that had survived would have
    // been called by now.
    while (SecondsSince(start) < 0.5)
        HttpClient::Poll();
    EXPECT_FALSE(dropped);
}

TEST_F(HttpRequestServerTest, CompletionHandlerMayDestroyOtherFinishedRequests) {
    test::ConfigServerProcess server({root_.Path().string()});
    ASSERT_TRUE(server.Running());
    const std::string url = server.BaseUrl() + "AdsMediation/org.citydrive.game.json";
    std::unique_ptr<HttpRequest> first = std::make_unique<HttpRequest>(Def(url));
    std::unique_ptr<HttpRequest> second = std::make_unique<HttpRequest>(Def(url));
    int calls = 0;
    // Whichever finishes first drops both requests, itself included.
    auto dropBoth = [&] {
        ++calls;
        // This may destroy the request whose handler is running. The closure is still needed to
        // reach second, so the handler must outlive its own request.
        first.reset();
        second.reset();
    };
    first->Send(dropBoth);
    second->Send(dropBoth);
    // After this pause both answers can be ready for the same poll. The second request is then
    // gone before its turn and must not be called, hence one call in all.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const auto start = Clock::now();
    while ((first || second) && SecondsSince(start) < 5)
        HttpClient::Poll();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(HttpClient::ActiveCount(), 0u);
}

TEST_F(HttpRequestServerTest, ARequestCanBeSentAgain) {
    test::ConfigServerProcess server({root_.Path().string()});
    ASSERT_TRUE(server.Running());
    HttpRequest request(Def(server.BaseUrl() + "nothing.json"));
    EXPECT_EQ(request.SendAndWait(), HttpState::HttpError);
    // The file appears while the server is running, so the server has to look at the disk for each
    // request.
    root_.Write("nothing.json", "{}");
    // Sending again must clear the 404 and its error text, or the checks below would see the old
    // outcome.
    EXPECT_EQ(request.SendAndWait(), HttpState::Done);
    EXPECT_EQ(request.Error(), "");
    EXPECT_EQ(request.ResponseCode(), 200);
    EXPECT_EQ(request.Text(), "{}");
}

}  // namespace
}  // namespace cd
