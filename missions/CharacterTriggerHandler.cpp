#include "missions/CharacterTriggerHandler.h"

#include "core/Constants.h"
#include "core/GameModeParameters.h"
#include "core/GamePlayManager.h"
#include "core/LevelData.h"
#include "core/LevelParams.h"
#include "hud/GamePlayUIManager.h"
#include "menus/SoundController.h"
#include "missions/ArrowPointing.h"
#include "missions/VehicleTriggerHandler.h"
#include "platform/engine/Reflection.h"
#include "platform/physics/Collider.h"
#include "platform/services/DevLog.h"

namespace cd {

void CharacterTriggerHandler::PlayerTransformationWork() {
    GamePlayManager* gm = GamePlayManager::instance;
    GameObject* vehicle = gm ? gm->_currentVehicle.get() : nullptr;
    auto* handler = vehicle ? vehicle->GetComponent<VehicleTriggerHandler>() : nullptr;
    if (!handler) {
        DevLog::Error("transformation: the level has no current vehicle with a trigger handler");
        return;
    }
    StartCoroutine(WaitForTransformation(handler->type));
}

Routine CharacterTriggerHandler::WaitForTransformation(SwitchControls::Type type) {
    co_await WaitForSeconds(2.f);
    if (GameModeParameters* mode = GameModeParameters::instance) {
        const Ref<GameObject>* pose =
            LevelData::Entry(mode->_carPos, Constants::currentLevel, "_carPos");
        if (!pose) co_return;
        if (GameObject* p = pose->get()) p->SetActive(false);
    }
    // Disabling the character deactivates this object: the routine is ended
    // when it next waits, so the steps after it in this run still happen.
    if (SwitchControls* sc = SwitchControls::instance) {
        sc->Disable(SwitchControls::Type::character);
        sc->Enable(type);
    }
    LevelParams* level = LevelParams::instance;
    if (level) level->playerType = type;
    if (GamePlayUIManager* ui = GamePlayUIManager::instance) ui->TransformationBtnAppearance(false);
    if (SoundController* sound = SoundController::instance) sound->playTimeIncSound();
    GamePlayManager* gm = GamePlayManager::instance;
    GameObject* vehicle = gm ? gm->_currentVehicle.get() : nullptr;
    auto* handler = vehicle ? vehicle->GetComponent<VehicleTriggerHandler>() : nullptr;
    GameObject* arrow = handler ? handler->Arrow.get() : nullptr;
    if (auto* pointing = arrow ? arrow->GetComponent<ArrowPointing>() : nullptr) {
        if (level && !level->checkPoints.empty())
            pointing->target = level->checkPoints[0];
        else
            LevelData::Missing("the transformation needs checkPoints 0 of the level");
    }
}

void CharacterTriggerHandler::OnTriggerEnter(Collider& other) {
    const GameObject* zone = other.gameObject();
    if (zone->CompareTag(Constants::tagDestination))
        if (GamePlayManager* gm = GamePlayManager::instance) gm->GameComplete();
    if (zone->CompareTag(Constants::tagRobotTransformationPoint))
        if (GamePlayUIManager* ui = GamePlayUIManager::instance)
            ui->TransformationBtnAppearance(true);
}

void CharacterTriggerHandler::OnTriggerExit(Collider& other) {
    if (other.gameObject()->CompareTag(Constants::tagRobotTransformationPoint))
        if (GamePlayUIManager* ui = GamePlayUIManager::instance)
            ui->TransformationBtnAppearance(false);
}

void CharacterTriggerHandler::Register() {
    TypeRegistry::Get()
        .Component<CharacterTriggerHandler>("CharacterTriggerHandler")
        .Field("checkPointIndex", &CharacterTriggerHandler::checkPointIndex)
        .Method("PlayerTransformationWork", &CharacterTriggerHandler::PlayerTransformationWork);
}

}  // namespace cd
