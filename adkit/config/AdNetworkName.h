#pragma once
// AdNetworkName: the ad networks a placement or slot can name. The values are
// part of the configuration contract and never change.
#include <array>
#include <string_view>
#include <utility>

namespace cd {

enum class AdNetworkName : int {
    NONE = -1,  // a text that names no known network
    ADMOB = 0,
    UNITY = 1,
    LUMOADS = 2,  // the game's own cross-promotion interstitial
    APPLOVIN = 3,
    FACEBOOK = 4,
    IRONSOURCE = 5,
    VUNGLE = 6,  // no document text yields it
    MOPUB = 7,
};

// Member names, for scene files and dumps.
inline constexpr std::array<std::pair<std::string_view, AdNetworkName>, 9> kAdNetworkNameMembers{{
    {"NONE", AdNetworkName::NONE},
    {"ADMOB", AdNetworkName::ADMOB},
    {"UNITY", AdNetworkName::UNITY},
    {"LUMOADS", AdNetworkName::LUMOADS},
    {"APPLOVIN", AdNetworkName::APPLOVIN},
    {"FACEBOOK", AdNetworkName::FACEBOOK},
    {"IRONSOURCE", AdNetworkName::IRONSOURCE},
    {"VUNGLE", AdNetworkName::VUNGLE},
    {"MOPUB", AdNetworkName::MOPUB},
}};

}  // namespace cd
