#include "state/playerPrefz.h"

#include "platform/engine/Reflection.h"
#include "platform/store/SettingsStore.h"
#include "state/CashMath.h"

namespace cd {

int playerPrefz::getCash() {
    return SettingsStore::Current().GetInt("CASH");
}
void playerPrefz::setCash(int cashi) {
    SettingsStore::Current().SetInt("CASH", cashi);
}

bool playerPrefz::deductCash(int ded) {
    const int cash = getCash();
    if (cash < ded) return false;
    // A negative price would pay the player: held at the top of the range.
    setCash(AddCashSaturating(cash, -static_cast<long long>(ded)));
    return true;
}

void playerPrefz::Register() {
    TypeRegistry::Get()
        .Static<playerPrefz>("playerPrefz")
        .StaticMethod("getCash", &getCash)
        .StaticMethod("setCash", &setCash)
        .StaticMethod("deductCash", &deductCash);
}

}  // namespace cd
