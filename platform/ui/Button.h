#pragma once
// Button: runs its `onClick` bindings when pressed. A press by the mouse or a
// finger (press and release over the button, UiSystem) and a press by a
// script or test (ScriptClick) both end in Click(), which does nothing
// unless the button is interactable, enabled and active in the hierarchy.
//
// Looks: the Panel or Image on the same object is tinted by the state —
// normal, highlighted (pointer over it), pressed (held), disabled (not
// interactable).
// `shortcut` names a key that presses the button while it is showing; the
// pause button carries "Escape".
// `firstFocus` marks the button the keyboard and gamepad focus starts on when
// its panel comes up (FocusNavigator); without one it starts on the first
// button in reading order.
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Reflection.h"

namespace cd {

class Button : public Component {
  public:
    enum class State { Normal, Highlighted, Pressed, Disabled };

    bool interactable = true;
    std::vector<ButtonBinding> onClick;
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.94f, 0.94f, 0.94f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    std::string shortcut;  // "Escape" or empty
    bool firstFocus = false;

    // Presses the button: runs each binding once, in order. Returns false and
    // does nothing when the button is not interactable, not enabled, or not
    // active in the hierarchy.
    bool Click();
    // Clicks that ran their bindings since the button was made.
    int clickCount() const { return clickCount_; }
    // Called on every press that is about to run its bindings, before they
    // run (the input recorder listens here); empty by default.
    static inline std::function<void(Button&)> onAnyClick;

    // The look this frame (set by the UiSystem from the pointers).
    State state() const;
    // Tint for the target graphic in the current state.
    Color tint() const;
    void SetPointerState(bool hovered, bool held) {
        hovered_ = hovered;
        held_ = held;
    }

    // What `click PATH` does: presses the Button on `object`; false with a
    // reason in `err` when there is none or it cannot be pressed.
    static bool ScriptClick(GameObject* object, std::string& err);

    static void Register();

  private:
    int clickCount_ = 0;
    bool hovered_ = false;
    bool held_ = false;
};

}  // namespace cd
