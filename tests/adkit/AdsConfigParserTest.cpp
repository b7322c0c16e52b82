// The ad configuration document applied to the ad manager's fields: the
// failure rows, the value rules and the log lines with their switch state.
#include "adkit/config/LumoAdsConfigParser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/net/PackagedResources.h"

namespace cd {
namespace {

using Lines = std::vector<LumoLogLine>;

// The fourth field is the logs switch in force when the parser wrote the line, not the state the
// parse ended with. Lines written under a switched-off log are still returned, marked false.
LumoLogLine Info(std::string_view context, std::string text, bool on) {
    return {LogLevel::Info, std::string(context), std::move(text), on};
}
LumoLogLine Err(std::string_view context, std::string text, bool on) {
    return {LogLevel::Error, std::string(context), std::move(text), on};
}

constexpr std::string_view kMgr = LumoAdsConfigParser::kManager;
constexpr std::string_view kCtl = LumoAdsConfigParser::kController;
constexpr std::string_view kObj = LumoAdsConfigParser::kSceneObject;

// EXPECT_TRUE does not stop a test, so text that fails to parse is reported with its source and
// the caller goes on with an empty object instead of dereferencing an empty optional.
JsonValue Doc(std::string_view text) {
    auto doc = JsonReader::ParseObject(text);
    EXPECT_TRUE(doc) << text;
    return doc.value_or(JsonValue::object());
}

// Fields as a scene might set them before any configuration arrives.
LumoAdsConfig SceneValues() {
    // Test mode, the identifier and the enabled banner differ from what Empty() yields, so a test
    // can tell a kept field from a reset one. The logs switch is on, so lines written before the
    // document's own switch applies carry true.
    LumoAdsConfig c;
    c._LumoLogs = true;
    c._TestMode = true;
    c._lumoAdNetworkIDS._admobAppID = "scene-app";
    c._lumoAdType._lumoBannerMediation._isEnabled = true;
    c._lumoAdType._lumoBannerMediation._adNetworkName = {AdNetworkName::UNITY};
    return c;
}

// "BanerAd" is spelled the way the parser looks it up; another spelling would leave the banner
// slot at its defaults. BanerAd2, NativeRect and Rewarded are left out, which shows how absent
// slots read.
const char* kFullDoc = R"({
  "LumoLogs": true, "AllEnabled": true, "TestMode": false,
  "AdIDs": {"AdmobAppID": "app", "UnityAppID": "unity"},
  "AdType": {
    "BanerAd": {"Enabled": true, "Position": "BottomCentre", "Size": "SmartBanner", "Network": ["Admob", "Unity"]},
    "Interstitial": {"placeholder": {"PauseBtn": {"Network": ["Unity"]}}}
  }
})";

// An absent AllEnabled counts as off, and the result is then the whole configuration of Empty().
// So although both lines report something disabled, the logs switch ends up on, whatever it was
// before.
TEST(AdsConfigParserTest, EmptyObjectTurnsAdsOffAndLogsOn) {
    for (bool logsBefore : {true, false}) {
        LumoAdsConfig before = SceneValues();
        before._LumoLogs = logsBefore;
        const LumoAdsParseResult r = LumoAdsConfigParser::FromResponse(Doc("{}"), before);
        // The "disabled" line is written under the old switch, the next one with logs off.
        EXPECT_EQ(r.lines, (Lines{Info(kMgr, "LumoLogs are Disabled From Server Side", logsBefore),
                                  Info(kMgr, "Ads are Disabled From Server Side", false)}));
        EXPECT_FALSE(r.config._AllEnabled);
        EXPECT_TRUE(r.config._LumoLogs);
        EXPECT_FALSE(r.config._TestMode);
        EXPECT_FALSE(r.notify);
        EXPECT_EQ(r.config, LumoAdsConfigParser::Empty(before).config);
    }
}

// Text is trimmed and compared without regard to case, and "false" or blank text reads as off. The
// other values listed read as on, including the number 0, null, empty containers and the text "0".
TEST(AdsConfigParserTest, BooleanValueRules) {
    struct Case {
        const char* value;
        bool on;
    };
    const Case cases[] = {
        {"true", true},    {"\"true\"", true},   {"\" TRUE \"", true}, {"\"tRuE\"", true},
        {"false", false},  {"\"false\"", false}, {"\"FALSE\"", false}, {"\" False\\n\"", false},
        {"\"\"", false},   {"\"  \"", false},    {"0", true},          {"1", true},
        {"\"yes\"", true}, {"\"0\"", true},      {"[]", true},         {"{}", true},
        {"null", true},    {"-0.5", true},
    };
    for (const Case& c : cases) {
        // The case holds raw JSON, quotes included. For the False row the document becomes
        // {"AllEnabled": " False\n"}, where \n is a JSON escape, so the trimming has to drop a
        // real newline too.
        const std::string text = std::string(R"({"AllEnabled": )") + c.value + "}";
        const LumoAdsParseResult r = LumoAdsConfigParser::FromResponse(Doc(text), SceneValues());
        EXPECT_EQ(r.config._AllEnabled, c.on) << c.value;
        const std::string expected =
            c.on ? "Ads are enabled From Server Side" : "Ads are Disabled From Server Side";
        // With ads off the parse stops after the ads line, giving 2. With ads on it finds AdIDs
        // missing and adds an error, giving 3; the missing AdType adds nothing. Fatal, because
        // lines[1] is read next.
        ASSERT_EQ(r.lines.size(), c.on ? 3u : 2u) << c.value;  // logs line, ads line, AdIDs error
        EXPECT_EQ(r.lines[1].text, expected) << c.value;
    }
}

TEST(AdsConfigParserTest, LogsSwitchFollowsTheDocumentAndGatesLaterLines) {
    const LumoAdsParseResult on = LumoAdsConfigParser::FromResponse(
        Doc(R"({"LumoLogs": "True", "AllEnabled": true, "AdType": {}})"), LumoAdsConfig{});
    EXPECT_TRUE(on.config._LumoLogs);
    EXPECT_EQ(on.lines, (Lines{Info(kMgr, "LumoLogs are enabled From Server Side", true),
                               Info(kMgr, "Ads are enabled From Server Side", true),
                               Err(kCtl, "Error in json response format", true)}));

    // The switch takes effect between the two lines: the scene had logs on, so the first still
    // carries true and the second false. An empty AdIDs object is enough to avoid the error line.
    const LumoAdsParseResult off = LumoAdsConfigParser::FromResponse(
        Doc(R"({"LumoLogs": false, "AllEnabled": true, "AdIDs": {}})"), SceneValues());
    EXPECT_FALSE(off.config._LumoLogs);
    EXPECT_EQ(off.lines, (Lines{Info(kMgr, "LumoLogs are Disabled From Server Side", true),
                                Info(kMgr, "Ads are enabled From Server Side", false)}));
}

TEST(AdsConfigParserTest, TestModeOnlyChangesWhenPresent) {
    // Both starting values are tried, since one alone could match a default. The number 0 is
    // neither blank text nor "false", so it turns test mode on. The field is kept only while ads
    // are on; an off document resets it through Empty().
    for (bool scene : {true, false}) {
        LumoAdsConfig before;
        before._TestMode = scene;
        EXPECT_EQ(LumoAdsConfigParser::FromResponse(Doc(R"({"AllEnabled": true})"), before)
                      .config._TestMode,
                  scene);
        EXPECT_FALSE(LumoAdsConfigParser::FromResponse(
                         Doc(R"({"AllEnabled": true, "TestMode": "false"})"), before)
                         .config._TestMode);
        EXPECT_TRUE(
            LumoAdsConfigParser::FromResponse(Doc(R"({"AllEnabled": true, "TestMode": 0})"), before)
                .config._TestMode);
    }
}

// With ads on and an AdType present the parse asks for a notification. Lists are replaced, not
// merged: the scene banner held UNITY alone, and the result is ADMOB then UNITY, in document
// order.
TEST(AdsConfigParserTest, CompleteDocumentReplacesRecordsAndNotifies) {
    const LumoAdsParseResult r = LumoAdsConfigParser::FromResponse(Doc(kFullDoc), SceneValues());
    EXPECT_TRUE(r.notify);
    EXPECT_TRUE(r.config._AllEnabled);
    EXPECT_FALSE(r.config._TestMode);
    const LumoAdNetworkIDS& ids = r.config._lumoAdNetworkIDS;
    EXPECT_EQ(ids._admobAppID, "app");
    EXPECT_EQ(ids._unityAppID, "unity");
    EXPECT_FALSE(ids._admobBannerID);  // missing key: absent, not empty
    const LumoAdType& t = r.config._lumoAdType;
    EXPECT_TRUE(t._lumoBannerMediation._isEnabled);
    EXPECT_EQ(t._lumoBannerMediation._position, BannerPosition::Bottom);
    EXPECT_EQ(t._lumoBannerMediation._size, BannerSize::SmartBanner);
    EXPECT_EQ(t._lumoBannerMediation._adNetworkName,
              (std::vector{AdNetworkName::ADMOB, AdNetworkName::UNITY}));
    // Slots the document does not mention are read like empty objects.
    EXPECT_EQ(t._lumoBannerMediation2,
              (LumoBannerMediation{false, BannerPosition::Top, BannerSize::Banner, {}}));
    EXPECT_EQ(t._lumoNativeRectMediation,
              (LumoNativeRectMediation{false, BannerPosition::Top, BannerSize::Banner, {}}));
    ASSERT_EQ(t._lumoInterstitialMediation._placeHolder.size(), 1u);
    EXPECT_EQ(t._lumoInterstitialMediation._placeHolder[0],
              (PlaceHolder{PlaceholderName::PauseBtn, {AdNetworkName::UNITY}}));
    EXPECT_TRUE(t._lumoRewardedMediation._placeHolder.empty());
}

// A missing AdIDs key is an error line, not a stop: the identifiers stay as they were, AdType is
// still applied and the notification is still requested.
TEST(AdsConfigParserTest, MissingAdIdsKeepsThePreviousIdentifiers) {
    const LumoAdsParseResult r = LumoAdsConfigParser::FromResponse(
        Doc(R"({"LumoLogs": true, "AllEnabled": true, "AdType": {"BanerAd": {"Enabled": true}}})"),
        SceneValues());
    EXPECT_EQ(r.config._lumoAdNetworkIDS, SceneValues()._lumoAdNetworkIDS);
    EXPECT_NE(
        std::find(r.lines.begin(), r.lines.end(), Err(kCtl, "Error in json response format", true)),
        r.lines.end());
    EXPECT_TRUE(r.config._lumoAdType._lumoBannerMediation._isEnabled);
    EXPECT_TRUE(r.notify);
}

// Unlike a missing AdIDs, a missing AdType writes no line but holds back the notification. The
// rest still counts, so the new switch values and identifiers end up next to the old ad types.
TEST(AdsConfigParserTest, MissingAdTypeKeepsThePreviousTypesAndStartsNothing) {
    const LumoAdsParseResult r = LumoAdsConfigParser::FromResponse(
        Doc(R"({"LumoLogs": true, "AllEnabled": true, "TestMode": false, "AdIDs": {"AdmobAppID": "new"}})"),
        SceneValues());
    EXPECT_TRUE(r.config._AllEnabled);
    EXPECT_FALSE(r.config._TestMode);
    EXPECT_EQ(r.config._lumoAdNetworkIDS._admobAppID, "new");
    EXPECT_EQ(r.config._lumoAdType, SceneValues()._lumoAdType);
    EXPECT_FALSE(r.notify);
    EXPECT_EQ(r.lines, (Lines{Info(kMgr, "LumoLogs are enabled From Server Side", true),
                              Info(kMgr, "Ads are enabled From Server Side", true)}));
}

// A Network value that is not an array gives an empty list. Inside an array each element keeps its
// place, and one that is not an exactly spelled known name becomes NONE, so ["Vungle", "Admob"]
// gives NONE, ADMOB. Case and spaces count here, unlike in the boolean values.
TEST(AdsConfigParserTest, NetworkListsAndPlacements) {
    struct Case {
        const char* network;
        std::vector<AdNetworkName> expected;
    };
    using N = AdNetworkName;
    const Case cases[] = {
        {R"("Admob")", {}},
        {R"(["Vungle", "Admob"])", {N::NONE, N::ADMOB}},
        {R"(["Admob", "Unity", "LumoAds", "Applovin", "Facebook", "IronSource", "Mopub"])",
         {N::ADMOB, N::UNITY, N::LUMOADS, N::APPLOVIN, N::FACEBOOK, N::IRONSOURCE, N::MOPUB}},
        {R"(["admob", " Admob", 1, null, {"a": 1}, ["Unity"]])",
         {N::NONE, N::NONE, N::NONE, N::NONE, N::NONE, N::NONE}},
        {R"({"0": "Admob"})", {}},
        {"[]", {}},
    };
    for (const Case& c : cases) {
        // The same fragment goes in twice, once for a slot that owns its list directly and once
        // for a placement, which holds both to one rule. A placement is kept even when its list
        // comes out empty.
        const std::string doc =
            std::string(R"({"AllEnabled": true, "AdType": {"NativeRect": {"Network": )") +
            c.network + R"(}, "Rewarded": {"placeholder": {"LvlRetryRewarded": {"Network": )" +
            c.network + "}}}}}";
        const LumoAdsParseResult r = LumoAdsConfigParser::FromResponse(Doc(doc), {});
        EXPECT_EQ(r.config._lumoAdType._lumoNativeRectMediation._adNetworkName, c.expected)
            << c.network;
        ASSERT_EQ(r.config._lumoAdType._lumoRewardedMediation._placeHolder.size(), 1u);
        EXPECT_EQ(r.config._lumoAdType._lumoRewardedMediation._placeHolder[0]._adNetworkName,
                  c.expected)
            << c.network;
    }
}

// The expected order relies on JSON objects keeping their keys as written; a map sorted by key
// would put Exit first. Names match exactly, so mainmenuplay becomes NONE yet keeps its networks.
// MainMenuPlay has text in place of an object, which leaves a known name with no networks.
TEST(AdsConfigParserTest, PlacementsKeepDocumentOrderAndUnknownNamesAreNone) {
    const LumoAdsParseResult r =
        LumoAdsConfigParser::FromResponse(Doc(R"({"AllEnabled": true, "AdType": {
        "Interstitial": {"placeholder": {
            "Location2": {"Network": ["Admob"]},
            "Exit": {"Network": ["Unity"]},
            "mainmenuplay": {"Network": ["Unity"]},
            "MainMenuPlay": "Admob",
            "GamePlayFail": {"Network": ["Unity", "Admob"]}}}}})"),
                                          {});
    using P = PlaceholderName;
    using N = AdNetworkName;
    EXPECT_EQ(r.config._lumoAdType._lumoInterstitialMediation._placeHolder,
              (std::vector<PlaceHolder>{{P::Location2, {N::ADMOB}},
                                        {P::NONE, {N::UNITY}},
                                        {P::NONE, {N::UNITY}},
                                        {P::MainMenuPlay, {}},
                                        {P::GamePlayFail, {N::UNITY, N::ADMOB}}}));
}

// The presence of a key decides whether a section is applied, and a value of the wrong type is
// then read as an empty object. So an AdIDs array wipes "scene-app", where a missing AdIDs would
// keep it.
TEST(AdsConfigParserTest, ValuesOfUnexpectedTypesReadAsMissing) {
    const LumoAdsParseResult r = LumoAdsConfigParser::FromResponse(Doc(R"({"AllEnabled": true,
        "AdIDs": ["AdmobAppID"],
        "AdType": {"BanerAd": "Admob", "BanerAd2": [1], "Interstitial": {"placeholder": ["PauseBtn"]},
                   "Rewarded": "x", "NativeRect": null}})"),
                                                                   SceneValues());
    EXPECT_TRUE(r.notify);
    EXPECT_EQ(r.config._lumoAdNetworkIDS, LumoAdNetworkIDS{});  // present, read as {}
    const LumoBannerMediation unread{false, BannerPosition::Top, BannerSize::Banner, {}};
    EXPECT_EQ(r.config._lumoAdType._lumoBannerMediation, unread);
    EXPECT_EQ(r.config._lumoAdType._lumoBannerMediation2, unread);
    EXPECT_TRUE(r.config._lumoAdType._lumoInterstitialMediation._placeHolder.empty());
    EXPECT_TRUE(r.config._lumoAdType._lumoRewardedMediation._placeHolder.empty());

    const LumoAdsParseResult textType = LumoAdsConfigParser::FromResponse(
        Doc(R"({"AllEnabled": true, "AdType": "none"})"), SceneValues());
    EXPECT_TRUE(textType.notify);
    EXPECT_FALSE(textType.config._lumoAdType._lumoBannerMediation._isEnabled);
}

// Numbers and booleans are turned into text, so 12345 becomes "12345", while null leaves the field
// absent like a missing key. Empty text is a third state: present, but rejected by IsConfigured().
// Keys are case-sensitive, so admobappid does not overwrite the first entry.
TEST(AdsConfigParserTest, IdentifierTexts) {
    const LumoAdsParseResult r = LumoAdsConfigParser::FromResponse(Doc(R"({"AllEnabled": true,
        "AdIDs": {"AdmobAppID": "", "AdmobBannerID": 12345, "UnityAppID": true, "FBInterID": null,
                  "MopubRewardedID": "m", "admobappid": "wrong case"}})"),
                                                                   {});
    const LumoAdNetworkIDS& ids = r.config._lumoAdNetworkIDS;
    EXPECT_EQ(ids._admobAppID, "");
    EXPECT_FALSE(IsConfigured(ids._admobAppID));
    EXPECT_EQ(ids._admobBannerID, "12345");
    EXPECT_EQ(ids._unityAppID, "true");
    EXPECT_FALSE(ids._fbInterID);
    EXPECT_EQ(ids._MopubRewardedID, "m");
    EXPECT_FALSE(ids._admobInterstitialIDHigh);
}

TEST(AdsConfigParserTest, EmptyConfigurationShape) {
    const LumoAdsConfig c = LumoAdsConfigParser::Empty(SceneValues()).config;
    EXPECT_TRUE(c._LumoLogs);
    EXPECT_FALSE(c._AllEnabled);
    EXPECT_FALSE(c._TestMode);
    // This differs from a default LumoAdNetworkIDS, whose fields are absent: here the optional
    // holds a value, the empty text. _admobInterstitialIDHigh, checked below, is absent even in
    // this shape.
    EXPECT_EQ(c._lumoAdNetworkIDS._admobAppID, "");
    EXPECT_EQ(c._lumoAdNetworkIDS._MopubRewardedID, "");
    EXPECT_FALSE(c._lumoAdNetworkIDS._admobInterstitialIDHigh);
    EXPECT_EQ(c._lumoAdType, LumoAdType{});
    EXPECT_EQ(static_cast<int>(c._lumoAdType._lumoBannerMediation._size), 0);
    EXPECT_EQ(c._lumoAdType._lumoBannerMediation._position, BannerPosition::Top);
    EXPECT_FALSE(LumoAdsConfigParser::Empty(SceneValues()).notify);
}

TEST(AdsConfigParserTest, ServerBodyIsLoggedThenAppliedOnlyWhenAnObject) {
    const LumoAdsParseResult ok = LumoAdsConfigParser::FromServerBody("{}", SceneValues());
    ASSERT_EQ(ok.lines.size(), 3u);
    EXPECT_EQ(ok.lines[0], Info(kObj, "AllDataJson: {}", true));
    EXPECT_FALSE(ok.config._AllEnabled);

    // The array and the quoted string are valid JSON but no objects, and they get the same error
    // line as broken text. It comes from the scene object, not from the controller as for a
    // missing AdIDs.
    for (const char* body : {"<html>404</html>", "[1,2]", "", "{\"AllEnabled\": true", "\"{}\""}) {
        const LumoAdsParseResult bad = LumoAdsConfigParser::FromServerBody(body, SceneValues());
        EXPECT_EQ(bad.lines, (Lines{Info(kObj, std::string("AllDataJson: ") + body, true),
                                    Err(kObj, "Error in json response format", true)}))
            << body;
        EXPECT_EQ(bad.config, SceneValues()) << body;  // untouched: no packaged copy either
        EXPECT_FALSE(bad.notify);
    }
}

TEST(AdsConfigParserTest, PackagedCopyRows) {
    const LumoAdsParseResult missing =
        LumoAdsConfigParser::FromPackagedCopy(std::nullopt, SceneValues());
    EXPECT_EQ(missing.lines,
              (Lines{Info(kMgr, "ReadJsonAdsDataFromFile() Ads Json Data Not Found", true)}));
    EXPECT_EQ(missing.config, SceneValues());

    LumoAdsConfig quiet = SceneValues();
    quiet._LumoLogs = false;
    // A packaged copy that is no object is treated differently from such a server body: the result
    // is Empty() and no error line is added. The line carries false because quiet has logs off,
    // although the result has them on again.
    const LumoAdsParseResult notObject =
        LumoAdsConfigParser::FromPackagedCopy(std::string("[]"), quiet);
    EXPECT_EQ(notObject.lines, (Lines{Info(kMgr, "jsonString: []", false)}));
    EXPECT_EQ(notObject.config, LumoAdsConfigParser::Empty(quiet).config);

    const LumoAdsParseResult full =
        LumoAdsConfigParser::FromPackagedCopy(std::string(kFullDoc), quiet);
    // The text line is written before the document is applied, so it carries the caller's false
    // even though this document sets LumoLogs to true.
    EXPECT_EQ(full.lines.front(), Info(kMgr, "jsonString: " + std::string(kFullDoc), false));
    EXPECT_TRUE(full.notify);
}

TEST(AdsConfigParserTest, LineFormat) {
    EXPECT_EQ(Info(kMgr, "Ads are enabled From Server Side", true).Formatted(),
              "LumoLogsManager: LumoAdsManager: Ads are enabled From Server Side");
}

// Every document we ship parses completely: ads on, every placement and
// network recognised, every identifier of the ad networks in use present.
void ExpectCompleteShippedDocument(const std::string& text, const std::string& what) {
    // Starting from a default configuration leaves no scene values that could hide a key missing
    // from the document.
    const LumoAdsParseResult r = LumoAdsConfigParser::FromFile(text, {});
    EXPECT_TRUE(r.notify) << what;
    EXPECT_TRUE(r.config._AllEnabled) << what;
    for (const LumoLogLine& line : r.lines)
        EXPECT_NE(line.level, LogLevel::Error) << what << line.text;
    const LumoAdNetworkIDS& ids = r.config._lumoAdNetworkIDS;
    for (const auto* id :
         {&ids._admobAppID, &ids._admobBannerID, &ids._admobBannerID2, &ids._admobInterstitialID,
          &ids._admobRewardedID, &ids._admobNativeRectID, &ids._unityAppID})
        EXPECT_TRUE(IsConfigured(*id)) << what;
    const LumoAdType& t = r.config._lumoAdType;
    for (const auto* list :
         {&t._lumoInterstitialMediation._placeHolder, &t._lumoRewardedMediation._placeHolder}) {
        // Without this check an empty list would pass, because the loop below would have nothing
        // to test.
        EXPECT_FALSE(list->empty()) << what;
        for (const PlaceHolder& p : *list) {
            EXPECT_NE(p._placeholderName, PlaceholderName::NONE) << what;
            EXPECT_FALSE(p._adNetworkName.empty()) << what;
            for (AdNetworkName n : p._adNetworkName)
                EXPECT_NE(n, AdNetworkName::NONE) << what;
        }
    }
    for (const auto& networks :
         {t._lumoBannerMediation._adNetworkName, t._lumoBannerMediation2._adNetworkName,
          t._lumoNativeRectMediation._adNetworkName}) {
        // front() on an empty vector is undefined, so this check has to be fatal. It returns only
        // from this helper; the calling test goes on.
        ASSERT_FALSE(networks.empty()) << what;
        EXPECT_NE(networks.front(), AdNetworkName::NONE) << what;
    }
}

TEST(AdsConfigParserTest, ShippedDocumentsParseCompletely) {
    const auto packaged = PackagedResources::LoadText("AdsData");
    ASSERT_TRUE(packaged);
    ExpectCompleteShippedDocument(*packaged, "assets/AdsData.json");
    // A file that cannot be opened raises nothing here; the iterators then yield an empty string,
    // and the fatal check on it reports the wrong path.
    std::ifstream in(std::string(CITYDRIVE_SERVER_SAMPLE) +
                     "/AdsMediation/org.citydrive.game.json");
    const std::string sample((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
    ASSERT_FALSE(sample.empty());
    ExpectCompleteShippedDocument(sample, "sample server copy");
    // The two copies are told apart by the Unity identifier.
    EXPECT_NE(LumoAdsConfigParser::FromFile(*packaged, {}).config._lumoAdNetworkIDS._unityAppID,
              LumoAdsConfigParser::FromFile(sample, {}).config._lumoAdNetworkIDS._unityAppID);
}

}  // namespace
}  // namespace cd
