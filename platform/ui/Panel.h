#pragma once
// Panel: a filled rounded rectangle behind a group of widgets. A panel is
// shown by activating its object. While `raycastTarget` is on it catches
// clicks, so buttons behind a shown panel cannot be pressed.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace cd {

class Panel : public Component {
  public:
    Color color{0.08f, 0.10f, 0.16f, 0.78f};
    float cornerRadius = 16;  // canvas units
    Color outlineColor{1, 1, 1, 0};
    float outlineWidth = 0;  // canvas units
    bool raycastTarget = true;

    static void Register();
};

}  // namespace cd
