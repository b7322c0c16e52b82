#pragma once
// GamePlayManager: runs one game of the "GamePlay" scene from the objective
// panel's OK to the result panel. OnStartGame activates the chosen mode and
// level, places the level's actor at its start pose, starts the timer and
// enables the controls (or the level's opening cut scene). GameOver and
// GameComplete end the game through a timed routine that freezes it, shows
// the result panel and settles the reward, unlock progress and rate prompt.
//
// One end per game: the first GameOver or GameComplete of a game wins; later
// calls of the same game are ignored (with a log line) until ContinueGame
// puts the game back into play after the continue by video. Without this a
// reached destination could still be reported as a failure when the clock
// runs out during the completion wait, and a second entry into the goal
// during that wait would pay the reward twice.
//
// The last manager woken is `instance`; the same object carries SwitchControls.
//
// Ads: both banners are hidden when the manager becomes active (gameplay
// runs without banners), the cross-promotion icons on its first frame, and
// each end asks for its interstitial (GamePlayFail, GamePlayComplete); a
// missing toolkit skips these calls.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "state/LevelFlow.h"

namespace cd {

class GameModeParameters;
class LevelParams;
class SwitchControls;

class GamePlayManager : public Component, public LevelFlow {
  public:
    std::vector<Ref<GameObject>> modes;  // one per game mode, by Constants::gameMode
    Ref<GameObject> _currentCharacter;   // set at start; may stay empty
    Ref<GameObject> _currentVehicle;     // set at start; may stay empty
    Ref<GameObject> _CarCamera;          // chase camera for cars
    Ref<GameObject> _TPCCamera;          // third-person camera; first child = look pivot
    Ref<GameObject> _BikeCamera;
    Ref<GameObject> _AirCraftCamera;
    Ref<GameObject> _HelicopterCam;
    Ref<GameObject> car;                   // spare car of the player switch
    Ref<GameObject> plane;                 // shown and hidden by the plane scheme
    Ref<GameObject> helicopter;            // shown and hidden by the helicopter scheme
    Ref<GameModeParameters> _currentMode;  // set at start
    Ref<LevelParams> _selectedLevel;       // set at start; none without levels
    Ref<SwitchControls> _switchControls;   // same object, taken on creation
    bool gameEnded = false;                // this game has ended (until ContinueGame)

    static inline GamePlayManager* instance = nullptr;

    // The objective panel's OK: starts the game.
    void OnStartGame();
    // The game is lost (timer at zero, obstacle, water): GameOverWait.
    void GameOver() override;
    // The game is won (destination, parking, delivery on foot): the end cut
    // scene if the level has one, then LevelEndWait. No effect without a
    // running level.
    void GameComplete() override;
    // Puts an ended game back into play (the continue by video), so that the
    // next GameOver / GameComplete counts again.
    void ContinueGame();
    // Erases every stored setting (development control).
    void ResetPrefs();

    GameObject* CurrentCharacter() const override { return _currentCharacter.get(); }
    GameObject* CurrentVehicle() const override { return _currentVehicle.get(); }
    ControlSchemes* Controls() const override;

    ~GamePlayManager() override;
    void Awake() override;
    void OnEnable() override;
    void Start() override;

    static void Register();

  private:
    // Claims the end of the game for `what`; false (with a log line) when
    // the game has ended already.
    bool ClaimEnd(const char* what);
    // Places `actor` onto the position and rotation of `pose`.
    static void Pose(GameObject* actor, GameObject* pose);
    Routine GameOverWait();
    Routine LevelEndWait(float wait);
};

}  // namespace cd
