/*
 * Translates document texts into enumeration members through constant tables, and domains into
 * base URLs or names. The four text getters share Lookup and differ only in table and fallback.
 * The base URLs come from the mutable strings in LumoConstants, so that result depends on what was
 * set before the call.
 */
#include "adkit/config/LumoUtils.h"

#include <array>
#include <utility>

#include "adkit/config/LumoConstants.h"

namespace cd {
namespace {

// The size must equal the number of pairs: too small does not compile, while too large leaves an
// extra pair with an empty name and value 0, which an empty text would then match.
constexpr std::array<std::pair<std::string_view, AdNetworkName>, 7> kNetworkTexts{{
    {"Admob", AdNetworkName::ADMOB},
    {"Unity", AdNetworkName::UNITY},
    {"LumoAds", AdNetworkName::LUMOADS},
    {"Applovin", AdNetworkName::APPLOVIN},
    {"Facebook", AdNetworkName::FACEBOOK},
    {"IronSource", AdNetworkName::IRONSOURCE},
    {"Mopub", AdNetworkName::MOPUB},
}};

// The document's texts differ from the member names here: "TopCentre" gives Top, whereas the text
// "Top" matches no pair and reaches Top only through the fallback.
constexpr std::array<std::pair<std::string_view, BannerPosition>, 6> kPositionTexts{{
    {"TopCentre", BannerPosition::Top},
    {"BottomCentre", BannerPosition::Bottom},
    {"TopLeft", BannerPosition::TopLeft},
    {"TopRight", BannerPosition::TopRight},
    {"BottomLeft", BannerPosition::BottomLeft},
    {"BottomRight", BannerPosition::BottomRight},
}};

constexpr std::array<std::pair<std::string_view, BannerSize>, 5> kSizeTexts{{
    {"Banner", BannerSize::Banner},
    {"MediumRectangle", BannerSize::MediumRectangle},
    {"IABBanner", BannerSize::IABBanner},
    {"Leaderboard", BannerSize::Leaderboard},
    {"SmartBanner", BannerSize::SmartBanner},
}};

// Scans the table in order and returns the first exact match. Absent and unknown texts both give
// the fallback, so a caller cannot tell them apart.
template <typename Enum, size_t N>
Enum Lookup(const std::array<std::pair<std::string_view, Enum>, N>& table,
            const std::optional<std::string>& text, Enum fallback) {
    if (!text) return fallback;
    for (const auto& [name, value] : table)
        if (name == *text) return value;
    return fallback;
}

}  // namespace

AdNetworkName LumoUtils::GetNetworkNameEnumFromString(const std::optional<std::string>& text) {
    return Lookup(kNetworkTexts, text, AdNetworkName::NONE);
}

PlaceholderName LumoUtils::GetPlaceholderNameEnumFromString(
    const std::optional<std::string>& text) {
    return Lookup(kPlaceholderNameMembers, text, PlaceholderName::NONE);
}

// With no NONE result here, a misspelt text still yields a usable position: "bottomcentre" gives
// Top.
BannerPosition LumoUtils::GetBannerPositionEnumFromString(const std::optional<std::string>& text) {
    return Lookup(kPositionTexts, text, BannerPosition::Top);
}

BannerSize LumoUtils::GetBannerSizeEnumFromString(const std::optional<std::string>& text) {
    return Lookup(kSizeTexts, text, BannerSize::Banner);
}

// Returns a copy, so a string obtained earlier keeps the old URL after SetDomainBaseURL.
std::string LumoUtils::GetDomainStringFromEnum(DomainName domain) {
    switch (domain) {
        case DomainName::DOMAIN_1:
            return LumoConstants::KEY_DOMAIN_1;
        case DomainName::DOMAIN_2:
            return LumoConstants::KEY_DOMAIN_2;
        case DomainName::DOMAIN_3:
            return LumoConstants::KEY_DOMAIN_3;
        case DomainName::DOMAIN_4:
            return LumoConstants::KEY_DOMAIN_4;
        default:
            return "";
    }
}

std::string LumoUtils::GetDomainMemberName(DomainName domain) {
    for (const auto& [name, value] : kDomainNameMembers)
        if (value == domain) return std::string(name);
    // Reached when the table has no pair for the value; the cast is needed because an enum class
    // does not convert to int by itself.
    return std::to_string(static_cast<int>(domain));
}

}  // namespace cd
