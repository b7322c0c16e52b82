/*
 * Asks the server for this app's group and whether promotion is enabled, looks up the group's
 * packages and downloads their pictures. GroupRoutine makes its requests one after another and
 * stops at the first failed check; it then starts three PictureRoutine runs that work
 * independently. Each run registers its pictures in the sprite library and raises one notification
 * with the apps that succeeded. baseURL has to be complete before the first request, since every
 * address is built on it.
 */
#include "adkit/CrossPromotionServerController.h"

#include "adkit/LumoAllPluginsDonotDestroy.h"
#include "adkit/LumoLogsManager.h"
#include "adkit/LumoQuery.h"
#include "adkit/config/LumoUtils.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/JsonReader.h"
#include "platform/net/Picture.h"
#include "platform/services/AppServices.h"
#include "platform/services/DevLog.h"
#include "platform/ui/SpriteLibrary.h"

namespace cd {
namespace {

struct KindTexts {
    const char* start;
    const char* error;
    const char* sprite;
};

}  // namespace

void CrossPromotionServerController::Awake() {
    storeBaseURL = googleStoreBaseURL;
}

// Builds baseURL from the chosen domain again at each activation, so the crossPromoURL part is
// appended once and does not pile up. Without a domain nothing is requested.
void CrossPromotionServerController::OnEnable() {
    baseURL = LumoUtils::GetDomainStringFromEnum(LumoAllPluginsDonotDestroy::ChosenDomain());
    if (baseURL.empty()) {
        LumoLogsManager::instance().DebugLogError(
            *this, "Dear Developer Select Domain Name For Cross Promotion");
        return;
    }
    baseURL += crossPromoURL;
    if (StartCoroutine(GroupRoutine()) == 0)
        DevLog::Warning("CrossPromotionServerController: the group download did not start");
}

// Polls each request once per frame, so the game keeps running during the download. The group
// reply is checked after both queries are done.
Routine CrossPromotionServerController::GroupRoutine() {
    LumoLogsManager& log = LumoLogsManager::instance();
    const std::string pkg(AppServices::PackageIdentifier());
    HttpRequest groupRequest(HttpRequestDef{baseURL + controllerName + pkg});
    HttpRequest enabledRequest(HttpRequestDef{baseURL + controllerName2 + pkg});
    groupRequest.Send();
    while (!groupRequest.IsDone())
        co_await NextFrame();
    enabledRequest.Send();
    while (!enabledRequest.IsDone())
        co_await NextFrame();
    if (groupRequest.IsHttpError() || groupRequest.IsNetworkError()) {
        log.DebugLogError(*this, groupRequest.Error());
        co_return;
    }
    group = groupRequest.Text();
    IsEnabled = enabledRequest.Text();
    // The reply later serves as the key into the list document, so a text without "Group" in it
    // ends the routine here.
    if (group.find("Group") == std::string::npos) {
        log.DebugLogError(*this, "Package name missmatch");
        co_return;
    }
    // The comparison is exact: an empty reply or "1" with a trailing line break also counts as
    // disabled.
    if (IsEnabled != "1") {
        log.DebugLog(*this, "Cross Promotion Is Disabled From Server Side");
        co_return;
    }
    // The list routine runs inside this one (the same object owns both).
    HttpRequest listRequest(HttpRequestDef{baseURL + packagesURL + LumoQuery::RandomSuffix()});
    listRequest.Send();
    while (!listRequest.IsDone())
        co_await NextFrame();
    if (listRequest.IsHttpError() || listRequest.IsNetworkError()) {
        DevLog::Info(listRequest.Error());
        co_return;
    }
    const std::optional<JsonValue> document = JsonReader::ParseObject(listRequest.Text());
    std::vector<std::string> packages;
    // An unreadable document, an absent group or a value that is not an array leaves packages
    // empty. The picture routines then end without a notification.
    const JsonValue* entry = document ? JsonReader::Find(*document, group) : nullptr;
    if (entry != nullptr && entry->is_array()) {
        for (const JsonValue& item : *entry) {
            if (!item.is_string() ||
                !AppServices::IsWellFormedPackageName(item.get_ref<const std::string&>())) {
                // An item that is not a string is dumped as JSON, so that the log line can still
                // show what arrived.
                const std::string shown =
                    item.is_string() ? item.get<std::string>() : JsonReader::Dump(item);
                log.DebugLog(*this, "Skipped malformed package identifier: \"" +
                                        AppServices::Abbreviate(shown) + "\"");
                continue;
            }
            packages.push_back(item.get<std::string>());
        }
    }
    // Each routine takes its own copy of packages, because the local vector is gone once this
    // routine ends.
    StartCoroutine(PictureRoutine(Kind::Icon, packages));
    StartCoroutine(PictureRoutine(Kind::Interstitial, packages));
    StartCoroutine(PictureRoutine(Kind::Banner, packages));
}

// Loads the pictures of one kind one after another, so the finished list keeps the server's order.
// A failed download or an undecodable picture drops that package for this kind alone. For an icon
// the address is baseURL, "Icons/", the package, ".png" and the random suffix.
Routine CrossPromotionServerController::PictureRoutine(Kind kind,
                                                       std::vector<std::string> packages) {
    LumoLogsManager& log = LumoLogsManager::instance();
    const KindTexts texts = kind == Kind::Icon ? KindTexts{"icon Loading start For Package .... ",
                                                           "Load Cross Promo Icon Error: ", "icon"}
                            : kind == Kind::Interstitial
                                ? KindTexts{"interstitial Loading start For Package .... ",
                                            "LoadInterstitials: ", "interstitial"}
                                : KindTexts{"Banner Loading start For Package .... ",
                                            "Load Cross Promo Banner Error: ", "banner"};
    const std::string& folder = kind == Kind::Icon           ? iconsURL
                                : kind == Kind::Interstitial ? InterStitialURL
                                                             : BannerURL;
    const std::string& extension = kind == Kind::Icon           ? iconsExtention
                                   : kind == Kind::Interstitial ? InterStitialExtention
                                                                : BannerExtention;
    const std::string own(AppServices::PackageIdentifier());
    std::vector<AppDetails> list;
    for (const std::string& package : packages) {
        if (package == own) continue;
        log.DebugLog(*this, texts.start + package);
        HttpRequest request(
            HttpRequestDef{baseURL + folder + package + extension + LumoQuery::RandomSuffix()});
        request.Send();
        while (!request.IsDone())
            co_await NextFrame();
        if (request.IsHttpError() || request.IsNetworkError()) {
            log.DebugLog(*this, texts.error + request.Error());
            continue;
        }
        std::optional<Picture> picture = Picture::Decode(request.Bytes());
        if (!picture) {
            log.DebugLog(*this, texts.error + std::string("not a PNG or JPEG picture"));
            continue;
        }
        // The kind is part of the sprite name, so the icon, interstitial and banner of one package
        // do not replace each other: "crosspromo/icon/" and "crosspromo/banner/" stay separate
        // entries.
        const std::string sprite = std::string("crosspromo/") + texts.sprite + "/" + package;
        RgbaImage image;
        image.width = picture->Width();
        image.height = picture->Height();
        image.pixels = picture->Pixels();
        SpriteLibrary::AddPicture(sprite, std::move(image));
        list.push_back(AppDetails{storeBaseURL + package, package, sprite});
    }
    // With no usable picture the notification is left out, so listeners are not handed an empty
    // list.
    if (list.empty()) co_return;
    ListEvent& done = kind == Kind::Icon           ? _onCrossPromoIconLoaded
                      : kind == Kind::Interstitial ? _onInterstitialLoaded
                                                   : _onCrossPromoBannerLoaded;
    done.Raise(list);
}

}  // namespace cd
