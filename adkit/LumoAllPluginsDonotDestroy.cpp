/*
 * Keeps one holder reachable through `current`, set either by the first Awake or by a scene search
 * in instance(), whichever comes first.
 */
#include "adkit/LumoAllPluginsDonotDestroy.h"

#include "platform/engine/World.h"

namespace cd {

LumoAllPluginsDonotDestroy* LumoAllPluginsDonotDestroy::instance() {
    if (current != nullptr) return current;
    if (auto* found = FindObjectOfType<LumoAllPluginsDonotDestroy>(true)) {
        current = found;
        DontDestroyOnLoad(found->gameObject());
    }
    return current;
}

DomainName LumoAllPluginsDonotDestroy::ChosenDomain() {
    const LumoAllPluginsDonotDestroy* holder = instance();
    return holder != nullptr ? holder->_domianNameURL : DomainName::NONE;
}

// Only the registered holder clears `current`; destroying another one leaves the registration
// intact, and no dangling pointer remains.
LumoAllPluginsDonotDestroy::~LumoAllPluginsDonotDestroy() {
    if (current == this) current = nullptr;
}

void LumoAllPluginsDonotDestroy::Awake() {
    if (current == nullptr) current = this;
}

void LumoAllPluginsDonotDestroy::Start() {
    DontDestroyOnLoad(gameObject());
}

}  // namespace cd
