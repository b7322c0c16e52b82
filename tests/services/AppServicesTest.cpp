// App services: identity, URL recording and hand-off to the desktop opener, quit.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "platform/services/AppServices.h"
#include "platform/services/DevLog.h"
#include "tests/services/ArgumentRecorder.h"

namespace cd {
namespace {

// Checks how a URL travels through AppServices: it is recorded as given, then logged, and handed
// to an opener program only if desktop opening is on and its form is accepted. AppServices keeps
// its state in statics, so the fixture clears it around each test. The opener is replaced by the
// recorder's script, which writes its arguments to a file that the tests read back. A test must
// call Expect before OpenURL, since the script learns its output file from the environment it is
// started with.
class AppServicesTest : public testing::Test {
  protected:
    // Desktop opening is not set here; TearDown switches it off after each test, and the tests
    // that need it switch it on themselves.
    void SetUp() override {
        DevLog::Clear();
        AppServices::ClearOpenedURLs();
        AppServices::ClearQuitRequest();
        AppServices::SetUrlOpener(recorder_.Script().string());
    }
    // Runs before recorder_ is destroyed, so the opener stops naming the script before its folder
    // is deleted.
    void TearDown() override {
        AppServices::SetDesktopOpening(false);
        AppServices::SetUrlOpener("xdg-open");
        AppServices::ClearOpenedURLs();
        AppServices::ClearQuitRequest();
    }
    // GoogleTest builds a new fixture for each test, so each gets its own folder and the output
    // name "args" can be reused.
    ArgumentRecorder recorder_;
};

TEST_F(AppServicesTest, IdentityIsThePackageAndTheProjectVersionAndNoEditor) {
    EXPECT_EQ(AppServices::PackageIdentifier(), "org.citydrive.game");
    EXPECT_EQ(AppServices::Version(), CITYDRIVE_PROJECT_VERSION);
    // regex_match must cover the whole string: 1.2.3 passes, while 1.2 and 1.2.3-beta do not.
    EXPECT_TRUE(
        std::regex_match(std::string(AppServices::Version()), std::regex(R"(\d+\.\d+\.\d+)")));
    // No build defines the editor switch by default.
    EXPECT_FALSE(AppServices::IsEditor());
}

TEST_F(AppServicesTest, EveryUrlIsRecordedInOrderAndNothingOpensWhileDesktopOpeningIsOff) {
    EXPECT_FALSE(AppServices::DesktopOpening());
    const auto out = recorder_.Expect("args");
    // The empty string and the repeated address show that recording neither filters nor removes
    // duplicates.
    const std::vector<std::string> urls = {"market://details?id=org.citydrive.game",
                                           "https://example.org/more-games",
                                           "http://example.org/",
                                           "",
                                           "mailto:someone@example.org",
                                           "https://example.org/more-games"};
    for (const std::string& url : urls)
        AppServices::OpenURL(url);
    EXPECT_EQ(AppServices::OpenedURLs(), urls);
    EXPECT_TRUE(DevLog::Contains("market://details?id=org.citydrive.game"));

    AppServices::ClearOpenedURLs();
    EXPECT_TRUE(AppServices::OpenedURLs().empty());
    AppServices::OpenURL("https://example.org/after");
    EXPECT_EQ(AppServices::OpenedURLs(), std::vector<std::string>{"https://example.org/after"});
    // No file within 300 ms counts as "nothing was started"; a passing run spends that whole wait.
    EXPECT_FALSE(ArgumentRecorder::Read(out, std::chrono::milliseconds(300)));
}

TEST_F(AppServicesTest, WebUrlGoesToTheOpenerAsOneArgumentWithoutAShell) {
    AppServices::SetDesktopOpening(true);
    // The addresses below try to create this file through a quote break, $(...), backticks, a pipe
    // and &&. It appears only if a shell interprets one of them.
    const std::string marker = (recorder_.Folder() / "shell-ran").string();
    const std::vector<std::string> urls = {
        "https://example.org/page?a=1&b=2#top",
        "HTTP://EXAMPLE.ORG/UPPER",
        "https://example.org/x';touch " + marker + ";'",
        "https://example.org/$(touch " + marker + ")",
        "https://example.org/`touch " + marker + "` | touch " + marker + " && true",
        "https://example.org/a b\"c",
    };
    for (size_t i = 0; i < urls.size(); ++i) {
        SCOPED_TRACE(urls[i]);
        // One output file per address: Read returns as soon as its file exists, so a shared name
        // would hand back the previous address's arguments.
        const auto out = recorder_.Expect("args" + std::to_string(i));
        AppServices::OpenURL(urls[i]);
        auto recorded = ArgumentRecorder::Read(out);
        ASSERT_TRUE(recorded);
        // A single element means the spaces and quotes did not split the address. The upper-case
        // entry also shows that the scheme is matched regardless of case and the text passed on
        // unchanged.
        EXPECT_EQ(*recorded, std::vector<std::string>{urls[i]});
    }
    // Checked after the loop, when each script has already delivered its arguments.
    EXPECT_FALSE(std::filesystem::exists(marker));
    EXPECT_EQ(AppServices::OpenedURLs(), urls);
    EXPECT_TRUE(DevLog::Contains("handed to " + recorder_.Script().string()));
}

TEST_F(AppServicesTest, OtherSchemesAreOnlyLoggedEvenWithDesktopOpeningOn) {
    AppServices::SetDesktopOpening(true);
    // One file serves the whole list, because a start for any entry would create it.
    const auto out = recorder_.Expect("args");
    // Store links with a malformed package are refused like any other scheme.
    const std::vector<std::string> refused = {"file:///etc/passwd",       "-https://example.org/",
                                              "javascript:alert(1)",      "httpx://example.org",
                                              "market://details?id=../x", "market://details?id=a b",
                                              "market://details?id=",     "market://search?q=x"};
    for (const std::string& url : refused) {
        // Requiring exactly one new line per address ensures that back() below belongs to this
        // address and not to an earlier one.
        const size_t before = DevLog::Lines().size();
        AppServices::OpenURL(url);
        ASSERT_EQ(DevLog::Lines().size(), before + 1) << url;
        EXPECT_NE(DevLog::Lines().back().text.find("(not opened"), std::string::npos) << url;
    }
    EXPECT_EQ(AppServices::OpenedURLs(), refused);
    EXPECT_FALSE(ArgumentRecorder::Read(out, std::chrono::milliseconds(300)));
}

TEST_F(AppServicesTest, StoreLinkOpensAsTheStoreDetailsPageAndIsRecordedAsGiven) {
    AppServices::SetDesktopOpening(true);
    const auto out = recorder_.Expect("args");
    AppServices::OpenURL("market://details?id=org.citydrive.game");
    const auto recorded = ArgumentRecorder::Read(out);
    ASSERT_TRUE(recorded);
    // The opener gets the web form with the same id, while the record below keeps the market: form
    // the caller passed.
    EXPECT_EQ(*recorded, std::vector<std::string>{
                             "https://play.google.com/store/apps/details?id=org.citydrive.game"});
    EXPECT_EQ(AppServices::OpenedURLs(),
              std::vector<std::string>{"market://details?id=org.citydrive.game"});
}

TEST_F(AppServicesTest, PackageNamesJoinedIntoAddressesMustBeWellFormed) {
    for (const char* good : {"org.citydrive.game", "a", "A1_b.c2", "com.x_y.Z9"})
        EXPECT_TRUE(AppServices::IsWellFormedPackageName(good)) << good;
    // 255 characters is the longest accepted name; 256 is among the refused ones below.
    const std::string longest(255, 'a');
    EXPECT_TRUE(AppServices::IsWellFormedPackageName(longest));
    // Besides length, these cover characters outside letters, digits, underscore and dot, empty
    // parts between dots ("a..b", ".a", "a."), and parts that don't begin with a letter ("1a.b",
    // "a._b"). The last entry is non-ASCII text in UTF-8.
    for (const std::string& bad :
         {std::string("../x"), std::string("a/b"), std::string("x?y"), std::string(""),
          std::string(10000, 'a'), std::string(256, 'a'), std::string("a..b"), std::string(".a"),
          std::string("a."), std::string("1a.b"), std::string("a._b"), std::string("a b"),
          std::string("a%2e"), std::string("\xc3\xa9t\xc3\xa9")})
        EXPECT_FALSE(AppServices::IsWellFormedPackageName(bad)) << AppServices::Abbreviate(bad);
}

TEST_F(AppServicesTest, MissingOpenerIsAWarningAndTheUrlIsStillRecorded) {
    AppServices::SetDesktopOpening(true);
    AppServices::SetUrlOpener("citydrive-no-such-opener");
    AppServices::OpenURL("https://example.org/");
    EXPECT_EQ(AppServices::OpenedURLs(), std::vector<std::string>{"https://example.org/"});
    // Fatal, because calling back() on an empty log would be undefined.
    ASSERT_FALSE(DevLog::Lines().empty());
    EXPECT_EQ(DevLog::Lines().back().level, LogLevel::Warning);
    EXPECT_TRUE(DevLog::Contains("citydrive-no-such-opener was not found"));
}

TEST_F(AppServicesTest, QuitRaisesTheFlagUntilCleared) {
    EXPECT_FALSE(AppServices::QuitRequested());
    // Called twice to show that the request is a flag and not a count: one clear is enough to
    // lower it.
    AppServices::Quit();
    AppServices::Quit();
    EXPECT_TRUE(AppServices::QuitRequested());
    AppServices::ClearQuitRequest();
    EXPECT_FALSE(AppServices::QuitRequested());
}

}  // namespace
}  // namespace cd
