/*
 * Turns a player vehicle's contacts with tagged zones and obstacles into mission progress, a
 * finished level or a failed one. Trigger callbacks set flags and start timed waits; the boarding,
 * delivery and parking waits act only when a counter they share reaches its mark. Boarding and
 * delivery use the same passengerTimeCounter, so each place that zeroes it matters to both.
 * Figures and payment are left to the PassengersHandler on the same object. Physics steps record
 * recent poses, so that a crash can set the vehicle back and hold it there until the component is
 * disabled.
 */
#include "missions/VehicleTriggerHandler.h"

#include <glm/geometric.hpp>

#include "missions/ArrowPointing.h"
#include "missions/PassengersHandler.h"
#include "platform/animation/Animator.h"
#include "platform/engine/CameraShake.h"
#include "platform/engine/Reflection.h"
#include "platform/input/InputDevices.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/services/DevLog.h"
#include "state/Constants.h"
#include "state/FailReason.h"
#include "state/GameModeParameters.h"
#include "state/GameSounds.h"
#include "state/GameplayHud.h"
#include "state/LevelClock.h"
#include "state/LevelData.h"
#include "state/LevelFlow.h"
#include "state/LevelRoute.h"

namespace cd {
namespace {
// The water volumes' tag; it has no field in Constants.
const std::string kWaterTag = "Water";

// An arrow without an ArrowPointing is left alone; a null target is passed on and replaces the old
// one.
void AimArrow(GameObject* arrow, GameObject* target) {
    if (!arrow) return;
    if (auto* pointing = arrow->GetComponent<ArrowPointing>()) pointing->target = target;
}
}  // namespace

void VehicleTriggerHandler::PlayerTransformationWork() {
    LevelRoute* level = LevelRoute::current;
    if (!level) return;
    // Checked before anything is switched, so a level with too few checkpoints does not end up
    // with its controls half changed.
    if (level->CheckPoints().size() < 2) {
        LevelData::Missing("the transformation needs checkPoints 0 and 1 of the level");
        return;
    }
    if (ControlSchemes* sc = ControlSchemes::current) {
        sc->Disable(type);
        sc->Enable(ControlType::character);
    }
    level->SetPlayerType(ControlType::character);
    if (GameObject* c = level->CheckPoints()[0].get()) c->SetActive(false);
    if (LevelFlow* gm = LevelFlow::current)
        if (GameObject* walker = gm->CurrentCharacter())
            if (auto* animator = walker->GetComponent<Animator>()) animator->Play("Transform");
    // Checkpoint 1 is where the walker's chain begins, matching the starting checkPointIndex of
    // CharacterTriggerHandler.
    GameObject* next = level->CheckPoints()[1].get();
    if (next) next->SetActive(true);
    if (GameplayHud* ui = GameplayHud::current) ui->TransformationBtnAppearance(false);
    AimArrow(Arrow.get(), next);
}

void VehicleTriggerHandler::Update() {
    if (type != ControlType::plane) return;
    LevelRoute* level = LevelRoute::current;
    if (!level || level->CheckPoints().empty()) return;
    GameObject* first = level->CheckPoints()[0].get();
    GameplayHud* ui = GameplayHud::current;
    GameObject* tip = ui ? ui->PanelObject(HudPanel::planeTip) : nullptr;
    if (!first || !tip) return;
    const float d = glm::length(first->transform().position() - transform().position());
    // At a distance of 700 the tip is shown and at 300 it is hidden. At 1000 or more, and at
    // exactly 500, it stays as it was.
    if (d > 500.f && d < 1000.f)
        tip->SetActive(true);
    else if (d < 500.f)
        tip->SetActive(false);
}

// Each tag test runs in turn (a zone carries one tag, so one applies).
void VehicleTriggerHandler::OnTriggerEnter(Collider& other) {
    GameObject* zone = other.gameObject();
    if (zone->CompareTag(Constants::tagPassengersPoint)) {
        // The flag is set before the wait starts, because the wait counts only the seconds in
        // which it is set.
        passengerFlag = true;
        pickupZone = zone;
        StartCoroutine(WaitForPassengers());
    }
    // Mode 1 counts a passenger on entering the drop-off zone; mode 0 counts at boarding, in
    // WaitForPassengers.
    if (zone->CompareTag(Constants::tagPassengersDestinationPoint) && Constants::gameMode == 1)
        ++Constants::passengerCount;
    if (zone->CompareTag(Constants::tagTimeIncPoint)) TakeTimeBonus(*this, zone);
    if (zone->CompareTag(Constants::tagDestination))
        if (LevelFlow* gm = LevelFlow::current) gm->GameComplete();
    if (zone->CompareTag(Constants::tagParking)) {
        // With either of these level flags set, WaitForParking counts every tick without
        // parkingFlag, so leaving the zone does not interrupt it. In the other case the flag is
        // needed and leaving clears it.
        if (LevelRoute::Morecars_st || LevelRoute::ParkingPoint_ST) {
            StartCoroutine(WaitForParking());
            DevLog::Info("WaitforParking");
        } else {
            parkingFlag = true;
            StartCoroutine(WaitForParking());
        }
    }
    if (zone->CompareTag(Constants::tagCharacterPoint))
        if (LevelFlow* gm = LevelFlow::current)
            if (ControlSchemes* sc = gm->Controls()) {
                sc->Enable(ControlType::vehicle);
                sc->Disable(ControlType::character);
            }
    if (zone->CompareTag(Constants::tagCheckPoint)) AdvanceCheckpoint();
    if (zone->CompareTag(Constants::tagRobotTransformationPoint))
        if (GameplayHud* ui = GameplayHud::current) ui->TransformationBtnAppearance(true);
    if (zone->CompareTag(kWaterTag)) {
        // The cause is reported before the level is ended, so it is already known when GameOver
        // runs; a crash keeps the same order.
        FailReason::Report(FailCause::water);
        if (LevelFlow* gm = LevelFlow::current) gm->GameOver();
    }
}

void VehicleTriggerHandler::OnTriggerStay(Collider& other) {
    const GameObject* zone = other.gameObject();
    // Each stay report starts a further wait, so many run at once. They share one counter, and a
    // boarding wait sets it to 0 as it starts.
    if (zone->CompareTag(Constants::tagPassengersPoint)) StartCoroutine(WaitForPassengers());
    if (zone->CompareTag(Constants::tagPassengersDestinationPoint))
        StartCoroutine(WaitForDestination());
}

void VehicleTriggerHandler::OnTriggerExit(Collider& other) {
    const GameObject* zone = other.gameObject();
    if (zone->CompareTag(Constants::tagPassengersPoint)) {
        // Waits still running go on ticking but no longer count, and they end without boarding.
        passengerFlag = false;
        pickupZone = nullptr;
    }
    // Only a real leave restarts the drop-off count. A delivery hides its
    // drop-off zone, which ends the overlap too; zeroing then would let the
    // waits still running count to 4 again and deliver a second time.
    const bool zoneHidden = !zone->activeInHierarchy() || !other.enabled();
    if (zone->CompareTag(Constants::tagPassengersDestinationPoint) && !zoneHidden)
        passengerTimeCounter = 0;
    if (zone->CompareTag(Constants::tagParking)) parkingFlag = false;
    if (zone->CompareTag(Constants::tagRobotTransformationPoint))
        if (GameplayHud* ui = GameplayHud::current) ui->TransformationBtnAppearance(false);
}

void VehicleTriggerHandler::OnCollisionEnter(Collision& collision) {
    if (!collision.CompareTag(Constants::tagObstacle)) return;
    InputDevices::Vibrate();
    // The crash is felt and heard, and the vehicle stops dead at the
    // obstacle instead of ploughing on into it until the fail panel.
    CameraShake::Kick(kCrashShake, kCrashShakeSeconds);
    if (GameSounds* sound = GameSounds::current) sound->playHitSound();
    // The contact is reported steps after the body began to sink into the
    // obstacle (deeper the faster it came): it goes back to where it stood
    // kCrashStepsBack physics steps ago, just short of the obstacle.
    if (!crashed_) {
        // Index 0 holds the newest pose, so poses_ - 1 is the oldest one recorded: with two poses
        // it is back_[1]. With none recorded yet the vehicle is held where it is now. Further
        // contacts during the same crash keep this pose.
        held_ = poses_ > 0 ? back_[poses_ - 1]
                           : std::pair{transform().position(), transform().rotation()};
        Physics::Teleport(gameObject(), held_.first, held_.second);
    }
    crashed_ = true;
    // Needs the held pose from above, since it moves the body there.
    StopDead();
    FailReason::Report(FailCause::obstacle);
    if (LevelFlow* gm = LevelFlow::current) gm->GameOver();
}

void VehicleTriggerHandler::FixedUpdate() {
    // No poses are recorded after a crash; the body is stopped again in each step, because the
    // controls may still drive it.
    if (crashed_) {
        StopDead();
        return;
    }
    // Copies from the oldest slot downwards. Going upwards would overwrite each pose before it had
    // been passed on and fill the history with copies of one pose.
    for (int i = kCrashStepsBack - 1; i > 0; --i)
        back_[i] = back_[i - 1];
    back_[0] = {transform().position(), transform().rotation()};
    poses_ = std::min(poses_ + 1, kCrashStepsBack);
}

void VehicleTriggerHandler::OnDisable() {
    listed_.Leave();
    // A vehicle that is enabled again must be free to move, and its history starts empty so that a
    // later crash cannot send it back to a pose from before.
    crashed_ = false;
    poses_ = 0;
}

void VehicleTriggerHandler::StopDead() {
    Rigidbody* rb = GetComponent<Rigidbody>();
    // A kinematic body is not moved by forces, so there is nothing to stop.
    if (!rb || rb->isKinematic) return;
    // Held where it struck: wheels still driven by the controls go nowhere.
    rb->MovePosition(held_.first);
    rb->SetVelocity(Vector3(0));
    rb->SetAngularVelocity(Vector3(0));
}

// Takes the bonus only while the clock is below the level's play time and returns whether it was
// taken. With a play time of 60, a clock of 45 takes it, while 60 leaves the zone shown. The
// cooldown runs on the component passed in, so a caller other than a vehicle can use this too.
bool VehicleTriggerHandler::TakeTimeBonus(Component& owner, GameObject* zone) {
    GameModeParameters* mode = GameModeParameters::instance;
    if (!mode) return false;
    const int* playTime = LevelData::Entry(mode->playTime, Constants::currentLevel, "playTime");
    if (!playTime || LevelClock::timeI >= *playTime) return false;
    if (LevelClock* timer = LevelClock::current) timer->SetBoolForTimeInc(true);
    owner.StartCoroutine(WaitForIt(zone));
    return true;
}

void VehicleTriggerHandler::AdvanceCheckpoint() {
    LevelRoute* level = LevelRoute::current;
    if (!level) return;
    const int count = static_cast<int>(level->CheckPoints().size());
    // The index is a registered field and the list belongs to the level, so the two need not
    // agree; a mismatch changes nothing but the log.
    if (checkPointIndex < 0 || checkPointIndex >= count) {
        DevLog::Error("checkpoint " + std::to_string(checkPointIndex) +
                      " is outside the level's checkPoints (" + std::to_string(count) + ")");
        return;
    }
    if (GameObject* c = level->CheckPoints()[static_cast<size_t>(checkPointIndex)].get())
        c->SetActive(false);
    // With three checkpoints the index goes 0, 1, 2 and then stays at 2: reaching the last one
    // hides it and shows it again, with the arrow still on it.
    if (checkPointIndex < count - 1) ++checkPointIndex;
    GameObject* shown = level->CheckPoints()[static_cast<size_t>(checkPointIndex)].get();
    if (shown) shown->SetActive(true);
    AimArrow(Arrow.get(), shown);
}

Routine VehicleTriggerHandler::WaitForIt(Ref<GameObject> zone) {
    // Hidden at once, so the bonus cannot be taken again during the cooldown. The reference is
    // looked up again after the wait, as the zone may be gone by then.
    if (GameObject* z = zone.get()) z->SetActive(false);
    co_await WaitForSeconds(kTimeBonusCooldown);
    if (GameObject* z = zone.get()) z->SetActive(true);
}

Routine VehicleTriggerHandler::WaitForPassengers() {
    // Drops whatever an earlier boarding or drop-off left in the shared counter.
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
    // Back to 0 for the drop-off, which uses the same counter: left at 3, its second wait would
    // already find 4 and deliver early. Clearing the flag keeps the other running waits from
    // boarding the same passenger.
    passengerTimeCounter = 0;
    passengerFlag = false;
    // Raised before the HUD text is set, so the text can include this passenger.
    if (Constants::gameMode == 0) ++Constants::passengerCount;
    if (GameplayHud* ui = GameplayHud::current) ui->SetPassengersCounterTextValue();
    if (auto* passengers = GetComponent<PassengersHandler>())
        passengers->SittingPassengersEnabling();
    else
        DevLog::Error("vehicle '" + gameObject()->name + "' has no PassengersHandler to board");
}

Routine VehicleTriggerHandler::WaitForDestination() {
    co_await WaitForSeconds(1.f);
    // Each wait adds one and compares the value from before. From 0 the waits find 0, 1, 2, 3 and
    // 4, so the fifth delivers; later ones find 5 or more, and the exact test keeps them from
    // delivering again.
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
        if (parkingFlag || LevelRoute::Morecars_st || LevelRoute::ParkingPoint_ST)
            ++parkingTimeCounter;
        if (++loops >= 3) break;
    }
    // All three half-second ticks must count. A vehicle that enters and leaves after 0.7 seconds
    // has one counted tick, and the wait ends without effect.
    if (parkingTimeCounter < 3) co_return;
    // Morecars_st is tested first and wins if both flags are set. These two cases only record the
    // parking in LevelRoute; the plain case below completes the level.
    if (LevelRoute::Morecars_st) {
        ++LevelRoute::ParkingCheck;
        LevelRoute::onetimechk = true;
        DevLog::Info("PARKING check: " + std::to_string(LevelRoute::ParkingCheck));
    } else if (LevelRoute::ParkingPoint_ST) {
        ++LevelRoute::ParkingCheck;
        LevelRoute::onetimechk = true;
    } else {
        if (GameSounds* sound = GameSounds::current) sound->playTimeIncSound();
        if (LevelFlow* gm = LevelFlow::current) gm->GameComplete();
    }
}

// The pose history, the crash state and pickupZone are not registered as fields; the physics
// callbacks fill them during play.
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
