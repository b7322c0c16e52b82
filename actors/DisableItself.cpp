/*
 * Starts a countdown coroutine each time the component is enabled and deactivates the whole
 * object, not just this component, when it ends.
 */
#include "actors/DisableItself.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"

namespace cd {

void DisableItself::OnEnable() {
    StartCoroutine(HideLater());
}

Routine DisableItself::HideLater() {
    co_await WaitForSeconds(kDelay);
    gameObject()->SetActive(false);
}

void DisableItself::Register() {
    TypeRegistry::Get().Component<DisableItself>("DisableItself");
}

}  // namespace cd
