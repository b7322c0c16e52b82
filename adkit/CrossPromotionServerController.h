#pragma once
// CrossPromotionServerController: downloads the cross-promotion of this app
// from the configuration server each time it becomes active: the group query
// and the enabled query, then the group's list of packages ("MoreApps.json"),
// then the icon, interstitial and banner pictures of each package in three
// routines side by side. Each routine hands its finished list to the
// displays through its notification.
//
// Package identifiers from the server become parts of picture addresses and
// store links, so only well-formed ones are used (AppServices::
// IsWellFormedPackageName); any other is skipped with one log line. The
// app's own package is skipped too.
#include <memory>
#include <string>
#include <vector>

#include "adkit/AppDetails.h"
#include "adkit/LumoEvent.h"
#include "platform/engine/Component.h"

namespace cd {

class HttpRequest;

class CrossPromotionServerController : public Component {
  public:
    // Address prefix of an app's page in the Android store (scene setting).
    std::string googleStoreBaseURL = "https://play.google.com/store/apps/details?id=";
    std::string storeBaseURL;
    std::string baseURL;
    std::string packagesURL = "MoreApps.json";
    std::string controllerName = "GroupsController.php?unique_identifier=";
    std::string controllerName2 = "EnableController.php?unique_identifier=";
    std::string crossPromoURL = "CrossPromotion/";
    std::string iconsExtention = ".png";
    std::string iconsURL = "Icons/";
    std::string InterStitialExtention = ".jpg";
    std::string InterStitialURL = "Interstitials/";
    std::string BannerExtention = ".jpg";
    std::string BannerURL = "Banner/";
    std::string group;
    std::string IsEnabled;

    using ListEvent = LumoEvent<std::vector<AppDetails>>;
    static inline ListEvent _onCrossPromoIconLoaded;
    static inline ListEvent _onInterstitialLoaded;
    static inline ListEvent _onCrossPromoBannerLoaded;

    void Awake() override;
    void OnEnable() override;

  private:
    enum class Kind { Icon, Interstitial, Banner };
    Routine GroupRoutine();
    Routine PictureRoutine(Kind kind, std::vector<std::string> packages);
};

}  // namespace cd
