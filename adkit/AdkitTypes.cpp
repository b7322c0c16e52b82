#include "adkit/AdkitTypes.h"

#include <array>
#include <optional>
#include <string>
#include <utility>

#include "adkit/LumoAdsManager.h"
#include "adkit/LumoAllPluginsDonotDestroy.h"
#include "adkit/LumoAnalyticsDemo.h"
#include "adkit/LumoAnalyticsManager.h"
#include "adkit/config/AdNetworkName.h"
#include "adkit/config/BannerPosition.h"
#include "adkit/config/BannerSize.h"
#include "adkit/config/DomainName.h"
#include "adkit/config/PlaceholderName.h"
#include "platform/engine/Reflection.h"

namespace cd {
namespace {

// Identifier records as scene values: an object of the record's field names
// with texts ({"_FlurryID": "KEY"}); a missing field is absent. Scripts read
// the same object as compact JSON text and may set it from one.
template <class Record, size_t N>
struct IdRecordCodec {
    using Fields = std::array<std::pair<const char*, std::optional<std::string> Record::*>, N>;

    static bool Load(const Fields& fields, const Json& j, Record& out, std::string& err) {
        if (!j.is_object()) return err = "expected an object of identifier texts", false;
        Record r;
        for (auto it = j.begin(); it != j.end(); ++it) {
            auto* field = Find(fields, it.key());
            if (field == nullptr) return err = "unknown identifier '" + it.key() + "'", false;
            if (it->is_null()) continue;
            if (!it->is_string()) return err = "identifier '" + it.key() + "' is not a text", false;
            r.*(field->second) = it->template get<std::string>();
        }
        out = std::move(r);
        return true;
    }
    static ScriptValue Get(const Fields& fields, const Record& r) {
        Json j = Json::object();
        for (const auto& [name, member] : fields)
            if (r.*member) j[name] = *(r.*member);
        return j.dump();
    }
    static bool Set(const Fields& fields, Record& out, const ScriptValue& v, std::string& err) {
        const std::string* text = v.AsText();
        if (text == nullptr) return err = "expected a JSON object text", false;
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

}  // namespace reflect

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

    r.Component<LumoAdsManager>("LumoAdsManager")
        .Field("_LumoLogs", &LumoAdsManager::_LumoLogs)
        .Field("_AllEnabled", &LumoAdsManager::_AllEnabled)
        .Field("_TestMode", &LumoAdsManager::_TestMode)
        .Field("_lumoAdNetworkIDS", &LumoAdsManager::_lumoAdNetworkIDS)
        .Field("isFromAwake", &LumoAdsManager::isFromAwake)
        .Method("ReadJsonAdsDataFromFile", &LumoAdsManager::ReadJsonAdsDataFromFile)
        .Instance(&LumoAdsManager::instance);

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
