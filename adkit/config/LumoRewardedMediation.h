#pragma once
// LumoRewardedMediation: the rewarded video placements in document order.
#include <vector>

#include "adkit/config/PlaceHolder.h"

namespace cd {

struct LumoRewardedMediation {
    std::vector<PlaceHolder> _placeHolder;

    bool operator==(const LumoRewardedMediation&) const = default;
};

}  // namespace cd
