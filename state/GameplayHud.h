#pragma once
// GameplayHud: what the gameplay flow, zones and passengers ask of the HUD
// of the game scene (GamePlayUIManager implements it): its panels and
// control sets, and the texts they refresh. `current` names the live HUD, or
// is null in a scene without one.
#include "state/ControlType.h"

namespace cd {

class GameObject;

// The HUD's panels that lower pieces open and close.
enum class HudPanel {
    levelFail,
    levelComplete,
    rateUs,
    weather,
    planeTip,
};

class GameplayHud {
  public:
    static inline GameplayHud* current = nullptr;

    // The on-screen controls of one kind of player actor (null when absent).
    virtual GameObject* ControlsPanel(ControlType type) const = 0;
    virtual GameObject* PanelObject(HudPanel panel) const = 0;

    virtual void ShowAds() = 0;
    virtual void SetGamePlayCoinsCounterText() = 0;
    virtual void SetPassengersCounterTextValue() = 0;
    // The timer's display: `seconds` in decimal.
    virtual void SetTimerText(int seconds) = 0;
    // Shows the time-bonus message.
    virtual void TimeIncrementWork() = 0;
    virtual void TransformationBtnAppearance(bool flag) = 0;

  protected:
    ~GameplayHud() = default;
};

}  // namespace cd
