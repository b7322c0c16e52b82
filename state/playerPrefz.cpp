#include "state/playerPrefz.h"

#include "platform/engine/Reflection.h"
#include "platform/store/SettingsStore.h"

namespace cd {

int playerPrefz::getCash() {
    return SettingsStore::Current().GetInt("CASH");
}
void playerPrefz::setCash(int cashi) {
    SettingsStore::Current().SetInt("CASH", cashi);
}

void playerPrefz::Register() {
    TypeRegistry::Get()
        .Static<playerPrefz>("playerPrefz")
        .StaticMethod("getCash", &getCash)
        .StaticMethod("setCash", &setCash);
}

}  // namespace cd
