/*
 * Switches the owning object's own active flag, and registers the three methods by name for
 * bindings; Toggle flips activeSelf, so a parent's state plays no part in which way it goes.
 */
#include "platform/ui/ActivationToggle.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Reflection.h"

namespace cd {

void ActivationToggle::Show() {
    gameObject()->SetActive(true);
}
void ActivationToggle::Hide() {
    gameObject()->SetActive(false);
}
void ActivationToggle::Toggle() {
    gameObject()->SetActive(!gameObject()->activeSelf());
}

void ActivationToggle::Register() {
    TypeRegistry::Get()
        .Component<ActivationToggle>("ActivationToggle")
        .Method("Show", &ActivationToggle::Show)
        .Method("Hide", &ActivationToggle::Hide)
        .Method("Toggle", &ActivationToggle::Toggle);
}

}  // namespace cd
