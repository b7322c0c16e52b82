#pragma once
// BannerPosition: where a banner or native rectangle sits on screen.
#include <array>
#include <string_view>
#include <utility>

namespace cd {

enum class BannerPosition : int {
    NONE = -1,
    Top = 0,  // also what any unknown document text gives
    Bottom = 1,
    TopLeft = 2,
    TopRight = 3,
    BottomLeft = 4,
    BottomRight = 5,
    Center = 6,  // no document text yields it
};

inline constexpr std::array<std::pair<std::string_view, BannerPosition>, 8> kBannerPositionMembers{{
    {"NONE", BannerPosition::NONE},
    {"Top", BannerPosition::Top},
    {"Bottom", BannerPosition::Bottom},
    {"TopLeft", BannerPosition::TopLeft},
    {"TopRight", BannerPosition::TopRight},
    {"BottomLeft", BannerPosition::BottomLeft},
    {"BottomRight", BannerPosition::BottomRight},
    {"Center", BannerPosition::Center},
}};

}  // namespace cd
