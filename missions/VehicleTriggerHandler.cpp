#include "missions/VehicleTriggerHandler.h"

#include "core/Constants.h"
#include "core/GamePlayManager.h"
#include "core/LevelData.h"
#include "core/LevelParams.h"
#include "hud/GamePlayUIManager.h"
#include "missions/ArrowPointing.h"
#include "platform/engine/Reflection.h"
#include "platform/physics/Collider.h"

namespace cd {

void VehicleTriggerHandler::PlayerTransformationWork() {
    LevelParams* level = LevelParams::instance;
    if (!level) return;
    if (level->checkPoints.size() < 2) {
        LevelData::Missing("the transformation needs checkPoints 0 and 1 of the level");
        return;
    }
    if (SwitchControls* sc = SwitchControls::instance) {
        sc->Disable(type);
        sc->Enable(SwitchControls::Type::character);
    }
    level->playerType = SwitchControls::Type::character;
    if (GameObject* c = level->checkPoints[0].get()) c->SetActive(false);
    GameObject* next = level->checkPoints[1].get();
    if (next) next->SetActive(true);
    if (GamePlayUIManager* ui = GamePlayUIManager::instance) ui->TransformationBtnAppearance(false);
    if (GameObject* a = Arrow.get())
        if (auto* arrow = a->GetComponent<ArrowPointing>()) arrow->target = next;
}

// Each tag test runs in turn (a zone carries one tag, so one applies).
void VehicleTriggerHandler::OnTriggerEnter(Collider& other) {
    const GameObject* zone = other.gameObject();
    if (zone->CompareTag(Constants::tagDestination))
        if (GamePlayManager* gm = GamePlayManager::instance) gm->GameComplete();
    if (zone->CompareTag(Constants::tagRobotTransformationPoint))
        if (GamePlayUIManager* ui = GamePlayUIManager::instance)
            ui->TransformationBtnAppearance(true);
}

void VehicleTriggerHandler::OnTriggerExit(Collider& other) {
    if (other.gameObject()->CompareTag(Constants::tagRobotTransformationPoint))
        if (GamePlayUIManager* ui = GamePlayUIManager::instance)
            ui->TransformationBtnAppearance(false);
}

void VehicleTriggerHandler::Register() {
    TypeRegistry::Get()
        .Component<VehicleTriggerHandler>("VehicleTriggerHandler")
        .Field("passengerTimeCounter", &VehicleTriggerHandler::passengerTimeCounter)
        .Field("parkingTimeCounter", &VehicleTriggerHandler::parkingTimeCounter)
        .Field("parkingFlag", &VehicleTriggerHandler::parkingFlag)
        .Field("passengerFlag", &VehicleTriggerHandler::passengerFlag)
        .Field("Arrow", &VehicleTriggerHandler::Arrow)
        .Field("checkPointIndex", &VehicleTriggerHandler::checkPointIndex)
        .Field("type", &VehicleTriggerHandler::type)
        .Method("PlayerTransformationWork", &VehicleTriggerHandler::PlayerTransformationWork);
}

}  // namespace cd
