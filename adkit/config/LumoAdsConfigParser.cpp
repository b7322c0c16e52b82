/*
 * Turns an ad configuration document into a new set of fields plus log lines, working on a copy of
 * the fields passed in. FromServerBody and FromPackagedCopy log the raw text first, then hand it
 * to FromResponse or FromFile and fold the returned configuration, notify flag and lines into
 * their own result. FromResponse applies the document, and its order matters because a log line
 * stores the logs switch as it stands when written. Notify becomes true only when ads are on and
 * the document has an ad type section; the other exits leave it false.
 */
#include "adkit/config/LumoAdsConfigParser.h"

#include <utility>

#include "adkit/config/LumoConstants.h"
#include "adkit/config/LumoDocumentReader.h"
#include "adkit/config/LumoUtils.h"

namespace cd {
namespace {

using R = LumoDocumentReader;
using K = LumoConstants;

// Collects the lines of one parse against the working copy of the fields, so
// each line carries the logs switch as it was when the line was written.
class Writer {
  public:
    // Keeps a reference, so the result must outlive the Writer. The short-lived Writer(result)
    // objects further down are fine because the lines land in the caller's result.
    explicit Writer(LumoAdsParseResult& result) : result_(result) {}
    void Info(std::string_view context, std::string text) {
        Write(LogLevel::Info, context, std::move(text));
    }
    void Error(std::string_view context, std::string text) {
        Write(LogLevel::Error, context, std::move(text));
    }

  private:
    void Write(LogLevel level, std::string_view context, std::string text) {
        // The last field is read from the working copy at this moment. If logs were on and the
        // document turns them off, the "Disabled" line carries true and the ads line after it
        // carries false.
        result_.lines.push_back(
            {level, std::string(context), std::move(text), result_.config._LumoLogs});
    }
    LumoAdsParseResult& result_;
};

// Starts from a blank record and assigns each field from its key, so no identifier of the previous
// configuration survives once this result is stored.
LumoAdNetworkIDS ReadIds(const JsonValue& ids) {
    LumoAdNetworkIDS r;
    r._admobAppID = R::Text(ids, K::KEY_AdmobAppID);
    r._admobBannerID = R::Text(ids, K::KEY_AdmobBannerID);
    r._admobBannerID2 = R::Text(ids, K::KEY_AdmobBannerID2);
    r._admobInterstitialID = R::Text(ids, K::KEY_AdmobInterstitialID);
    r._admobInterstitialIDHigh = R::Text(ids, K::KEY_AdmobInterstitialIDHigh);
    r._admobRewardedID = R::Text(ids, K::KEY_AdmobRewardedID);
    r._admobNativeRectID = R::Text(ids, K::KEY_AdmobNativeRectID);
    r._unityAppID = R::Text(ids, K::KEY_UnityAppID);
    r._fbBannerID = R::Text(ids, K::KEY_FBBannerID);
    r._fbInterID = R::Text(ids, K::KEY_FBInterID);
    r._fbRewardedID = R::Text(ids, K::KEY_FBRewardedID);
    r._ISAPPID = R::Text(ids, K::KEY_ISAPPID);
    r._AppLovinSDKKey = R::Text(ids, K::KEY_AppLovinSDKKey);
    r._MopubBannerID = R::Text(ids, K::KEY_MopubBannerID);
    r._MopubInterstitialID = R::Text(ids, K::KEY_MopubInterstitialID);
    r._MopubRewardedID = R::Text(ids, K::KEY_MopubRewardedID);
    return r;
}

// Enabled flag, position, size, network list, in that order.
template <typename Slot>
Slot ReadSlot(const JsonValue& slotObject) {
    // Works for both the banner and the native rectangle record because they share these four
    // member names; a new slot type needs the same ones.
    Slot slot;
    slot._isEnabled = R::Bool(slotObject, K::KEY_Enabled);
    slot._position =
        LumoUtils::GetBannerPositionEnumFromString(R::Text(slotObject, K::KEY_Position));
    slot._size = LumoUtils::GetBannerSizeEnumFromString(R::Text(slotObject, K::KEY_Size));
    slot._adNetworkName = R::NetworkList(slotObject, K::KEY_Network);
    return slot;
}

// One PlaceHolder per key of "placeholder", in document order.
std::vector<PlaceHolder> ReadPlacements(const JsonValue& placementsObject) {
    std::vector<PlaceHolder> placements;
    // Each key names a placement and its value holds that placement's networks. Nothing merges
    // entries, so two keys that map to the same placeholder give two records.
    const JsonValue& keys = R::Object(placementsObject, K::KEY_placeholder);
    for (auto it = keys.begin(); it != keys.end(); ++it) {
        PlaceHolder p;
        p._placeholderName = LumoUtils::GetPlaceholderNameEnumFromString(it.key());
        p._adNetworkName = R::NetworkList(R::ReadObject(&it.value()), K::KEY_Network);
        placements.push_back(std::move(p));
    }
    return placements;
}

LumoAdsConfig EmptyConfig() {
    LumoAdsConfig c;
    // A fresh LumoAdsConfig has logs off, so this must be set. Falling back to the empty
    // configuration therefore turns logs on, even after a document that switched them off.
    c._LumoLogs = true;
    c._AllEnabled = false;
    c._TestMode = false;
    LumoAdNetworkIDS& ids = c._lumoAdNetworkIDS;
    // Going through pointers lets one loop fill the listed members. IsConfigured treats an empty
    // text and an absent one alike, but operator== does not, so the difference shows when two
    // configurations are compared.
    for (std::optional<std::string>* field :
         {&ids._admobAppID, &ids._admobBannerID, &ids._admobBannerID2, &ids._admobInterstitialID,
          &ids._admobRewardedID, &ids._admobNativeRectID, &ids._unityAppID, &ids._fbBannerID,
          &ids._fbInterID, &ids._fbRewardedID, &ids._ISAPPID, &ids._AppLovinSDKKey,
          &ids._MopubBannerID, &ids._MopubInterstitialID, &ids._MopubRewardedID})
        *field = std::string();
    // _admobInterstitialIDHigh stays absent: the empty configuration never set it.
    c._lumoAdType = LumoAdType{};
    return c;
}

}  // namespace

LumoAdsParseResult LumoAdsConfigParser::FromResponse(const JsonValue& document,
                                                     const LumoAdsConfig& current) {
    // Starting from a copy of the current fields means a step that is skipped keeps the old value.
    // The Writer and c both refer to this same copy, which is how a change made through c reaches
    // the next log line.
    LumoAdsParseResult result{current, {}, false};
    Writer log(result);
    LumoAdsConfig& c = result.config;

    // 1. Logs switch. The "disabled" line is written while the switch still
    // has its old value, so it shows only when logs were on before.
    if (R::Bool(document, K::KEY_LumoLogs)) {
        // Set before the line is written, so the "enabled" line carries true even when logs were
        // off until now.
        c._LumoLogs = true;
        log.Info(kManager, "LumoLogs are enabled From Server Side");
    } else {
        log.Info(kManager, "LumoLogs are Disabled From Server Side");
        c._LumoLogs = false;
    }

    // 2. Ads switch: anything but true turns the whole configuration off.
    if (!R::Bool(document, K::KEY_AllEnabled)) {
        log.Info(kManager, "Ads are Disabled From Server Side");
        // Only the configuration is taken over, which drops the previous identifiers and slots.
        // The lines already in result stay, with the switch values they were written with, and
        // notify stays false.
        LumoAdsParseResult empty = Empty(c);
        result.config = std::move(empty.config);
        return result;
    }

    // 3. Ads on.
    c._AllEnabled = true;
    // Ads are already on at this point, so a document without ad types returns with ads on, the
    // old slots and notify false.
    log.Info(kManager, "Ads are enabled From Server Side");

    // 4. Test mode only when the document says so either way.
    if (R::Has(document, K::KEY_TestMode)) c._TestMode = R::Bool(document, K::KEY_TestMode);

    // 5. Identifiers; without them the previous ones stay and the parse goes on.
    if (R::Has(document, K::KEY_AdIDs)) {
        c._lumoAdNetworkIDS = ReadIds(R::Object(document, K::KEY_AdIDs));
    } else {
        log.Error(kController, "Error in json response format");
    }

    // 6. Without ad types the configuration is incomplete: no networks start.
    if (!R::Has(document, K::KEY_ADTYPE)) return result;

    // 7.-10. Fresh slots, read in document contract order.
    const JsonValue& adType = R::Object(document, K::KEY_ADTYPE);
    // Built aside and moved in as a whole, so a section that lists only some kinds of ad still
    // replaces all five slots and none keeps its earlier settings.
    LumoAdType type;
    type._lumoBannerMediation = ReadSlot<LumoBannerMediation>(R::Object(adType, K::KEY_BanerAd));
    type._lumoBannerMediation2 = ReadSlot<LumoBannerMediation>(R::Object(adType, K::KEY_BanerAd2));
    type._lumoInterstitialMediation._placeHolder =
        ReadPlacements(R::Object(adType, K::KEY_Interstitial));
    type._lumoRewardedMediation._placeHolder = ReadPlacements(R::Object(adType, K::KEY_Rewarded));
    type._lumoNativeRectMediation =
        ReadSlot<LumoNativeRectMediation>(R::Object(adType, K::KEY_NativeRect));
    c._lumoAdType = std::move(type);

    // 11. Complete.
    result.notify = true;
    return result;
}

// A text that fails to parse adds no line of its own; the caller just receives the empty
// configuration with notify false.
LumoAdsParseResult LumoAdsConfigParser::FromFile(std::string_view text,
                                                 const LumoAdsConfig& current) {
    if (std::optional<JsonValue> document = JsonReader::ParseObject(text))
        return FromResponse(*document, current);
    return Empty(current);
}

// The argument is ignored, so the outcome is the same whatever was configured before.
LumoAdsParseResult LumoAdsConfigParser::Empty(const LumoAdsConfig& /*current*/) {
    return {EmptyConfig(), {}, false};
}

LumoAdsParseResult LumoAdsConfigParser::FromServerBody(std::string_view body,
                                                       const LumoAdsConfig& current) {
    LumoAdsParseResult result{current, {}, false};
    // Logged before parsing, so a malformed body can still be read in the log. The line carries
    // the old logs switch because result.config is still the current one.
    Writer(result).Info(kSceneObject, "AllDataJson: " + std::string(body));
    std::optional<JsonValue> document = JsonReader::ParseObject(body);
    if (!document) {
        Writer(result).Error(kSceneObject, "Error in json response format");
        return result;
    }
    // The inner lines go after the body line. With logs off before and a document that enables
    // logs and ads, the flags run false for the body, then true for the lines that follow.
    LumoAdsParseResult applied = FromResponse(*document, current);
    result.config = std::move(applied.config);
    result.notify = applied.notify;
    for (LumoLogLine& line : applied.lines)
        result.lines.push_back(std::move(line));
    return result;
}

LumoAdsParseResult LumoAdsConfigParser::FromPackagedCopy(const std::optional<std::string>& text,
                                                         const LumoAdsConfig& current) {
    LumoAdsParseResult result{current, {}, false};
    if (!text) {
        Writer(result).Info(kManager, "ReadJsonAdsDataFromFile() Ads Json Data Not Found");
        return result;
    }
    Writer(result).Info(kManager, "jsonString: " + *text);
    // A copy that exists but holds no object ends in the empty configuration, so it replaces the
    // current fields, whereas a missing copy keeps them.
    LumoAdsParseResult applied = FromFile(*text, current);
    result.config = std::move(applied.config);
    result.notify = applied.notify;
    for (LumoLogLine& line : applied.lines)
        result.lines.push_back(std::move(line));
    return result;
}

}  // namespace cd
