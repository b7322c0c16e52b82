// The analytics configuration document applied to the analytics manager.
#include "adkit/config/LumoAnalyticsConfigParser.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/net/PackagedResources.h"

namespace cd {
namespace {

using Lines = std::vector<LumoLogLine>;
// The context of a line tells which step spoke. In these tests the manager reports the switch and
// the packaged copy, the controller reports absent IDs, and the scene object echoes the server's
// body.
constexpr std::string_view kMgr = LumoAnalyticsConfigParser::kManager;
constexpr std::string_view kCtl = LumoAnalyticsConfigParser::kController;
constexpr std::string_view kObj = LumoAnalyticsConfigParser::kSceneObject;

// The last field carries the logs flag. Expected lines are compared with it included, so a parse
// with logs off must still return its lines, marked false, and not drop them.
LumoLogLine Info(std::string_view context, std::string text, bool on) {
    return {LogLevel::Info, std::string(context), std::move(text), on};
}
LumoLogLine Err(std::string_view context, std::string text, bool on) {
    return {LogLevel::Error, std::string(context), std::move(text), on};
}

// Text that does not parse to an object becomes an empty object, so a mistyped test document
// behaves like "{}" and takes the disabled path.
JsonValue Doc(std::string_view text) {
    return JsonReader::ParseObject(text).value_or(JsonValue::object());
}

// The second ID is deliberately nullopt rather than "", because the two compare as different: a
// kept scene value can then be told from one that was reset to empty text.
LumoAnalyticsConfig SceneValues() {
    LumoAnalyticsConfig c;
    c._AnalyticsEnabled = true;
    c._DebugMode = true;
    c._adAnalyticsIDS = {"scene-flurry", std::nullopt};
    return c;
}

TEST(AnalyticsConfigParserTest, AnythingButTrueChangesNothing) {
    // Five ways of not being enabled: the text "false", the boolean, an absent key, an empty text,
    // and a document with other keys but no switch. In the last one DebugMode is false, yet the
    // scene's true must survive.
    for (const char* doc :
         {R"({"AnalyticsEnabled": "false"})", R"({"AnalyticsEnabled": false})", "{}",
          R"({"AnalyticsEnabled": ""})", R"({"DebugMode": false, "AnalyticsIDs": {}})"}) {
        for (bool logsOn : {true, false}) {
            LumoAnalyticsConfig before = SceneValues();
            before._AnalyticsEnabled = logsOn;  // either scene value is kept
            const LumoAnalyticsParseResult r =
                LumoAnalyticsConfigParser::FromResponse(Doc(doc), before, logsOn);
            // One line and no format error, even where AnalyticsIDs is absent: the IDs are not
            // looked at unless the switch is on.
            EXPECT_EQ(r.lines,
                      (Lines{Info(kMgr, "Analytics are Disabled From Server Side", logsOn)}))
                << doc;
            EXPECT_EQ(r.config, before) << doc;
            EXPECT_FALSE(r.notify) << doc;
        }
    }
}

TEST(AnalyticsConfigParserTest, EnabledWithoutIdsKeepsTheSceneIdsAndNotifies) {
    LumoAnalyticsConfig before = SceneValues();
    before._AnalyticsEnabled = false;
    const LumoAnalyticsParseResult r =
        LumoAnalyticsConfigParser::FromResponse(Doc(R"({"AnalyticsEnabled": true})"), before, true);
    // The order matters in this comparison: the switch is reported first, then the absent IDs. The
    // error does not stop the result from being applied, since notify is still true below.
    EXPECT_EQ(r.lines, (Lines{Info(kMgr, "Analytics are enabled From Server Side", true),
                              Err(kCtl, "Error in json response format", true)}));
    EXPECT_TRUE(r.config._AnalyticsEnabled);
    EXPECT_TRUE(r.config._DebugMode);  // absent: kept
    EXPECT_EQ(r.config._adAnalyticsIDS, SceneValues()._adAnalyticsIDS);
    EXPECT_TRUE(r.notify);
}

TEST(AnalyticsConfigParserTest, EnabledDocumentReplacesIdsAndDebugMode) {
    struct Case {
        const char* doc;
        bool debug;
        LumoAdAnalyticsIDS ids;
    };
    // The switch accepts "TRUE" in capitals and the number 1. IDs are replaced as a set, not
    // merged: the second row names no OneSignalID and ends with nullopt. In the third row
    // AnalyticsIDs is a text, which counts as present and so clears both IDs instead of keeping
    // the scene's.
    const Case cases[] = {
        {R"({"AnalyticsEnabled": "TRUE", "DebugMode": false, "AnalyticsIDs": {"FlurryID": "F", "OneSignalID": "O"}})",
         false,
         {"F", "O"}},
        {R"({"AnalyticsEnabled": 1, "DebugMode": "no", "AnalyticsIDs": {"FlurryID": "F"}})",
         true,
         {"F", std::nullopt}},
        {R"({"AnalyticsEnabled": true, "DebugMode": "", "AnalyticsIDs": "F"})",
         false,
         {std::nullopt, std::nullopt}},
    };
    for (const Case& c : cases) {
        const LumoAnalyticsParseResult r =
            LumoAnalyticsConfigParser::FromResponse(Doc(c.doc), SceneValues(), false);
        EXPECT_TRUE(r.config._AnalyticsEnabled) << c.doc;
        EXPECT_EQ(r.config._DebugMode, c.debug) << c.doc;
        EXPECT_EQ(r.config._adAnalyticsIDS, c.ids) << c.doc;
        // A single line for the third row too: the format error belongs to an absent AnalyticsIDs
        // key, not to one of the wrong type.
        EXPECT_EQ(r.lines, (Lines{Info(kMgr, "Analytics are enabled From Server Side", false)}))
            << c.doc;
        EXPECT_TRUE(r.notify);
    }
}

TEST(AnalyticsConfigParserTest, ServerBodyAndPackagedCopyRows) {
    const LumoAnalyticsParseResult bad =
        LumoAnalyticsConfigParser::FromServerBody("oops", SceneValues(), true);
    // The raw body is echoed before it is parsed, so the log shows what arrived even when parsing
    // fails.
    EXPECT_EQ(bad.lines, (Lines{Info(kObj, "AllJsonData: oops", true),
                                Err(kObj, "Error in json response format", true)}));
    EXPECT_EQ(bad.config, SceneValues());

    const LumoAnalyticsParseResult good = LumoAnalyticsConfigParser::FromServerBody(
        R"({"AnalyticsEnabled": true, "AnalyticsIDs": {}})", {}, true);
    EXPECT_EQ(good.lines.front().text,
              R"(AllJsonData: {"AnalyticsEnabled": true, "AnalyticsIDs": {}})");
    EXPECT_TRUE(good.notify);

    const LumoAnalyticsParseResult missing =
        LumoAnalyticsConfigParser::FromPackagedCopy(std::nullopt, SceneValues(), true);
    EXPECT_EQ(missing.lines,
              (Lines{Err(kMgr, "ReadJsonAdsDataFromFile() Analytics Json Data Not Found", true)}));
    // With no packaged text at all the scene values stay. This differs from text that is present
    // but not an object, checked next.
    EXPECT_EQ(missing.config, SceneValues());

    const LumoAnalyticsParseResult notObject =
        LumoAnalyticsConfigParser::FromPackagedCopy(std::string("true"), SceneValues(), true);
    EXPECT_EQ(notObject.lines, (Lines{Info(kMgr, "jsonString: true", true)}));
    // Packaged text that is not an object resets the configuration: both switches go off and both
    // IDs become "", not nullopt. A bad server body, by contrast, leaves the scene values alone.
    EXPECT_EQ(notObject.config, (LumoAnalyticsConfig{false, false, {"", ""}}));
    EXPECT_FALSE(notObject.notify);
}

TEST(AnalyticsConfigParserTest, ShippedDocumentsParseCompletely) {
    const auto packaged = PackagedResources::LoadText("AnalyticsData");
    ASSERT_TRUE(packaged);
    std::ifstream in(std::string(CITYDRIVE_SERVER_SAMPLE) +
                     "/LumoAnalytics/org.citydrive.game.json");
    // The extra parentheses round the first iterator keep this from being read as a function
    // declaration.
    const std::string sample((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
    for (const std::string& text : {*packaged, sample}) {
        const LumoAnalyticsParseResult r = LumoAnalyticsConfigParser::FromFile(text, {}, true);
        EXPECT_TRUE(r.notify);
        EXPECT_TRUE(r.config._AnalyticsEnabled);
        // The optional is tested first because calling empty() through an unset optional is
        // undefined.
        EXPECT_TRUE(r.config._adAnalyticsIDS._FlurryID &&
                    !r.config._adAnalyticsIDS._FlurryID->empty());
        // The one line is the report that analytics are on; a second would mean the shipped
        // document lacks its IDs.
        EXPECT_EQ(r.lines.size(), 1u);
    }
}

}  // namespace
}  // namespace cd
