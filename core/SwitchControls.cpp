#include "core/SwitchControls.h"

#include "actors/SmoothMouseLook.h"
#include "core/Constants.h"
#include "core/GameModeParameters.h"
#include "core/GamePlayManager.h"
#include "core/LevelData.h"
#include "hud/GamePlayUIManager.h"
#include "platform/engine/Reflection.h"
#include "platform/vehicles/ChaseCamera.h"

namespace cd {
namespace {

void SetOn(const Ref<GameObject>& object, bool on) {
    if (GameObject* g = object.get()) g->SetActive(on);
}
void SetOn(GameObject* object, bool on) {
    if (object) object->SetActive(on);
}

GameObject* LevelEntry(const std::vector<Ref<GameObject>>& list, const char* what) {
    const Ref<GameObject>* e = LevelData::Entry(list, Constants::currentLevel, what);
    return e ? e->get() : nullptr;
}

}  // namespace

void SwitchControls::Awake() {
    instance = this;
    _gameManager = GetComponent<GamePlayManager>();
}

SwitchControls::~SwitchControls() {
    if (instance == this) instance = nullptr;
}

GameObject* SwitchControls::LevelCharacter() const {
    GameModeParameters* mode = GameModeParameters::instance;
    return mode ? LevelEntry(mode->characters, "characters") : nullptr;
}

GameObject* SwitchControls::LevelVehicle() const {
    GameModeParameters* mode = GameModeParameters::instance;
    return mode ? LevelEntry(mode->vehicles, "vehicles") : nullptr;
}

void SwitchControls::Enable(Type type) {
    GamePlayManager* gm = _gameManager.get();
    GamePlayUIManager* ui = _uiManager.get();
    if (!gm) return;
    switch (type) {
        case Type::character:
            SetOn(LevelCharacter(), true);
            SetOn(gm->_TPCCamera, true);
            SetOn(ui ? ui->tpcControls.get() : nullptr, true);
            StartCoroutine(WaitForIt());
            break;
        case Type::vehicle: {
            GameObject* actor = LevelVehicle();
            SetOn(gm->_CarCamera, true);
            SetOn(actor, true);
            SetOn(ui ? ui->carCanvas.get() : nullptr, true);
            GameObject* camera = gm->_CarCamera.get();
            if (auto* chase = camera ? camera->GetComponent<ChaseCamera>() : nullptr)
                chase->SetTarget(actor);
            break;
        }
        case Type::bike:
            SetOn(gm->_BikeCamera, true);
            SetOn(LevelVehicle(), true);
            SetOn(ui ? ui->bikeControls.get() : nullptr, true);
            break;
        case Type::plane:
            SetOn(gm->_AirCraftCamera, true);
            SetOn(gm->plane, true);
            SetOn(ui ? ui->_airCraftCanvas.get() : nullptr, true);
            break;
        case Type::helicopter:
            SetOn(ui ? ui->_helicopterCanvas.get() : nullptr, true);
            SetOn(gm->_HelicopterCam, true);
            SetOn(gm->helicopter, true);
            break;
        default:
            break;
    }
}

void SwitchControls::Disable(Type type) {
    GamePlayManager* gm = _gameManager.get();
    GamePlayUIManager* ui = _uiManager.get();
    if (!gm) return;
    switch (type) {
        case Type::character:
            SetOn(LevelCharacter(), false);
            SetOn(gm->_TPCCamera, false);
            SetOn(ui ? ui->tpcControls.get() : nullptr, false);
            break;
        case Type::vehicle:
            SetOn(gm->_CarCamera, false);
            SetOn(LevelVehicle(), false);
            SetOn(ui ? ui->carCanvas.get() : nullptr, false);
            break;
        case Type::bike:
            SetOn(gm->_BikeCamera, false);
            SetOn(LevelVehicle(), false);
            SetOn(ui ? ui->bikeControls.get() : nullptr, false);
            break;
        case Type::plane:
            SetOn(gm->_AirCraftCamera, false);
            SetOn(gm->plane, false);
            SetOn(ui ? ui->_airCraftCanvas.get() : nullptr, false);
            break;
        case Type::helicopter:
            SetOn(gm->_HelicopterCam, false);
            SetOn(gm->helicopter, false);
            SetOn(ui ? ui->_helicopterCanvas.get() : nullptr, false);
            break;
        default:
            break;
    }
}

void SwitchControls::DisableAllControls() {
    Disable(Type::bike);
    if (LevelCharacter()) Disable(Type::character);
    Disable(Type::vehicle);
    Disable(Type::plane);
    Disable(Type::helicopter);
}

Routine SwitchControls::WaitForIt() {
    co_await WaitForSeconds(0.1f);
    GamePlayManager* gm = _gameManager.get();
    GameObject* camera = gm ? gm->_TPCCamera.get() : nullptr;
    GameObject* pivot = camera ? camera->GetChild(0) : nullptr;
    if (auto* look = pivot ? pivot->GetComponent<SmoothMouseLook>() : nullptr)
        look->SetCameraFirstLook();
}

void SwitchControls::Register() {
    TypeRegistry::Get().Enum<Type>(
        "SwitchControls.Type",
        {{"character", 0}, {"vehicle", 1}, {"bike", 2}, {"plane", 3}, {"helicopter", 4}});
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
