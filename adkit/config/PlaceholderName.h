#pragma once
// PlaceholderName: the named ad placements the game requests. Each member's
// document key is its own name, spelled exactly; the values run 0 to 19 in
// this order.
#include <array>
#include <string_view>
#include <utility>

namespace cd {

enum class PlaceholderName : int {
    NONE = -1,  // a document key that names no placement; never requested
    MainMenuPlay = 0,
    LvlSelectNext = 1,
    ItemSelectNext = 2,
    GamePlayComplete = 3,
    GamePlayFail = 4,
    SettingsBtn = 5,
    HomeBtn = 6,
    RetryBtn = 7,
    PauseBtn = 8,
    Location1 = 9,
    Location2 = 10,
    Location3 = 11,
    Location4 = 12,
    MainMenuRewarded = 13,
    LvlSelectionRewarded = 14,
    ItemSelectionRewarded = 15,
    LvlRetryRewarded = 16,
    RewardedLocation1 = 17,
    RewardedLocation2 = 18,
    RewardedLocation3 = 19,
};

// The twenty placements with their document keys (NONE has no key).
inline constexpr std::array<std::pair<std::string_view, PlaceholderName>, 20>
    kPlaceholderNameMembers{{
        {"MainMenuPlay", PlaceholderName::MainMenuPlay},
        {"LvlSelectNext", PlaceholderName::LvlSelectNext},
        {"ItemSelectNext", PlaceholderName::ItemSelectNext},
        {"GamePlayComplete", PlaceholderName::GamePlayComplete},
        {"GamePlayFail", PlaceholderName::GamePlayFail},
        {"SettingsBtn", PlaceholderName::SettingsBtn},
        {"HomeBtn", PlaceholderName::HomeBtn},
        {"RetryBtn", PlaceholderName::RetryBtn},
        {"PauseBtn", PlaceholderName::PauseBtn},
        {"Location1", PlaceholderName::Location1},
        {"Location2", PlaceholderName::Location2},
        {"Location3", PlaceholderName::Location3},
        {"Location4", PlaceholderName::Location4},
        {"MainMenuRewarded", PlaceholderName::MainMenuRewarded},
        {"LvlSelectionRewarded", PlaceholderName::LvlSelectionRewarded},
        {"ItemSelectionRewarded", PlaceholderName::ItemSelectionRewarded},
        {"LvlRetryRewarded", PlaceholderName::LvlRetryRewarded},
        {"RewardedLocation1", PlaceholderName::RewardedLocation1},
        {"RewardedLocation2", PlaceholderName::RewardedLocation2},
        {"RewardedLocation3", PlaceholderName::RewardedLocation3},
    }};

}  // namespace cd
