#pragma once
// scriptToClose: hides its own object on the first frame at which more than
// `timeMax` (2.49) seconds of game time have passed since it was shown.
// Showing it again starts the count afresh.
#include "platform/engine/Component.h"

namespace cd {

class scriptToClose : public Component {
  public:
    float timeMax = 2.49f;  // seconds
    float currentTime = 0;  // seconds shown so far

    void OnEnable() override;
    void Update() override;
    // Hides the object.
    void closeFunction();

    static void Register();
};

}  // namespace cd
