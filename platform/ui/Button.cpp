/*
 * Turns a press into binding calls and pointer flags into a tint. Click holds the guard for each
 * press, and ScriptClick checks the same conditions first only to name the reason. The tint is
 * worked out from the current flags on each call, so nothing has to be refreshed when interactable
 * changes.
 */
#include "platform/ui/Button.h"

#include "platform/engine/GameObject.h"

namespace cd {

bool Button::Click() {
    if (!interactable || !enabled() || !gameObject()->activeInHierarchy()) return false;
    // Counted before any callback runs, so a listener reading clickCount() on the first press gets
    // 1.
    ++clickCount_;
    if (onAnyClick) onAnyClick(*this);
    // A binding may hide this button, load a scene or change the list: walk a copy.
    const std::vector<ButtonBinding> bindings = onClick;
    for (const auto& b : bindings)
        b.Invoke();
    return true;
}

Button::State Button::state() const {
    // The first match wins: a held button under the pointer is Pressed, and a non-interactable one
    // is Disabled even while held.
    if (!interactable) return State::Disabled;
    if (held_) return State::Pressed;
    if (hovered_) return State::Highlighted;
    return State::Normal;
}

Color Button::tint() const {
    switch (state()) {
        case State::Normal:
            return normalColor;
        case State::Highlighted:
            return highlightedColor;
        case State::Pressed:
            return pressedColor;
        case State::Disabled:
            return disabledColor;
    }
    return normalColor;
}

bool Button::ScriptClick(GameObject* object, std::string& err) {
    Button* b = object ? object->GetComponent<Button>() : nullptr;
    if (!b) return err = "no Button", false;
    if (!object->activeInHierarchy()) return err = "an inactive button", false;
    if (!b->enabled()) return err = "a disabled button", false;
    if (!b->interactable) return err = "a button that is not interactable", false;
    // On success err keeps whatever the caller had in it.
    return b->Click() || (err = "a button that did not click", false);
}

void Button::Register() {
    TypeRegistry::Get()
        .Component<Button>("Button")
        .Field("interactable", &Button::interactable)
        .Field("onClick", &Button::onClick)
        .Field("normalColor", &Button::normalColor)
        .Field("highlightedColor", &Button::highlightedColor)
        .Field("pressedColor", &Button::pressedColor)
        .Field("disabledColor", &Button::disabledColor)
        .Field("shortcut", &Button::shortcut)
        .Field("firstFocus", &Button::firstFocus)
        .Method("Click", &Button::Click);
}

}  // namespace cd
