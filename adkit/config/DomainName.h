#pragma once
// DomainName: which configuration server base URL the toolkit uses. NONE
// means no server was chosen: nothing is downloaded.
#include <array>
#include <string_view>
#include <utility>

namespace cd {

enum class DomainName : int {
    NONE = 0,
    DOMAIN_1 = 1,
    DOMAIN_2 = 2,
    DOMAIN_3 = 3,
    DOMAIN_4 = 4,
};

// Member names; the launch event "DomainName_" + member name uses them.
inline constexpr std::array<std::pair<std::string_view, DomainName>, 5> kDomainNameMembers{{
    {"NONE", DomainName::NONE},
    {"DOMAIN_1", DomainName::DOMAIN_1},
    {"DOMAIN_2", DomainName::DOMAIN_2},
    {"DOMAIN_3", DomainName::DOMAIN_3},
    {"DOMAIN_4", DomainName::DOMAIN_4},
}};

}  // namespace cd
