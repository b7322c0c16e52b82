#pragma once
// ControlSchemes: what zones and walkers may ask of the control-scheme
// switch (SwitchControls implements it). `current` names the live switch, or
// is null when the scene has none.
#include "state/ControlType.h"

namespace cd {

class ControlSchemes {
  public:
    static inline ControlSchemes* current = nullptr;

    // Turns the scheme of `type` on or off; other schemes stay as they are.
    virtual void Enable(ControlType type) = 0;
    virtual void Disable(ControlType type) = 0;

  protected:
    ~ControlSchemes() = default;
};

}  // namespace cd
