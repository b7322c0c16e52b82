#include "app/GameTypes.h"

#include "adkit/AdkitTypes.h"
#include "core/CoreTypes.h"
#include "platform/engine/Reflection.h"

namespace cd {

void RegisterAllTypes() {
    RegisterEngineTypes();
    RegisterCoreTypes();
    RegisterAdkitTypes();
}

}  // namespace cd
