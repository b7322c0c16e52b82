#pragma once
// GamePlayUIManager: the HUD of the "GamePlay" scene. It owns the objective,
// pause, level-failed, level-complete, rate, loading, watch-video, weather
// and fade panels, the five control canvases that SwitchControls switches,
// the timer, cash and passenger texts, the time-bonus message, the parking
// indicator, the transformation button and the plane tip. Its button
// handlers ("GT...") start, pause, resume, retry, continue and leave the game;
// every exit from the scene is a scene load ("GamePlay" again or "MainMenu").
// The last HUD woken is `instance`.
//
// Frame work: the first frame writes the objective and freezes the game
// behind the objective panel; every frame after that drives the parking
// indicator (a fill raised by 0.01 per frame while the vehicle stands in a
// bay).
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "state/GameplayHud.h"

namespace cd {

class ChaseCamera;
class Text;
class VehicleTriggerHandler;

class GamePlayUIManager : public Component, public GameplayHud {
  public:
    Ref<GameObject> _ObjectiveScreen;    // OK -> GTObjectiveControl_OnOKClicked
    Ref<GameObject> _PauseScreen;        // GTPause_OnBtnClicked 0 restart, 1 home, 2 resume
    Ref<GameObject> _LevelFailScreen;    // GTLevelFail_OnBtnClicked 0 retry, 1 continue, 2 home
    Ref<GameObject> _LevelCompltScreen;  // GTLevelComplete_OnBtnClicked 0 replay, 1 home, 2 next
    Ref<GameObject> _RateUsScreen;       // GTRateUS_OnBtnClicked 0 not now, 1 rate
    Ref<GameObject> _LoadingScreen;      // shown just before a scene load
    Ref<GameObject> _watchVideoScreen;   // offer of the continue by video
    Ref<GameObject> _fadePanel;          // with an image
    Ref<GameObject> carCanvas;
    Ref<GameObject> tpcControls;
    Ref<GameObject> bikeControls;
    Ref<GameObject> _airCraftCanvas;
    Ref<GameObject> _helicopterCanvas;
    Ref<Text> _timerText;  // written by the timer every physics step
    Ref<Text> _ObjectiveTxt;
    Ref<Text> _passengersCounterText;
    Ref<Text> _coinsText;
    Ref<GameObject> timeIncMsg;
    Ref<GameObject> transformationBtn;
    Ref<GameObject> parkingImage;  // with a fillable image
    Ref<GameObject> planeTip;
    Ref<GameObject> WhetherPanel;  // button -> WheatherPanelOff
    Ref<ChaseCamera> car_camera;   // tells which vehicle it follows
    // Its parking flag drives the indicator; set on the first frame.
    Ref<VehicleTriggerHandler> vTH;

    static inline GamePlayUIManager* instance = nullptr;

    // HUD texts.
    void SetPassengersCounterTextValue() override;  // "count/target" in mode 0, "count" otherwise
    void ResetPassengerCounter();                   // count to 0, then the counter text
    void SetGamePlayCoinsCounterText() override;    // the balance "CASH"
    void SetObjective(const std::string& text);
    // The timer's display: `seconds` in decimal.
    void SetTimerText(int seconds) override;
    // Shows the time-bonus message for 2 s of game time.
    void TimeIncrementWork() override;

    // In-game ads (native rectangle, cross-promotion banner).
    void ShowAds() override;
    void HideAds();
    void WatchVideoPanelEnable();
    void WatchVideoPanelDisable();
    void PlayHornSound();
    // The weather panel's button: the game runs again.
    void WheatherPanelOff();

    // Button handlers.
    void GTObjectiveControl_OnOKClicked();
    void PauseBtnClicked();
    void GTPause_OnBtnClicked(int btnNo);
    void GTLevelComplete_OnBtnClicked(int btnNo);
    void GTLevelFail_OnBtnClicked(int btnNo);
    void GTRateUS_OnBtnClicked(int btnNo);

    // The completion of a rewarded video for the continue; `adState`
    // "incentivized_result_complete" means it was watched to the reward.
    void OnRewardedComplete(const std::string& adState, const std::string& adTag);

    // Player switch and transformation.
    void TransformationBtnAppearance(bool flag) override;
    void PlayerTransformation();
    // Jumps to actor 0 character, 1 spare car, 2 the level's vehicle as a
    // bike, 3 plane; any other number does nothing.
    void SwitchPlayer(int no);
    void ImageFading();

    // The control canvases and panels by what they are for.
    GameObject* ControlsPanel(ControlType type) const override;
    GameObject* PanelObject(HudPanel panel) const override;

    ~GamePlayUIManager() override;
    void Awake() override;
    void Start() override;
    void Update() override;

    static void Register();

  private:
    Routine WaitForTimeIncMsg();
    // Frames spent with the parking flag set; the indicator's fill is this
    // times 0.01, capped at 1 (counted as an integer so that 100 frames give
    // exactly a full indicator).
    int parkingFrames_ = 0;
    void PlayClick();
    void Show(const Ref<GameObject>& panel, bool on);
    // Enables the scheme of the running level's player type (resume, continue).
    void EnableLevelPlayer();
};

}  // namespace cd
