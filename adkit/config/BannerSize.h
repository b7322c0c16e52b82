#pragma once
// BannerSize: the size class of a banner or native rectangle. There is no
// member with value 0, which is the size of a fresh, never parsed slot.
#include <array>
#include <string_view>
#include <utility>

namespace cd {

enum class BannerSize : int {
    NONE = -1,
    Banner = 1,  // also what any unknown document text gives
    MediumRectangle = 2,
    IABBanner = 3,
    Leaderboard = 4,
    SmartBanner = 5,
};

inline constexpr std::array<std::pair<std::string_view, BannerSize>, 6> kBannerSizeMembers{{
    {"NONE", BannerSize::NONE},
    {"Banner", BannerSize::Banner},
    {"MediumRectangle", BannerSize::MediumRectangle},
    {"IABBanner", BannerSize::IABBanner},
    {"Leaderboard", BannerSize::Leaderboard},
    {"SmartBanner", BannerSize::SmartBanner},
}};

}  // namespace cd
