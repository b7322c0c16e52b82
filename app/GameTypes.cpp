#include "app/GameTypes.h"

#include "core/CoreTypes.h"
#include "platform/engine/Reflection.h"

namespace cd {

void RegisterAllTypes() {
    RegisterEngineTypes();
    RegisterCoreTypes();
}

}  // namespace cd
