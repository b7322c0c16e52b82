#include "missions/VehicleTriggerHandler.h"

#include <glm/geometric.hpp>

#include "core/Constants.h"
#include "core/GameModeParameters.h"
#include "core/GamePlayManager.h"
#include "core/LevelData.h"
#include "core/LevelParams.h"
#include "core/timeController.h"
#include "hud/GamePlayUIManager.h"
#include "menus/SoundController.h"
#include "missions/ArrowPointing.h"
#include "missions/PassengersHandler.h"
#include "platform/animation/Animator.h"
#include "platform/engine/Reflection.h"
#include "platform/input/InputDevices.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/services/DevLog.h"

namespace cd {
namespace {
// The water volumes' tag; it has no field in Constants.
const std::string kWaterTag = "Water";

void AimArrow(GameObject* arrow, GameObject* target) {
    if (!arrow) return;
    if (auto* pointing = arrow->GetComponent<ArrowPointing>()) pointing->target = target;
}
}  // namespace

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
    if (GamePlayManager* gm = GamePlayManager::instance)
        if (GameObject* walker = gm->_currentCharacter.get())
            if (auto* animator = walker->GetComponent<Animator>()) animator->Play("Transform");
    GameObject* next = level->checkPoints[1].get();
    if (next) next->SetActive(true);
    if (GamePlayUIManager* ui = GamePlayUIManager::instance) ui->TransformationBtnAppearance(false);
    AimArrow(Arrow.get(), next);
}

void VehicleTriggerHandler::Update() {
    if (type != SwitchControls::Type::plane) return;
    LevelParams* level = LevelParams::instance;
    if (!level || level->checkPoints.empty()) return;
    GameObject* first = level->checkPoints[0].get();
    GamePlayUIManager* ui = GamePlayUIManager::instance;
    GameObject* tip = ui ? ui->planeTip.get() : nullptr;
    if (!first || !tip) return;
    const float d = glm::length(first->transform().position() - transform().position());
    if (d > 500.f && d < 1000.f)
        tip->SetActive(true);
    else if (d < 500.f)
        tip->SetActive(false);
}

// Each tag test runs in turn (a zone carries one tag, so one applies).
void VehicleTriggerHandler::OnTriggerEnter(Collider& other) {
    GameObject* zone = other.gameObject();
    if (zone->CompareTag(Constants::tagPassengersPoint)) {
        passengerFlag = true;
        StartCoroutine(WaitForPassengers());
    }
    if (zone->CompareTag(Constants::tagPassengersDestinationPoint) && Constants::gameMode == 1)
        ++Constants::passengerCount;
    if (zone->CompareTag(Constants::tagTimeIncPoint)) TakeTimeBonus(*this, zone);
    if (zone->CompareTag(Constants::tagDestination))
        if (GamePlayManager* gm = GamePlayManager::instance) gm->GameComplete();
    if (zone->CompareTag(Constants::tagParking)) {
        if (LevelParams::Morecars_st || LevelParams::ParkingPoint_ST) {
            StartCoroutine(WaitForParking());
            DevLog::Info("WaitforParking");
        } else {
            parkingFlag = true;
            StartCoroutine(WaitForParking());
        }
    }
    if (zone->CompareTag(Constants::tagCharacterPoint))
        if (GamePlayManager* gm = GamePlayManager::instance)
            if (SwitchControls* sc = gm->_switchControls.get()) {
                sc->Enable(SwitchControls::Type::vehicle);
                sc->Disable(SwitchControls::Type::character);
            }
    if (zone->CompareTag(Constants::tagCheckPoint)) AdvanceCheckpoint();
    if (zone->CompareTag(Constants::tagRobotTransformationPoint))
        if (GamePlayUIManager* ui = GamePlayUIManager::instance)
            ui->TransformationBtnAppearance(true);
    if (zone->CompareTag(kWaterTag))
        if (GamePlayManager* gm = GamePlayManager::instance) gm->GameOver();
}

void VehicleTriggerHandler::OnTriggerStay(Collider& other) {
    const GameObject* zone = other.gameObject();
    if (zone->CompareTag(Constants::tagPassengersPoint)) StartCoroutine(WaitForPassengers());
    if (zone->CompareTag(Constants::tagPassengersDestinationPoint))
        StartCoroutine(WaitForDestination());
}

void VehicleTriggerHandler::OnTriggerExit(Collider& other) {
    const GameObject* zone = other.gameObject();
    if (zone->CompareTag(Constants::tagPassengersPoint)) passengerFlag = false;
    // Only a real leave restarts the drop-off count. A delivery hides its
    // drop-off zone, which ends the overlap too; zeroing then would let the
    // waits still running count to 4 again and deliver a second time.
    const bool zoneHidden = !zone->activeInHierarchy() || !other.enabled();
    if (zone->CompareTag(Constants::tagPassengersDestinationPoint) && !zoneHidden)
        passengerTimeCounter = 0;
    if (zone->CompareTag(Constants::tagParking)) parkingFlag = false;
    if (zone->CompareTag(Constants::tagRobotTransformationPoint))
        if (GamePlayUIManager* ui = GamePlayUIManager::instance)
            ui->TransformationBtnAppearance(false);
}

void VehicleTriggerHandler::OnCollisionEnter(Collision& collision) {
    if (!collision.CompareTag(Constants::tagObstacle)) return;
    InputDevices::Vibrate();
    if (GamePlayManager* gm = GamePlayManager::instance) gm->GameOver();
}

bool VehicleTriggerHandler::TakeTimeBonus(Component& owner, GameObject* zone) {
    GameModeParameters* mode = GameModeParameters::instance;
    if (!mode) return false;
    const int* playTime = LevelData::Entry(mode->playTime, Constants::currentLevel, "playTime");
    if (!playTime || timeController::timeI >= *playTime) return false;
    if (timeController* timer = timeController::instance) timer->inc_Check = true;
    owner.StartCoroutine(WaitForIt(zone));
    return true;
}

void VehicleTriggerHandler::AdvanceCheckpoint() {
    LevelParams* level = LevelParams::instance;
    if (!level) return;
    const int count = static_cast<int>(level->checkPoints.size());
    if (checkPointIndex < 0 || checkPointIndex >= count) {
        DevLog::Error("checkpoint " + std::to_string(checkPointIndex) +
                      " is outside the level's checkPoints (" + std::to_string(count) + ")");
        return;
    }
    if (GameObject* c = level->checkPoints[static_cast<size_t>(checkPointIndex)].get())
        c->SetActive(false);
    if (checkPointIndex < count - 1) ++checkPointIndex;
    GameObject* shown = level->checkPoints[static_cast<size_t>(checkPointIndex)].get();
    if (shown) shown->SetActive(true);
    AimArrow(Arrow.get(), shown);
}

Routine VehicleTriggerHandler::WaitForIt(Ref<GameObject> zone) {
    if (GameObject* z = zone.get()) z->SetActive(false);
    co_await WaitForSeconds(kTimeBonusCooldown);
    if (GameObject* z = zone.get()) z->SetActive(true);
}

Routine VehicleTriggerHandler::WaitForPassengers() {
    passengerTimeCounter = 0;
    int loops = 0;
    while (true) {
        co_await WaitForSeconds(1.f);
        if (passengerFlag) ++passengerTimeCounter;
        if (++loops >= 3) break;
    }
    // Only a vehicle still in the pickup zone boards: ticks that a drop-off
    // zone adds to the shared counter must not board anybody.
    if (passengerTimeCounter < 3 || !passengerFlag) co_return;
    passengerTimeCounter = 0;
    passengerFlag = false;
    if (Constants::gameMode == 0) ++Constants::passengerCount;
    if (GamePlayUIManager* ui = GamePlayUIManager::instance) ui->SetPassengersCounterTextValue();
    if (auto* passengers = GetComponent<PassengersHandler>())
        passengers->SittingPassengersEnabling();
    else
        DevLog::Error("vehicle '" + gameObject()->name + "' has no PassengersHandler to board");
}

Routine VehicleTriggerHandler::WaitForDestination() {
    co_await WaitForSeconds(1.f);
    const int before = passengerTimeCounter++;
    if (before != 4) co_return;
    if (auto* passengers = GetComponent<PassengersHandler>())
        passengers->PassengersDestination();
    else
        DevLog::Error("vehicle '" + gameObject()->name + "' has no PassengersHandler to deliver");
}

Routine VehicleTriggerHandler::WaitForParking() {
    parkingTimeCounter = 0;
    int loops = 0;
    while (true) {
        co_await WaitForSeconds(0.5f);
        if (parkingFlag || LevelParams::Morecars_st || LevelParams::ParkingPoint_ST)
            ++parkingTimeCounter;
        if (++loops >= 3) break;
    }
    if (parkingTimeCounter < 3) co_return;
    if (LevelParams::Morecars_st) {
        ++LevelParams::ParkingCheck;
        LevelParams::onetimechk = true;
        DevLog::Info("PARKING check: " + std::to_string(LevelParams::ParkingCheck));
    } else if (LevelParams::ParkingPoint_ST) {
        ++LevelParams::ParkingCheck;
        LevelParams::onetimechk = true;
    } else {
        if (SoundController* sound = SoundController::instance) sound->playTimeIncSound();
        if (GamePlayManager* gm = GamePlayManager::instance) gm->GameComplete();
    }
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
