#pragma once
// Cash arithmetic of the wallet: the stored balance is a 32-bit integer, and
// every addition (level rewards, deliveries, video rewards, wallet
// operations) stops at its top instead of wrapping to a negative balance.
#include <climits>

namespace cd {

// `cash` plus `amount`, held within [INT_MIN, INT_MAX]. Subtractions pass a
// negative amount; the caller decides how low a balance may go.
inline int AddCashSaturating(int cash, long long amount) {
    if (amount > static_cast<long long>(INT_MAX) - cash) return INT_MAX;
    if (amount < static_cast<long long>(INT_MIN) - cash) return INT_MIN;
    return static_cast<int>(cash + amount);
}

}  // namespace cd
