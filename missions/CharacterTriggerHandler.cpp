/*
 * Handles what happens when the on-foot player enters a zone: OnTriggerEnter compares the zone's
 * tag and moves passengers, advances the checkpoint, gives a time bonus, switches controls or
 * completes the level. Passenger zones name their passenger by number, which PassengerNumber reads
 * and checks before the lists are indexed. PlayerTransformationWork is a separate path that hands
 * control from the character to the current vehicle after a wait. Level, HUD and sound are reached
 * through static pointers that are tested for null before use.
 */
#include "missions/CharacterTriggerHandler.h"

#include <charconv>

#include "missions/ArrowPointing.h"
#include "missions/PassengersHandler.h"
#include "missions/VehicleTriggerHandler.h"
#include "platform/animation/Animator.h"
#include "platform/engine/Reflection.h"
#include "platform/physics/Collider.h"
#include "platform/services/DevLog.h"
#include "state/Constants.h"
#include "state/GameModeParameters.h"
#include "state/GameSounds.h"
#include "state/GameplayHud.h"
#include "state/LevelData.h"
#include "state/LevelFlow.h"
#include "state/LevelRoute.h"

namespace cd {
namespace {
// The index is not checked here, so callers must have done it; a negative one would turn into a
// huge size_t.
void Show(const std::vector<Ref<GameObject>>& list, int i, bool on) {
    if (GameObject* g = list[static_cast<size_t>(i)].get()) g->SetActive(on);
}
// A whole decimal number and nothing else ("2"; not "", "x", "2b", "+2").
std::optional<int> ParseDecimal(const std::string& text) {
    // from_chars stops at the first character it cannot use, so "2b" yields 2 with ptr short of
    // the end and is refused. A number too large for int sets ec. A minus sign is accepted: "-1"
    // gives -1, which PassengerNumber rejects by range.
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}
}  // namespace

void CharacterTriggerHandler::Start() {
    _animator = GetComponent<Animator>();
    _passengerHandler = GetComponent<PassengersHandler>();
}

PassengersHandler* CharacterTriggerHandler::Passengers() {
    // Looks again while the reference is empty, so it also works before Start has run. The result
    // can still be null.
    if (!_passengerHandler) _passengerHandler = GetComponent<PassengersHandler>();
    return _passengerHandler.get();
}

// First half of the change: starts the animation and reads the vehicle's control type. If level,
// vehicle or handler is missing, the error is logged and the routine is not started, so the
// character keeps control.
void CharacterTriggerHandler::PlayerTransformationWork() {
    if (!_animator) _animator = GetComponent<Animator>();
    if (Animator* animator = _animator.get()) animator->Play("Transform");
    LevelFlow* gm = LevelFlow::current;
    GameObject* vehicle = gm ? gm->CurrentVehicle() : nullptr;
    auto* handler = vehicle ? vehicle->GetComponent<VehicleTriggerHandler>() : nullptr;
    if (!handler) {
        DevLog::Error("transformation: the level has no current vehicle with a trigger handler");
        return;
    }
    StartCoroutine(WaitForTransformation(handler->type));
}

Routine CharacterTriggerHandler::WaitForTransformation(ControlType type) {
    co_await WaitForSeconds(2.f);
    if (GameModeParameters* mode = GameModeParameters::instance) {
        const Ref<GameObject>* pose =
            LevelData::Entry(mode->_carPos, Constants::currentLevel, "_carPos");
        // A missing _carPos entry ends the routine before the controls are switched. An entry that
        // exists but is empty only skips the hiding.
        if (!pose) co_return;
        if (GameObject* p = pose->get()) p->SetActive(false);
    }
    // Disabling the character deactivates this object: the routine is ended
    // when it next waits, so the steps after it in this run still happen.
    if (ControlSchemes* sc = ControlSchemes::current) {
        sc->Disable(ControlType::character);
        sc->Enable(type);
    }
    LevelRoute* level = LevelRoute::current;
    if (level) level->SetPlayerType(type);
    if (GameplayHud* ui = GameplayHud::current) ui->TransformationBtnAppearance(false);
    if (GameSounds* sound = GameSounds::current) sound->playTimeIncSound();
    LevelFlow* gm = LevelFlow::current;
    // The vehicle is looked up again instead of being kept across the 2 s wait, during which it
    // could have changed.
    GameObject* vehicle = gm ? gm->CurrentVehicle() : nullptr;
    auto* handler = vehicle ? vehicle->GetComponent<VehicleTriggerHandler>() : nullptr;
    GameObject* arrow = handler ? handler->Arrow.get() : nullptr;
    // The vehicle's arrow is aimed at the first checkpoint. A vehicle without an arrow is passed
    // over silently; a level without checkpoints is reported.
    if (auto* pointing = arrow ? arrow->GetComponent<ArrowPointing>() : nullptr) {
        if (level && !level->CheckPoints().empty())
            pointing->target = level->CheckPoints()[0];
        else
            LevelData::Missing("the transformation needs checkPoints 0 of the level");
    }
}

// The number is the name of the first child of the zone's parent. A child named "2" needs at least
// three sitting passengers and, for a drop-off, at least three destination passengers. Each
// failure is logged with the zone's path and gives nullopt.
std::optional<int> CharacterTriggerHandler::PassengerNumber(const GameObject* zone) {
    const GameObject* parent = zone->parent();
    const GameObject* numberObject =
        parent && parent->childCount() > 0 ? parent->GetChild(0) : nullptr;
    if (!numberObject) {
        DevLog::Error("passenger zone '" + zone->Path() +
                      "' has no number object (its parent's first child)");
        return std::nullopt;
    }
    const std::optional<int> n = ParseDecimal(numberObject->name);
    if (!n) {
        DevLog::Error("passenger zone '" + zone->Path() + "': number object '" +
                      numberObject->name + "' is not a decimal number");
        return std::nullopt;
    }
    PassengersHandler* passengers = Passengers();
    // A missing PassengersHandler counts as empty lists, which refuses every number. A returned
    // value therefore also proves that Passengers() is not null.
    const int seats = passengers ? static_cast<int>(passengers->sittingPassengers.size()) : 0;
    const int spots = passengers ? static_cast<int>(passengers->passengerAtDestination.size()) : 0;
    // Pickup does not index the destination list, so that list is checked for drop-offs only.
    const bool dropOff = zone->CompareTag(Constants::tagPassengersDestinationPoint);
    if (*n < 0 || *n >= seats || (dropOff && *n >= spots)) {
        DevLog::Error("passenger zone '" + zone->Path() + "': passenger " + numberObject->name +
                      " is outside the passenger lists of '" + gameObject()->name + "'");
        return std::nullopt;
    }
    return n;
}

void CharacterTriggerHandler::Pickup(const GameObject* zone) {
    const std::optional<int> n = PassengerNumber(zone);
    if (!n) return;
    // The number picks the seated passenger, while the standing figure that disappears is entry 0
    // whatever the number.
    Show(Passengers()->sittingPassengers, *n, true);
    LevelRoute* level = LevelRoute::current;
    if (level && !level->StandingPassengers().empty())
        Show(level->StandingPassengers(), 0, false);
    else
        DevLog::Error("on-foot pickup: the running level has no standingPassengers 0");
}

void CharacterTriggerHandler::DropOff(const GameObject* zone) {
    if (!PassengerNumber(zone)) return;
    // The parent and its first child need no test here, because PassengerNumber returns a value
    // only when both exist.
    const GameObject* numberObject = zone->parent()->GetChild(0);
    StartCoroutine(WaitForPassengersDestination(numberObject->name));
}

// The name is taken by value, so the routine owns its text and does not depend on the zone object.
// One valid drop-off is enough to complete the level, 1 s after the seated figure is exchanged for
// the one at the destination.
Routine CharacterTriggerHandler::WaitForPassengersDestination(std::string name) {
    // The number was checked against the lists when the zone was entered.
    const int n = *ParseDecimal(name);
    if (PassengersHandler* passengers = Passengers()) {
        Show(passengers->sittingPassengers, n, false);
        Show(passengers->passengerAtDestination, n, true);
    }
    co_await WaitForSeconds(1.f);
    if (LevelFlow* gm = LevelFlow::current) gm->GameComplete();
}

void CharacterTriggerHandler::AdvanceCheckpoint() {
    LevelRoute* level = LevelRoute::current;
    if (!level) return;
    const int count = static_cast<int>(level->CheckPoints().size());
    // The index is a registered field and may start anywhere, so it is checked before use. A count
    // of 0 refuses every index.
    if (checkPointIndex < 0 || checkPointIndex >= count) {
        DevLog::Error("on-foot checkpoint " + std::to_string(checkPointIndex) +
                      " is outside the level's checkPoints (" + std::to_string(count) + ")");
        return;
    }
    Show(level->CheckPoints(), checkPointIndex, false);
    // With three checkpoints the index runs 0, 1, 2 and then stays at 2, where the last one is
    // hidden and shown again.
    if (checkPointIndex < count - 1) ++checkPointIndex;
    Show(level->CheckPoints(), checkPointIndex, true);
}

// Each tag test runs in turn (a zone carries one tag, so one applies).
void CharacterTriggerHandler::OnTriggerEnter(Collider& other) {
    GameObject* zone = other.gameObject();
    if (zone->CompareTag(Constants::tagPassengersPoint)) Pickup(zone);
    if (zone->CompareTag(Constants::tagPassengersDestinationPoint)) DropOff(zone);
    // The bonus code is shared with the vehicle handler, so it works the same on foot and driving.
    if (zone->CompareTag(Constants::tagTimeIncPoint))
        VehicleTriggerHandler::TakeTimeBonus(*this, zone);
    if (zone->CompareTag(Constants::tagDestination))
        if (LevelFlow* gm = LevelFlow::current) gm->GameComplete();
    if (zone->CompareTag(Constants::tagVehiclePoint))
        if (LevelFlow* gm = LevelFlow::current)
            if (ControlSchemes* sc = gm->Controls()) {
                // Both other schemes are disabled before the vehicle's is enabled, so they are not
                // active beside it.
                sc->Disable(ControlType::character);
                sc->Disable(ControlType::bike);
                sc->Enable(ControlType::vehicle);
            }
    // The button is offered while the player stands in the zone. OnTriggerExit takes it away, and
    // so does WaitForTransformation once the change is made.
    if (zone->CompareTag(Constants::tagRobotTransformationPoint))
        if (GameplayHud* ui = GameplayHud::current) ui->TransformationBtnAppearance(true);
    if (zone->CompareTag(Constants::tagCheckPoint)) AdvanceCheckpoint();
}

void CharacterTriggerHandler::OnTriggerExit(Collider& other) {
    if (other.gameObject()->CompareTag(Constants::tagRobotTransformationPoint))
        if (GameplayHud* ui = GameplayHud::current) ui->TransformationBtnAppearance(false);
}

// The two cached component references are not registered; they are found on the object itself.
void CharacterTriggerHandler::Register() {
    TypeRegistry::Get()
        .Component<CharacterTriggerHandler>("CharacterTriggerHandler")
        .Field("checkPointIndex", &CharacterTriggerHandler::checkPointIndex)
        .Method("PlayerTransformationWork", &CharacterTriggerHandler::PlayerTransformationWork);
}

}  // namespace cd
