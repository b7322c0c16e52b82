// Seeded random mutations of real configuration documents fed to both
// parsers. Every input must run clean: no crash (the sanitizer build
// watches memory), and the result must obey the parsers' own rules.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "adkit/config/LumoAdsConfigParser.h"
#include "adkit/config/LumoAnalyticsConfigParser.h"
#include "platform/net/PackagedResources.h"

namespace cd {
namespace {

// Binary mode keeps the bytes as they are on every platform. A file that cannot be opened gives an
// empty string, which the seed check for the ads documents turns into a failure.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Byte-level and token-level edits; tokens keep many mutants valid JSON so
// the parsers' inner paths, not just the JSON reader, get exercised.
class Mutator {
  public:
    // The same seed gives the same run of edits, so a failing input can be made again. The
    // standard does not fix how the distribution maps numbers, so another standard library may
    // give other mutants.
    explicit Mutator(std::uint32_t seed) : rng_(seed) {}

    // Works on a copy, so the seeds stay intact, and applies one to three edits, each to the
    // result of the one before.
    std::string Mutate(std::string text) {
        const int edits = 1 + Pick(3);
        for (int i = 0; i < edits; ++i)
            Edit(text);
        return text;
    }

  private:
    // Returns 0 to n - 1. n must be at least 1, since a range from 0 to -1 is undefined for the
    // distribution; this is why Pos handles empty text itself.
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    // Gives the index of an existing byte, or 0 for empty text. The result never exceeds the size,
    // so insert, erase and substr accept it without throwing.
    size_t Pos(const std::string& t) {
        return t.empty() ? 0 : static_cast<size_t>(Pick(static_cast<int>(t.size())));
    }

    void Edit(std::string& t) {
        // Beside whole values and key names the tokens hold lone brackets and quotes, numbers
        // beyond the range of a double, bytes that are not complete UTF-8, and an unpaired
        // surrogate. These reach error paths that tidy documents do not.
        static const std::vector<std::string> kTokens = {"true",
                                                         "false",
                                                         "\"true\"",
                                                         "\"false\"",
                                                         "\"\"",
                                                         "0",
                                                         "1",
                                                         "-1e400",
                                                         "null",
                                                         "[",
                                                         "]",
                                                         "{",
                                                         "}",
                                                         ",",
                                                         ":",
                                                         "\"",
                                                         "\\",
                                                         "\\u0000",
                                                         "\"Admob\"",
                                                         "\"Vungle\"",
                                                         "[\"Unity\"]",
                                                         "{}",
                                                         "[]",
                                                         "\"Network\"",
                                                         "\"placeholder\"",
                                                         "\"AdType\"",
                                                         "\"AdIDs\"",
                                                         "\"AllEnabled\"",
                                                         "\"AnalyticsEnabled\"",
                                                         "\"AnalyticsIDs\"",
                                                         "\"BanerAd\"",
                                                         "\"Exit\"",
                                                         "\xff",
                                                         "\xc3",
                                                         "{\"Network\": \"Admob\"}",
                                                         "[[[[[[[[",
                                                         "1e999999",
                                                         "\"\\ud800\""};
        // Picks 0 to 6: six numbered edits, with 6 falling to the default.
        switch (Pick(7)) {
            case 0:  // flip a byte
                if (!t.empty()) t[Pos(t)] = static_cast<char>(Pick(256));
                break;
            case 1:  // insert a token
                t.insert(Pos(t),
                         kTokens[static_cast<size_t>(Pick(static_cast<int>(kTokens.size())))]);
                break;
            case 2: {  // delete a range
                const size_t at = Pos(t);
                // erase stops at the end of the text, so the count needs no limit. With 10 bytes,
                // a start of 8 and a count of 16, two bytes go.
                t.erase(at, static_cast<size_t>(Pick(16) + 1));
                break;
            }
            case 3: {  // duplicate a range
                const size_t at = Pos(t);
                // The piece is copied out first because the insert moves the text. The second
                // position is drawn anew, so the copy can land anywhere, even inside its own
                // original.
                const std::string piece = t.substr(at, static_cast<size_t>(Pick(64) + 1));
                t.insert(Pos(t), piece);
                break;
            }
            case 4:  // truncate
                // Pos is below the size for non-empty text, so this shortens it by at least one
                // byte and may leave nothing. Later edits must therefore cope with empty text.
                t.resize(Pos(t));
                break;
            case 5: {  // replace a value-looking token with another token
                // The search runs from a random position to the end, so there may be no match, and
                // then the text is left alone. The replacement removes one to eight bytes and may
                // cut into the neighbouring token.
                const size_t at = t.find_first_of("tf0123456789\"[{n", Pos(t));
                if (at != std::string::npos)
                    t.replace(at, static_cast<size_t>(Pick(8) + 1),
                              kTokens[static_cast<size_t>(Pick(static_cast<int>(kTokens.size())))]);
                break;
            }
            default: {  // swap two ranges
                // Too short to be worth swapping; the check also rules out empty text.
                if (t.size() < 8) break;
                const size_t a = Pos(t), b = Pos(t);
                // The length is cut to what remains after the later start, so both pieces are
                // equally long and the size does not change. With 100 bytes, a at 90 and b at 20,
                // n is at most 10. Overlapping ranges are allowed: the second write then covers
                // part of the first.
                const size_t n = std::min<size_t>(static_cast<size_t>(Pick(32) + 1),
                                                  std::min(t.size() - a, t.size() - b));
                std::string pa = t.substr(a, n), pb = t.substr(b, n);
                t.replace(a, n, pb);
                t.replace(b, n, pa);
                break;
            }
        }
    }

    std::mt19937 rng_;
};

// The rules every result must keep, whatever the input.
void CheckAds(const std::string& input, const LumoAdsConfig& before, int& clean, int& complete) {
    // The same text goes through both entry points, because they must agree on a readable document
    // and part ways on an unreadable one.
    const LumoAdsParseResult body = LumoAdsConfigParser::FromServerBody(input, before);
    const LumoAdsParseResult file = LumoAdsConfigParser::FromPackagedCopy(input, before);
    // The first line must repeat the input byte for byte, however broken it is. Testing for empty
    // first keeps front() from being called on an empty list.
    bool ok = !body.lines.empty() && body.lines.front().text == "AllDataJson: " + input;
    ok = ok && !file.lines.empty() && file.lines.front().text == "jsonString: " + input;
    if (body.notify) ok = ok && body.config._AllEnabled;
    // The JSON reader decides which rule applies. On unreadable text the server path must return
    // the earlier configuration, while the packaged path must give the same configuration as
    // Empty.
    if (!JsonReader::ParseObject(input)) {
        ok = ok && body.config == before && !body.notify;  // untouched
        ok = ok && file.config == LumoAdsConfigParser::Empty(before).config;
    } else {
        // For a readable object the source makes no difference to the outcome, so just the lines
        // may differ between the two paths.
        ok = ok && body.config == file.config && body.notify == file.notify;
    }
    if (ok) ++clean;
    if (body.notify) ++complete;
    EXPECT_TRUE(ok) << input;
}

// The same idea as for the ads, with one rule more: a readable document that does not notify must
// leave the configuration exactly as it was.
void CheckAnalytics(const std::string& input, const LumoAnalyticsConfig& before, int& clean,
                    int& complete) {
    const LumoAnalyticsParseResult body =
        LumoAnalyticsConfigParser::FromServerBody(input, before, true);
    const LumoAnalyticsParseResult file =
        LumoAnalyticsConfigParser::FromPackagedCopy(input, before, true);
    bool ok = !body.lines.empty() && body.lines.front().text == "AllJsonData: " + input;
    // Notifying implies that analytics are on. The reverse is not required, as the scene may have
    // had them on already.
    if (body.notify) ok = ok && body.config._AnalyticsEnabled;
    if (!JsonReader::ParseObject(input)) {
        ok = ok && body.config == before && !body.notify;
        ok = ok && file.config == LumoAnalyticsConfigParser::Empty(before).config;
    } else if (!body.notify) {
        ok = ok && body.config == before;  // analytics off: nothing changes
    }
    if (ok) ++clean;
    if (body.notify) ++complete;
    EXPECT_TRUE(ok) << input;
}

TEST(ConfigFuzzTest, MutatedDocumentsRunClean) {
    const std::string sample = CITYDRIVE_SERVER_SAMPLE;
    // Two real documents and one short handwritten one that gives its switches as a text and a
    // number, so that mutants also start from the loose forms the parser accepts.
    const std::vector<std::string> adsSeeds = {
        PackagedResources::LoadText("AdsData").value_or(""),
        ReadFile(sample + "/AdsMediation/org.citydrive.game.json"),
        R"({"LumoLogs": "true", "AllEnabled": 1, "AdType": {"BanerAd": {"Network": "Admob"}}})",
    };
    const std::vector<std::string> analyticsSeeds = {
        PackagedResources::LoadText("AnalyticsData").value_or(""),
        ReadFile(sample + "/LumoAnalytics/org.citydrive.game.json"),
        R"({"AnalyticsEnabled": "TRUE", "AnalyticsIDs": {"FlurryID": 5}})",
    };
    // An empty seed would still run without a crash but would test little, so a document that
    // failed to load stops the test here.
    for (const std::string& seed : adsSeeds)
        ASSERT_FALSE(seed.empty());

    constexpr int kRounds = 20000;
    // One mutator serves both documents, so an extra draw anywhere changes all the inputs after
    // it.
    Mutator mutator(0xC17D12u);
    LumoAdsConfig adsBefore;
    // Values unlike the defaults let the checks tell an untouched configuration from one that was
    // reset.
    adsBefore._LumoLogs = true;
    adsBefore._lumoAdNetworkIDS._admobAppID = "scene";
    LumoAnalyticsConfig analyticsBefore;
    analyticsBefore._DebugMode = true;

    int adsClean = 0, adsComplete = 0, analyticsClean = 0, analyticsComplete = 0;
    for (int i = 0; i < kRounds; ++i) {
        // The seeds take turns by index: with three seeds and 20000 rounds, the first two are
        // mutated 6667 times and the third 6666 times.
        const std::string ads = mutator.Mutate(adsSeeds[static_cast<size_t>(i) % adsSeeds.size()]);
        CheckAds(ads, adsBefore, adsClean, adsComplete);
        const std::string analytics =
            mutator.Mutate(analyticsSeeds[static_cast<size_t>(i) % analyticsSeeds.size()]);
        CheckAnalytics(analytics, analyticsBefore, analyticsClean, analyticsComplete);
    }
    std::printf("ads: %d of %d mutated documents ran clean (%d parsed completely)\n", adsClean,
                kRounds, adsComplete);
    std::printf("analytics: %d of %d mutated documents ran clean (%d parsed completely)\n",
                analyticsClean, kRounds, analyticsComplete);
    // Puts the counts into the test report as well as on the console.
    RecordProperty("ads_clean", adsClean);
    RecordProperty("analytics_clean", analyticsClean);
    // A failing input has already been reported with its text; the failure there is not fatal, so
    // the loop goes on and this gives the total.
    EXPECT_EQ(adsClean, kRounds);
    EXPECT_EQ(analyticsClean, kRounds);
    // The mutator must reach the inner parse paths, not only the JSON reader.
    EXPECT_GT(adsComplete, kRounds / 50);
    // Guards against a run that passes because nearly every mutant is rejected early. With 20000
    // rounds more than 400 must end in a notification, here and for the ads above.
    EXPECT_GT(analyticsComplete, kRounds / 50);
}

}  // namespace
}  // namespace cd
