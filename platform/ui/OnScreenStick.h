#pragma once
// OnScreenStick: a thumb stick drawn on the screen (a base ring and a knob).
// A pointer that goes down on it drags the knob up to `movementRange` canvas
// units from the centre; the offset, as -1..1 per axis (up is +), is written
// to the Input table as the touch value of `horizontalAxis` and
// `verticalAxis` while held, and released when the pointer lifts or the
// stick is hidden.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace cd {

class OnScreenStick : public Component {
  public:
    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";
    float movementRange = 60;  // canvas units
    Color baseColor{1, 1, 1, 0.28f};
    Color knobColor{1, 1, 1, 0.85f};

    void OnDisable() override;

    // Pointer hooks (UiSystem): positions in canvas units.
    void Begin(Vector2 centre, Vector2 at);
    void Drag(Vector2 at);
    void End();
    bool held() const { return held_; }
    // The value being written, -1..1 per axis.
    Vector2 value() const { return value_; }

    static void Register();

  private:
    bool held_ = false;
    Vector2 centre_{0, 0};
    Vector2 value_{0, 0};
};

}  // namespace cd
