#pragma once
// SwitchControls: turns one control scheme (camera, actor, on-screen
// controls) of the five kinds of player actor on or off as a unit. It is the
// only place that knows which camera and which controls belong to which
// kind. Sits on the gameplay manager's object; the last one woken is
// `instance`.
//
//   type        camera (manager)   actor                     controls (HUD)
//   character   _TPCCamera         characters[level]         tpcControls
//   vehicle     _CarCamera         vehicles[level]           carCanvas
//   bike        _BikeCamera        vehicles[level]           bikeControls
//   plane       _AirCraftCamera    plane (manager)           _airCraftCanvas
//   helicopter  _HelicopterCam     helicopter (manager)      _helicopterCanvas
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "state/ControlSchemes.h"
#include "state/ControlType.h"

namespace cd {

class GamePlayManager;

class SwitchControls : public Component, public ControlSchemes {
  public:
    // The kind of actor the player controls (also LevelParams::playerType).
    using Type = ControlType;

    Ref<GamePlayManager> _gameManager;  // taken from the same object on creation
    Ref<GameObject> _uiManager;         // the HUD's object, set in the scene

    static inline SwitchControls* instance = nullptr;

    // Activates the scheme of `type`; other schemes stay as they are. A value
    // outside 0 to 4 does nothing.
    void Enable(Type type) override;
    // Deactivates the scheme of `type`. A value outside 0 to 4 does nothing.
    void Disable(Type type) override;
    // Every scheme off: bike, character (only when the level has one),
    // vehicle, plane, helicopter.
    void DisableAllControls();

    ~SwitchControls() override;
    void Awake() override;

    static void Register();

  private:
    // 0.1 s after the character scheme is enabled, re-bases the look camera
    // behind the character.
    Routine WaitForIt();
    // Entry `level` of the registered mode's characters / vehicles; null for
    // an empty entry, and for a missing one after reporting it.
    GameObject* LevelCharacter() const;
    GameObject* LevelVehicle() const;
};

}  // namespace cd
