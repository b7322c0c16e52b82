#pragma once
// DisableItself: hides its own object 5 seconds of game time after each time
// it is shown (hiding it earlier ends the wait; showing it again restarts it).
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

namespace cd {

class DisableItself : public Component {
  public:
    static constexpr float kDelay = 5.f;  // game seconds

    void OnEnable() override;

    static void Register();

  private:
    Routine HideLater();
};

}  // namespace cd
