/*
 * Tells the engine's type registry which fields, methods and enumerators of the toolkit can be
 * reached by name. RegisterAdkitTypes makes a chain of calls for each component, pairing texts
 * with member pointers. Record types get a reflect::Codec, which turns JSON into a record (Load)
 * and exchanges script values with it (Get, Set). The two identifier records share IdRecordCodec,
 * driven by a table of names and members, while CrossPromoModel is handled field by field.
 */
#include "adkit/AdkitTypes.h"

#include <array>
#include <optional>
#include <string>
#include <utility>

#include "adkit/CrossPromoBanner.h"
#include "adkit/CrossPromoClientController.h"
#include "adkit/CrossPromoInterstitial.h"
#include "adkit/CrossPromotionServerController.h"
#include "adkit/DesktopAdNetworks.h"
#include "adkit/DesktopAdWidgets.h"
#include "adkit/LumoAdsManager.h"
#include "adkit/LumoAllPluginsDonotDestroy.h"
#include "adkit/LumoAnalyticsDemo.h"
#include "adkit/LumoAnalyticsManager.h"
#include "adkit/LumoNativeAlertAndroid.h"
#include "adkit/config/AdNetworkName.h"
#include "adkit/config/BannerPosition.h"
#include "adkit/config/BannerSize.h"
#include "adkit/config/DomainName.h"
#include "adkit/config/PlaceholderName.h"
#include "platform/engine/Reflection.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace cd {
namespace {

// Identifier records as scene values: an object of the record's field names
// with texts ({"_FlurryID": "KEY"}); a missing field is absent. Scripts read
// the same object as compact JSON text and may set it from one.
template <class Record, size_t N>
struct IdRecordCodec {
    using Fields = std::array<std::pair<const char*, std::optional<std::string> Record::*>, N>;

    // Builds the record in r and moves it to out only after every key has passed, so a refused
    // object leaves out as it was. A load replaces rather than merges: with {"_FlurryID": "KEY"},
    // _OneSignalID takes the value of a fresh record, not the one out held.
    static bool Load(const Fields& fields, const Json& j, Record& out, std::string& err) {
        // The comma expression stores the message in err first and then returns false; the other
        // refusals here use the same form.
        if (!j.is_object()) return err = "expected an object of identifier texts", false;
        Record r;
        for (auto it = j.begin(); it != j.end(); ++it) {
            auto* field = Find(fields, it.key());
            if (field == nullptr) return err = "unknown identifier '" + it.key() + "'", false;
            // A null counts as a missing field, but only after the name check, so an unknown key
            // is refused even when its value is null.
            if (it->is_null()) continue;
            if (!it->is_string()) return err = "identifier '" + it.key() + "' is not a text", false;
            r.*(field->second) = it->template get<std::string>();
        }
        out = std::move(r);
        return true;
    }
    static ScriptValue Get(const Fields& fields, const Record& r) {
        // Starting from an explicit object makes a record with no identifiers read as {}, which
        // Load accepts; a default Json would dump as null and be refused.
        Json j = Json::object();
        // An absent optional is skipped while an empty text is written as "", so the two stay
        // distinct in the result.
        for (const auto& [name, member] : fields)
            if (r.*member) j[name] = *(r.*member);
        return j.dump();
    }
    static bool Set(const Fields& fields, Record& out, const ScriptValue& v, std::string& err) {
        const std::string* text = v.AsText();
        if (text == nullptr) return err = "expected a JSON object text", false;
        // The third argument turns parse exceptions off, so broken text comes back as a discarded
        // value and is reported below. Text such as [1] parses and is refused later by Load, as it
        // is not an object.
        const Json j = Json::parse(*text, nullptr, false);
        if (j.is_discarded()) return err = "expected a JSON object text, got " + *text, false;
        return Load(fields, j, out, err);
    }

  private:
    static const typename Fields::value_type* Find(const Fields& fields, const std::string& key) {
        for (const auto& f : fields)
            if (key == f.first) return &f;
        return nullptr;
    }
};

using NetworkIdsCodec = IdRecordCodec<LumoAdNetworkIDS, 16>;
// The 16 in NetworkIdsCodec must equal the number of rows. An extra row does not compile, but a
// missing one leaves a last entry with a null name, which Find would compare with a key. A new
// identifier therefore needs its row and a higher count together.
const NetworkIdsCodec::Fields kNetworkIdFields{{
    {"_admobAppID", &LumoAdNetworkIDS::_admobAppID},
    {"_admobBannerID", &LumoAdNetworkIDS::_admobBannerID},
    {"_admobBannerID2", &LumoAdNetworkIDS::_admobBannerID2},
    {"_admobInterstitialID", &LumoAdNetworkIDS::_admobInterstitialID},
    {"_admobInterstitialIDHigh", &LumoAdNetworkIDS::_admobInterstitialIDHigh},
    {"_admobRewardedID", &LumoAdNetworkIDS::_admobRewardedID},
    {"_admobNativeRectID", &LumoAdNetworkIDS::_admobNativeRectID},
    {"_unityAppID", &LumoAdNetworkIDS::_unityAppID},
    {"_fbBannerID", &LumoAdNetworkIDS::_fbBannerID},
    {"_fbInterID", &LumoAdNetworkIDS::_fbInterID},
    {"_fbRewardedID", &LumoAdNetworkIDS::_fbRewardedID},
    {"_ISAPPID", &LumoAdNetworkIDS::_ISAPPID},
    {"_AppLovinSDKKey", &LumoAdNetworkIDS::_AppLovinSDKKey},
    {"_MopubBannerID", &LumoAdNetworkIDS::_MopubBannerID},
    {"_MopubInterstitialID", &LumoAdNetworkIDS::_MopubInterstitialID},
    {"_MopubRewardedID", &LumoAdNetworkIDS::_MopubRewardedID},
}};

using AnalyticsIdsCodec = IdRecordCodec<LumoAdAnalyticsIDS, 2>;
const AnalyticsIdsCodec::Fields kAnalyticsIdFields{{
    {"_FlurryID", &LumoAdAnalyticsIDS::_FlurryID},
    {"_OneSignalID", &LumoAdAnalyticsIDS::_OneSignalID},
}};

// Turns a name table into the owned names and plain ints passed to TypeRegistry::Enum. The number
// is the enumerator's own value, not its place in the table, so reordering rows does not change a
// value.
template <class E, size_t N>
std::vector<std::pair<std::string, int>> Members(
    const std::array<std::pair<std::string_view, E>, N>& table) {
    std::vector<std::pair<std::string, int>> out;
    for (const auto& [name, value] : table)
        out.emplace_back(std::string(name), static_cast<int>(value));
    return out;
}

}  // namespace

namespace reflect {

// Forwards to NetworkIdsCodec with its table. The LoadContext stays unused, since the values are
// plain texts. A specialisation must be declared before its first use, so it belongs above
// RegisterAdkitTypes, which registers a member of this type.
template <>
struct Codec<LumoAdNetworkIDS> {
    static std::string Name() { return "LumoAdNetworkIDS"; }
    static bool Load(const Json& j, LumoAdNetworkIDS& out, LoadContext&, std::string& err) {
        return NetworkIdsCodec::Load(kNetworkIdFields, j, out, err);
    }
    static ScriptValue Get(const LumoAdNetworkIDS& r) {
        return NetworkIdsCodec::Get(kNetworkIdFields, r);
    }
    static bool Set(LumoAdNetworkIDS& out, const ScriptValue& v, std::string& err) {
        return NetworkIdsCodec::Set(kNetworkIdFields, out, v, err);
    }
};

// Same forwarding for the two analytics identifiers. Set replaces the whole record, so a script
// that wants to alter one identifier must send the other along with it.
template <>
struct Codec<LumoAdAnalyticsIDS> {
    static std::string Name() { return "LumoAdAnalyticsIDS"; }
    static bool Load(const Json& j, LumoAdAnalyticsIDS& out, LoadContext&, std::string& err) {
        return AnalyticsIdsCodec::Load(kAnalyticsIdFields, j, out, err);
    }
    static ScriptValue Get(const LumoAdAnalyticsIDS& r) {
        return AnalyticsIdsCodec::Get(kAnalyticsIdFields, r);
    }
    static bool Set(LumoAdAnalyticsIDS& out, const ScriptValue& v, std::string& err) {
        return AnalyticsIdsCodec::Set(kAnalyticsIdFields, out, v, err);
    }
};

template <>
struct Codec<CrossPromoModel> {
    static std::string Name() { return "CrossPromoModel"; }
    // Each known key is handed to the codec of its field's type, and a key left out keeps the
    // value that a fresh CrossPromoModel has. The first failure ends the load before out is
    // assigned.
    static bool Load(const Json& j, CrossPromoModel& out, LoadContext& ctx, std::string& err) {
        if (!j.is_object()) return err = "expected an object of the screen's icon place", false;
        CrossPromoModel m;
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            bool ok = true;
            if (key == "_screenName")
                ok = Codec<ScreeName>::Load(*it, m._screenName, ctx, err);
            else if (key == "hideButtonShowstatus")
                ok = Codec<StatusOfCrossButtonShow>::Load(*it, m.hideButtonShowstatus, ctx, err);
            else if (key == "iconPosition")
                ok = Codec<Vector3>::Load(*it, m.iconPosition, ctx, err);
            else if (key == "iconSize")
                ok = Codec<Vector2>::Load(*it, m.iconSize, ctx, err);
            else
                return err = "unknown field '" + key + "' of CrossPromoModel", false;
            // Puts the field in front of the inner message, so a failure inside iconSize reads
            // "iconSize: " followed by what Codec<Vector2> reported.
            if (!ok) return err = key + ": " + err, false;
        }
        out = m;
        return true;
    }
    // Reports only the two enumerations, as numbers: screen 2 with status 1 reads as
    // {"_screenName":2,"hideButtonShowstatus":1}. The icon's position and size are left out, so
    // the text is not a full copy of the model.
    static ScriptValue Get(const CrossPromoModel& m) {
        return "{\"_screenName\":" + std::to_string(static_cast<int>(m._screenName)) +
               ",\"hideButtonShowstatus\":" +
               std::to_string(static_cast<int>(m.hideButtonShowstatus)) + "}";
    }
    // Refuses every value and leaves the model untouched, so scripts can read but not write it.
    static bool Set(CrossPromoModel&, const ScriptValue&, std::string& err) {
        return err = "CrossPromoModel is set in scene files only", false;
    }
};

}  // namespace reflect

// The texts are the names under which scene files and scripts know the members, so spellings such
// as _domianNameURL have to stay even if a C++ member is renamed. The compiler checks the member
// pointers but not the texts.
void RegisterAdkitTypes() {
    TypeRegistry& r = TypeRegistry::Get();
    r.Enum<DomainName>("DomainName", Members(kDomainNameMembers));
    r.Enum<AdNetworkName>("AdNetworkName", Members(kAdNetworkNameMembers));
    r.Enum<BannerPosition>("BannerPosition", Members(kBannerPositionMembers));
    r.Enum<BannerSize>("BannerSize", Members(kBannerSizeMembers));
    r.Enum<PlaceholderName>("PlaceholderName", Members(kPlaceholderNameMembers));

    r.Component<LumoAllPluginsDonotDestroy>("LumoAllPluginsDonotDestroy")
        .Field("_domianNameURL", &LumoAllPluginsDonotDestroy::_domianNameURL)
        .Instance(&LumoAllPluginsDonotDestroy::current);

    // These numbers are written by hand and must match the C++ enumerators. ShowIcons uses the
    // screen's number as the index into _crossPromoModel, so GamePlay, 2, selects the third entry
    // of that list.
    r.Enum<ScreeName>("ScreeName",
                      {{"MainMenu", 0}, {"Loading", 1}, {"GamePlay", 2}, {"ItemSelection", 3}});
    r.Enum<StatusOfCrossButtonShow>("StatusOfCrossButtonShow", {{"NO", 0}, {"YES", 1}});

    // ShowInterstitial and ShowRewardedVideo are paired with the members ShowInterstitialAt and
    // ShowRewardedVideoAt, so a call by the short name runs the At form. The _lumoAdNetworkIDS
    // field has the identifier codec above.
    r.Component<LumoAdsManager>("LumoAdsManager")
        .Field("_LumoLogs", &LumoAdsManager::_LumoLogs)
        .Field("_AllEnabled", &LumoAdsManager::_AllEnabled)
        .Field("_TestMode", &LumoAdsManager::_TestMode)
        .Field("_lumoAdNetworkIDS", &LumoAdsManager::_lumoAdNetworkIDS)
        .Field("isFromAwake", &LumoAdsManager::isFromAwake)
        .Field("_isDevBannerHide", &LumoAdsManager::_isDevBannerHide)
        .Field("_isDevNativeHide", &LumoAdsManager::_isDevNativeHide)
        .Field("_isCrossInterVisible", &LumoAdsManager::_isCrossInterVisible)
        .Field("_isHighECP", &LumoAdsManager::_isHighECP)
        .Field("UnityAdRewardPlacement", &LumoAdsManager::UnityAdRewardPlacement)
        .Field("UnityAdVideoPlacement", &LumoAdsManager::UnityAdVideoPlacement)
        .Field("UnityAdBannerPlacement", &LumoAdsManager::UnityAdBannerPlacement)
        .Field("_currentBannerNetwork", &LumoAdsManager::_currentBannerNetwork)
        .Field("_currentBannerNetwork2", &LumoAdsManager::_currentBannerNetwork2)
        .Field("_currentNativeRectNetwork", &LumoAdsManager::_currentNativeRectNetwork)
        .Method("ReadJsonAdsDataFromFile", &LumoAdsManager::ReadJsonAdsDataFromFile)
        .Method("ShowInterstitial", &LumoAdsManager::ShowInterstitialAt)
        .Method("ShowRewardedVideo", &LumoAdsManager::ShowRewardedVideoAt)
        .Method("showBanner", &LumoAdsManager::showBanner)
        .Method("hideBanner", &LumoAdsManager::hideBanner)
        .Method("showBanner2", &LumoAdsManager::showBanner2)
        .Method("hideBanner2", &LumoAdsManager::hideBanner2)
        .Method("showNativeRect", &LumoAdsManager::showNativeRect)
        .Method("hideNativeRect", &LumoAdsManager::hideNativeRect)
        .Method("destroyBanner", &LumoAdsManager::destroyBanner)
        .Method("destroyBanner2", &LumoAdsManager::destroyBanner2)
        .Method("destroyNativeRect", &LumoAdsManager::destroyNativeRect)
        .Instance(&LumoAdsManager::instance);

    r.Component<CrossPromotionServerController>("CrossPromotionServerController")
        .Field("googleStoreBaseURL", &CrossPromotionServerController::googleStoreBaseURL)
        .Field("storeBaseURL", &CrossPromotionServerController::storeBaseURL)
        .Field("baseURL", &CrossPromotionServerController::baseURL)
        .Field("group", &CrossPromotionServerController::group)
        .Field("IsEnabled", &CrossPromotionServerController::IsEnabled);

    r.Component<CrossPromoInterstitial>("CrossPromoInterstitial")
        .Field("_interstitialPanel", &CrossPromoInterstitial::_interstitialPanel)
        .Field("_installButton", &CrossPromoInterstitial::_installButton)
        .Field("_adImage", &CrossPromoInterstitial::_adImage)
        .Field("currentIndex", &CrossPromoInterstitial::currentIndex)
        .Field("_isLoaded", &CrossPromoInterstitial::_isLoaded)
        .Field("currentURL", &CrossPromoInterstitial::currentURL)
        .Field("currentPackage", &CrossPromoInterstitial::currentPackage)
        .Field("imprCount", &CrossPromoInterstitial::imprCount)
        .Field("maxCount", &CrossPromoInterstitial::maxCount)
        .Method("showInterstitial", &CrossPromoInterstitial::showInterstitial)
        .Method("hideInterstitial", &CrossPromoInterstitial::hideInterstitial)
        .Method("OnClick", &CrossPromoInterstitial::OnClick)
        .Instance(&CrossPromoInterstitial::Instance);

    // The text ShowIcons leads to ShowIconsAt, not to ShowIcons(ScreeName). "OnClick" is also the
    // text that Start puts into the button's binding, so the two must change together.
    r.Component<CrossPromoClientController>("CrossPromoClientController")
        .Field("_crossPromoModel", &CrossPromoClientController::_crossPromoModel)
        .Field("_crossPromoBtn", &CrossPromoClientController::_crossPromoBtn)
        .Field("_Bagde", &CrossPromoClientController::_Bagde)
        .Field("_CrossPromoPannel", &CrossPromoClientController::_CrossPromoPannel)
        .Field("_hideButton", &CrossPromoClientController::_hideButton)
        .Field("currentIndex", &CrossPromoClientController::currentIndex)
        .Field("currentURL", &CrossPromoClientController::currentURL)
        .Field("currentPackage", &CrossPromoClientController::currentPackage)
        .Field("HideFlag", &CrossPromoClientController::HideFlag)
        .Method("ShowIcons", &CrossPromoClientController::ShowIconsAt)
        .Method("HideIcons", &CrossPromoClientController::HideIcons)
        .Method("HideBtnClick", &CrossPromoClientController::HideBtnClick)
        .Method("ShowIconsAfterHiddenInterval",
                &CrossPromoClientController::ShowIconsAfterHiddenInterval)
        .Method("OnClick", &CrossPromoClientController::OnClick)
        .Instance(&CrossPromoClientController::Instance);

    // Instance gets the address of the static pointer, which starts as null and is filled when a
    // banner wakes; its value at start-up would be of no use.
    r.Component<CrossPromoBanner>("CrossPromoBanner")
        .Field("_crossPromoBtn", &CrossPromoBanner::_crossPromoBtn)
        .Field("_CrossPromoPannel", &CrossPromoBanner::_CrossPromoPannel)
        .Field("currentIndex", &CrossPromoBanner::currentIndex)
        .Field("currentURL", &CrossPromoBanner::currentURL)
        .Field("currentPackage", &CrossPromoBanner::currentPackage)
        .Method("ShowCrossPromoBanner", &CrossPromoBanner::ShowCrossPromoBanner)
        .Method("HideCrossPromoBanner", &CrossPromoBanner::HideCrossPromoBanner)
        .Method("OnClick", &CrossPromoBanner::OnClick)
        .Instance(&CrossPromoBanner::Instance);

    r.Component<LumoNativePopup_Example>("LumoNativePopup_Example")
        .Method("showPopup", &LumoNativePopup_Example::showPopup);
    r.Static<LumoNativeAlertAndroid>("LumoNativeAlertAndroid")
        .StaticMethod("showAlertBox", &LumoNativeAlertAndroid::showAlertBox);
    r.Static<LumoNativeAlert>("LumoNativeAlert")
        .StaticMethod("showAlertBox", &LumoNativeAlert::showAlertBox);

    r.Component<DesktopAdOverlay>("DesktopAdOverlay")
        .Method("Close", &DesktopAdOverlay::Close)
        .Method("Skip", &DesktopAdOverlay::Skip);
    r.Component<DesktopAlertBox>("DesktopAlertBox")
        .Field("message", &DesktopAlertBox::message)
        .Method("OK", &DesktopAlertBox::OK);
    // A static call, so it does not need the object that AdNetworks::UseDesktop creates.
    DesktopAdNetworks::Register();

    // LogEvent is overloaded, so a bare member pointer would be ambiguous; the cast picks the form
    // taking one text.
    r.Component<LumoAnalyticsManager>("LumoAnalyticsManager")
        .Field("isFromAwake", &LumoAnalyticsManager::isFromAwake)
        .Field("_AnalyticsEnabled", &LumoAnalyticsManager::_AnalyticsEnabled)
        .Field("_DebugMode", &LumoAnalyticsManager::_DebugMode)
        .Field("_adAnalyticsIDS", &LumoAnalyticsManager::_adAnalyticsIDS)
        .Method("LogEvent", static_cast<void (LumoAnalyticsManager::*)(const std::string&)>(
                                &LumoAnalyticsManager::LogEvent))
        .Method("ReadJsonAdsDataFromFile", &LumoAnalyticsManager::ReadJsonAdsDataFromFile)
        .Instance(&LumoAnalyticsManager::instance);

    r.Component<LumoAnalyticsDemo>("LumoAnalyticsDemo")
        .Method("FlurryEventsBtnClick", &LumoAnalyticsDemo::FlurryEventsBtnClick);
}

}  // namespace cd
