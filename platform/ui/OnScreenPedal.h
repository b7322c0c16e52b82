#pragma once
// OnScreenPedal: a pedal or hold button drawn on the screen. While a pointer
// holds it, the Input table's touch value of `axis` is `pressedValue`; it is
// released when the pointer lifts or the pedal is hidden. Gas, brake,
// handbrake, lift and yaw buttons are pedals with different axes and values.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace cd {

class OnScreenPedal : public Component {
  public:
    std::string axis = "throttle";
    float pressedValue = 1;
    std::string sprite;  // drawn in the pedal's rectangle; empty: a rounded pad
    std::string label;   // text on the pedal ("GAS")
    Color color{1, 1, 1, 0.8f};

    void OnDisable() override;

    // Pointer hooks (UiSystem).
    void Press();
    void Release();
    bool held() const { return held_; }

    static void Register();

  private:
    bool held_ = false;
};

}  // namespace cd
