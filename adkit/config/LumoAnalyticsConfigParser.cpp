/*
 * Applies an analytics document to a copy of the given fields and returns it with log lines and a
 * notify flag. The document has no say over logging here: logsOn is passed down and stamped
 * unchanged on each line. FromServerBody and FromPackagedCopy log the raw text first, then use
 * Append to join the inner result to their own. Notify becomes true only when the document
 * switches analytics on.
 */
#include "adkit/config/LumoAnalyticsConfigParser.h"

#include <utility>

#include "adkit/config/LumoAnalyticConstants.h"
#include "adkit/config/LumoDocumentReader.h"

namespace cd {
namespace {

using R = LumoDocumentReader;
using K = LumoAnalyticConstants;

void Write(LumoAnalyticsParseResult& result, LogLevel level, std::string_view context,
           std::string text, bool logsOn) {
    // The line is recorded even when logsOn is false; the flag travels with it instead of
    // filtering here.
    result.lines.push_back({level, std::string(context), std::move(text), logsOn});
}

// Replaces the configuration and notify flag but adds to the lines, so what the caller logged
// first stays first. The source is moved from and should not be read afterwards.
void Append(LumoAnalyticsParseResult& into, LumoAnalyticsParseResult&& from) {
    into.config = std::move(from.config);
    into.notify = from.notify;
    for (LumoLogLine& line : from.lines)
        into.lines.push_back(std::move(line));
}

}  // namespace

LumoAnalyticsParseResult LumoAnalyticsConfigParser::FromResponse(const JsonValue& document,
                                                                 const LumoAnalyticsConfig& current,
                                                                 bool logsOn) {
    LumoAnalyticsParseResult result{current, {}, false};
    LumoAnalyticsConfig& c = result.config;

    // 1. Off (or not said): nothing changes, the scene values stay in force.
    if (!R::Bool(document, K::KEY_AnalyticsEnabled)) {
        // Returns before any other key is read. With analytics already on, a document saying false
        // and listing a new Flurry key leaves them on with the old key.
        Write(result, LogLevel::Info, kManager, "Analytics are Disabled From Server Side", logsOn);
        return result;
    }

    // 2. On.
    c._AnalyticsEnabled = true;
    Write(result, LogLevel::Info, kManager, "Analytics are enabled From Server Side", logsOn);

    // 3. Debug mode only when the document says so either way.
    if (R::Has(document, K::KEY_DebugMode)) c._DebugMode = R::Bool(document, K::KEY_DebugMode);

    // 4. Identifiers; without them the previous ones stay.
    if (R::Has(document, K::KEY_AnalyticsIDs)) {
        const JsonValue& ids = R::Object(document, K::KEY_AnalyticsIDs);
        // Both identifiers are replaced together, so a section that lists only one does not keep
        // the previous value of the other.
        c._adAnalyticsIDS =
            LumoAdAnalyticsIDS{R::Text(ids, K::KEY_FlurryID), R::Text(ids, K::KEY_OneSignalID)};
    } else {
        // Logged as an error, yet the parse goes on and notify is still raised, with the earlier
        // identifiers in force.
        Write(result, LogLevel::Error, kController, "Error in json response format", logsOn);
    }

    // 5. Complete.
    result.notify = true;
    return result;
}

LumoAnalyticsParseResult LumoAnalyticsConfigParser::FromFile(std::string_view text,
                                                             const LumoAnalyticsConfig& current,
                                                             bool logsOn) {
    if (std::optional<JsonValue> document = JsonReader::ParseObject(text))
        return FromResponse(*document, current, logsOn);
    return Empty(current);
}

LumoAnalyticsParseResult LumoAnalyticsConfigParser::Empty(const LumoAnalyticsConfig& /*current*/) {
    LumoAnalyticsParseResult result;
    result.config._AnalyticsEnabled = false;
    result.config._DebugMode = false;
    // Present but empty texts, unlike the absent ones of a default record; operator== tells the
    // two apart.
    result.config._adAnalyticsIDS = LumoAdAnalyticsIDS{std::string(), std::string()};
    return result;
}

LumoAnalyticsParseResult LumoAnalyticsConfigParser::FromServerBody(
    std::string_view body, const LumoAnalyticsConfig& current, bool logsOn) {
    LumoAnalyticsParseResult result{current, {}, false};
    Write(result, LogLevel::Info, kSceneObject, "AllJsonData: " + std::string(body), logsOn);
    std::optional<JsonValue> document = JsonReader::ParseObject(body);
    // The configuration is still the current one here, so a bad body costs two log lines and
    // changes nothing.
    if (!document) {
        Write(result, LogLevel::Error, kSceneObject, "Error in json response format", logsOn);
        return result;
    }
    Append(result, FromResponse(*document, current, logsOn));
    return result;
}

LumoAnalyticsParseResult LumoAnalyticsConfigParser::FromPackagedCopy(
    const std::optional<std::string>& text, const LumoAnalyticsConfig& current, bool logsOn) {
    LumoAnalyticsParseResult result{current, {}, false};
    if (!text) {
        Write(result, LogLevel::Error, kManager,
              "ReadJsonAdsDataFromFile() Analytics Json Data Not Found", logsOn);
        return result;
    }
    Write(result, LogLevel::Info, kManager, "jsonString: " + *text, logsOn);
    // A copy that is not an object switches analytics off through Empty, while a missing copy
    // returned earlier with the fields untouched.
    Append(result, FromFile(*text, current, logsOn));
    return result;
}

}  // namespace cd
