/*
 * Compares the passenger tally with the level's target every frame and opens the goal once it is
 * met. Until then each frame also picks the arrow's target afresh, so the arrow moves on when a
 * passenger is hidden. After opening, Update does nothing more, even if the tally falls again.
 */
#include "missions/PassengerGoalGate.h"

#include <limits>

#include "missions/ArrowPointing.h"
#include "platform/engine/Reflection.h"
#include "state/Constants.h"
#include "state/GameModeParameters.h"

namespace cd {
namespace {

bool TallyComplete() {
    const GameModeParameters* mode = GameModeParameters::instance;
    const int level = Constants::currentLevel;
    // Without a running mode or an entry for the level the tally counts as incomplete, so the goal
    // stays hidden.
    if (!mode || level < 0 || level >= static_cast<int>(mode->noOfPassengers.size())) return false;
    return Constants::passengerCount >= mode->noOfPassengers[static_cast<size_t>(level)];
}

}  // namespace

void PassengerGoalGate::Start() {
    // A goal that has already been opened is not hidden again.
    if (GameObject* g = target.get(); g && !opened_) g->SetActive(false);
}

void PassengerGoalGate::Update() {
    if (opened_) return;
    auto* pointing = arrow ? arrow->GetComponent<ArrowPointing>() : nullptr;
    if (TallyComplete()) {
        opened_ = true;
        if (GameObject* g = target.get()) g->SetActive(true);
        if (pointing) pointing->target = target;
        return;
    }
    if (!pointing) return;
    GameObject* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    const Vector3 from = arrow->transform().position();
    for (const auto& p : passengers) {
        GameObject* g = p.get();
        // Passengers who have boarded are hidden, which takes them out of the search.
        if (!g || !g->activeInHierarchy()) continue;
        const float d = glm::length(g->transform().position() - from);
        if (d < best) best = d, nearest = g;
    }
    // With nobody left waiting the arrow keeps its last target.
    if (nearest) pointing->target = nearest;
}

void PassengerGoalGate::Register() {
    TypeRegistry::Get()
        .Component<PassengerGoalGate>("PassengerGoalGate")
        .Field("target", &PassengerGoalGate::target)
        .Field("arrow", &PassengerGoalGate::arrow)
        .Field("passengers", &PassengerGoalGate::passengers);
}

}  // namespace cd
