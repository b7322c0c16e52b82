/*
 * Switches whole control schemes on and off, where a scheme is a camera, an actor and an on-screen
 * panel. Enable and Disable take the cameras, the plane and the helicopter from GamePlayManager,
 * the level's character or vehicle from the running mode's arrays, and the panel from the HUD
 * object. Enabling one scheme does not turn off another, so callers disable the old one themselves
 * or use DisableAllControls. Both depend on the manager reference taken in Awake and do nothing
 * without it.
 */
#include "core/SwitchControls.h"

#include "actors/SmoothMouseLook.h"
#include "core/GamePlayManager.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/SingleInstance.h"
#include "platform/vehicles/ChaseCamera.h"
#include "state/Constants.h"
#include "state/GameModeParameters.h"
#include "state/GameplayHud.h"
#include "state/LevelData.h"

namespace cd {
namespace {

// Empty references and null pointers are skipped, so a scheme that lacks one piece still switches
// the others.
void SetOn(const Ref<GameObject>& object, bool on) {
    if (GameObject* g = object.get()) g->SetActive(on);
}
void SetOn(GameObject* object, bool on) {
    if (object) object->SetActive(on);
}

// The on-screen controls of `type` on the HUD object (null without one).
GameObject* Controls(const Ref<GameObject>& hudObject, ControlType type) {
    GameObject* g = hudObject.get();
    const GameplayHud* hud = g ? g->GetComponent<GameplayHud>() : nullptr;
    return hud ? hud->ControlsPanel(type) : nullptr;
}

// The index is read on each call, so the result follows Constants::currentLevel. Null means either
// no entry for the level or an empty one.
GameObject* LevelEntry(const std::vector<Ref<GameObject>>& list, const char* what) {
    const Ref<GameObject>* e = LevelData::Entry(list, Constants::currentLevel, what);
    return e ? e->get() : nullptr;
}

}  // namespace

void SwitchControls::Awake() {
    ClaimInstance(this, instance, ControlSchemes::current);
    _gameManager = GetComponent<GamePlayManager>();
}

SwitchControls::~SwitchControls() {
    ReleaseInstance(this, instance, ControlSchemes::current);
}

GameObject* SwitchControls::LevelCharacter() const {
    GameModeParameters* mode = GameModeParameters::instance;
    return mode ? LevelEntry(mode->characters, "characters") : nullptr;
}

// Shared by the vehicle and bike schemes, which therefore act on the same object.
GameObject* SwitchControls::LevelVehicle() const {
    GameModeParameters* mode = GameModeParameters::instance;
    return mode ? LevelEntry(mode->vehicles, "vehicles") : nullptr;
}

void SwitchControls::Enable(Type type) {
    GamePlayManager* gm = _gameManager.get();
    if (!gm) return;
    switch (type) {
        case Type::character:
            SetOn(LevelCharacter(), true);
            SetOn(gm->_TPCCamera, true);
            SetOn(Controls(_uiManager, Type::character), true);
            // The first look is set later by the routine, so it is not yet in place when Enable
            // returns.
            StartCoroutine(WaitForIt());
            break;
        case Type::vehicle: {
            GameObject* actor = LevelVehicle();
            SetOn(gm->_CarCamera, true);
            SetOn(actor, true);
            SetOn(Controls(_uiManager, Type::vehicle), true);
            GameObject* camera = gm->_CarCamera.get();
            // The target is set on every enable, since the vehicle depends on the current level.
            // The camera object is already active at this point.
            if (auto* chase = camera ? camera->GetComponent<ChaseCamera>() : nullptr)
                chase->SetTarget(actor);
            break;
        }
        case Type::bike:
            SetOn(gm->_BikeCamera, true);
            SetOn(LevelVehicle(), true);
            SetOn(Controls(_uiManager, Type::bike), true);
            break;
        case Type::plane:
            SetOn(gm->_AirCraftCamera, true);
            SetOn(gm->plane, true);
            SetOn(Controls(_uiManager, Type::plane), true);
            break;
        case Type::helicopter:
            SetOn(Controls(_uiManager, Type::helicopter), true);
            SetOn(gm->_HelicopterCam, true);
            SetOn(gm->helicopter, true);
            break;
        // A type without a case of its own changes nothing.
        default:
            break;
    }
}

// Hides the actor itself, not just its camera and panel. Order matters for schemes that share an
// actor: Enable(vehicle) followed by Disable(bike) leaves the car camera on but the level's
// vehicle hidden. A WaitForIt already started by the character scheme is not stopped here.
void SwitchControls::Disable(Type type) {
    GamePlayManager* gm = _gameManager.get();
    if (!gm) return;
    switch (type) {
        case Type::character:
            SetOn(LevelCharacter(), false);
            SetOn(gm->_TPCCamera, false);
            SetOn(Controls(_uiManager, Type::character), false);
            break;
        case Type::vehicle:
            SetOn(gm->_CarCamera, false);
            SetOn(LevelVehicle(), false);
            SetOn(Controls(_uiManager, Type::vehicle), false);
            break;
        case Type::bike:
            SetOn(gm->_BikeCamera, false);
            SetOn(LevelVehicle(), false);
            SetOn(Controls(_uiManager, Type::bike), false);
            break;
        case Type::plane:
            SetOn(gm->_AirCraftCamera, false);
            SetOn(gm->plane, false);
            SetOn(Controls(_uiManager, Type::plane), false);
            break;
        case Type::helicopter:
            SetOn(gm->_HelicopterCam, false);
            SetOn(gm->helicopter, false);
            SetOn(Controls(_uiManager, Type::helicopter), false);
            break;
        default:
            break;
    }
}

void SwitchControls::DisableAllControls() {
    Disable(Type::bike);
    // In a level without a character this skips the whole scheme, so the third-person camera and
    // the character panel keep their state.
    if (LevelCharacter()) Disable(Type::character);
    // The level's vehicle was already hidden by the bike scheme; this call is still needed for the
    // car camera and the vehicle panel.
    Disable(Type::vehicle);
    Disable(Type::plane);
    Disable(Type::helicopter);
}

Routine SwitchControls::WaitForIt() {
    co_await WaitForSeconds(0.1f);
    // The manager and camera are looked up after the wait, so the routine works with what is
    // present then. Each missing link down to SmoothMouseLook ends it quietly.
    GamePlayManager* gm = _gameManager.get();
    GameObject* camera = gm ? gm->_TPCCamera.get() : nullptr;
    GameObject* pivot = camera ? camera->GetChild(0) : nullptr;
    if (auto* look = pivot ? pivot->GetComponent<SmoothMouseLook>() : nullptr)
        look->SetCameraFirstLook();
}

// Enable and Disable are registered with their scheme argument, so a call by name has to supply
// the type.
void SwitchControls::Register() {
    TypeRegistry::Get()
        .Component<SwitchControls>("SwitchControls")
        .Field("_gameManager", &SwitchControls::_gameManager)
        .Field("_uiManager", &SwitchControls::_uiManager)
        .Method("Enable", &SwitchControls::Enable)
        .Method("Disable", &SwitchControls::Disable)
        .Method("DisableAllControls", &SwitchControls::DisableAllControls)
        .Instance(&SwitchControls::instance);
}

}  // namespace cd
