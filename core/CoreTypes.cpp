#include "core/CoreTypes.h"

#include "core/Constants.h"
#include "core/playerPrefz.h"

namespace cd {

void RegisterCoreTypes() {
    Constants::Register();
    playerPrefz::Register();
}

}  // namespace cd
