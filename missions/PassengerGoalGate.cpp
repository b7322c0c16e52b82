#include "missions/PassengerGoalGate.h"

#include "platform/engine/Reflection.h"
#include "state/Constants.h"
#include "state/GameModeParameters.h"

namespace cd {
namespace {

bool TallyComplete() {
    const GameModeParameters* mode = GameModeParameters::instance;
    const int level = Constants::currentLevel;
    if (!mode || level < 0 || level >= static_cast<int>(mode->noOfPassengers.size())) return false;
    return Constants::passengerCount >= mode->noOfPassengers[static_cast<size_t>(level)];
}

}  // namespace

void PassengerGoalGate::Start() {
    if (GameObject* g = target.get(); g && !opened_) g->SetActive(false);
}

void PassengerGoalGate::Update() {
    if (opened_ || !TallyComplete()) return;
    opened_ = true;
    if (GameObject* g = target.get()) g->SetActive(true);
}

void PassengerGoalGate::Register() {
    TypeRegistry::Get()
        .Component<PassengerGoalGate>("PassengerGoalGate")
        .Field("target", &PassengerGoalGate::target);
}

}  // namespace cd
