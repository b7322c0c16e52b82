#pragma once
// LumoUtils: document text to enumeration members, and domain to base URL.
// Comparisons are exact (case-sensitive); an absent text matches nothing.
#include <optional>
#include <string>
#include <string_view>

#include "adkit/config/AdNetworkName.h"
#include "adkit/config/BannerPosition.h"
#include "adkit/config/BannerSize.h"
#include "adkit/config/DomainName.h"
#include "adkit/config/PlaceholderName.h"

namespace cd {

class LumoUtils {
  public:
    // "Admob", "Unity", "LumoAds", "Applovin", "Facebook", "IronSource",
    // "Mopub"; anything else is NONE.
    static AdNetworkName GetNetworkNameEnumFromString(const std::optional<std::string>& text);
    // A placement's own name; anything else is NONE.
    static PlaceholderName GetPlaceholderNameEnumFromString(const std::optional<std::string>& text);
    // "TopCentre", "BottomCentre", "TopLeft", "TopRight", "BottomLeft",
    // "BottomRight"; anything else is Top.
    static BannerPosition GetBannerPositionEnumFromString(const std::optional<std::string>& text);
    // "Banner", "MediumRectangle", "IABBanner", "Leaderboard", "SmartBanner";
    // anything else is Banner.
    static BannerSize GetBannerSizeEnumFromString(const std::optional<std::string>& text);
    // The base URL of DOMAIN_1 to DOMAIN_4 (LumoConstants), or "" for any other value.
    static std::string GetDomainStringFromEnum(DomainName domain);
    // The member name of `domain` ("DOMAIN_1"), or its value in decimal when
    // it is no member.
    static std::string GetDomainMemberName(DomainName domain);
};

}  // namespace cd
