#pragma once
// ActivationToggle: lets a button show or hide a panel from a scene file —
// bind the button to Show, Hide or Toggle on the panel's object. It acts on
// its own object (which may be inactive; bindings still reach it).
#include "platform/engine/Component.h"

namespace cd {

class ActivationToggle : public Component {
  public:
    void Show();
    void Hide();
    void Toggle();

    static void Register();
};

}  // namespace cd
