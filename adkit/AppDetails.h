#pragma once
// AppDetails: one promoted app: its store page, its package identifier and
// its picture (the name under which the decoded icon, interstitial or banner
// picture is kept in the sprite library).
#include <string>

namespace cd {

struct AppDetails {
    std::string url;
    std::string packageName;
    std::string icon;
};

}  // namespace cd
