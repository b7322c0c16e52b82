#pragma once
// ScreenBlock: what is holding the game's input while it covers the window
// (the full-window test ad, open alert boxes). Input is blocked while any
// holder is set.
#include "platform/engine/Input.h"

namespace cd {

class ScreenBlock {
  public:
    static void SetFullScreenAd(bool up) {
        fullScreenAd_ = up;
        Input::SetBlocked(fullScreenAd_ || alerts_ > 0);
    }
    static void SetAlertCount(int open) {
        alerts_ = open;
        Input::SetBlocked(fullScreenAd_ || alerts_ > 0);
    }

  private:
    static inline bool fullScreenAd_ = false;
    static inline int alerts_ = 0;
};

}  // namespace cd
