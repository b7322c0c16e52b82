/*
 * Switches passenger figures and drop-off zones on and off as a ride goes from waiting to boarding
 * to delivery. The field index ties the three steps together: choosing a waiting spot sets it, and
 * boarding and delivery use it to find the figure and zone of the same spot. A delivery ends by
 * choosing the next spot, so outside the mode with levels the cycle keeps itself going.
 */
#include "missions/PassengersHandler.h"

#include <limits>

#include "platform/engine/Reflection.h"
#include "platform/services/DevLog.h"
#include "platform/services/Random.h"
#include "state/CashMath.h"
#include "state/Constants.h"
#include "state/GameplayHud.h"
#include "state/LevelClock.h"
#include "state/LevelRoute.h"
#include "state/playerPrefz.h"

namespace cd {

void PassengersHandler::StandingPassengerEnabling() {
    if (standingPassengers.empty()) {
        DevLog::Error("PassengersHandler on '" + gameObject()->name +
                      "' has no standing passengers to choose from");
        return;
    }
    // With five spots the choice falls on 0 to 3. The previous figure is not hidden here; boarding
    // has to do that while index still names its spot.
    index = Random::Range(0, static_cast<int>(standingPassengers.size()) - 1);
    SetShown(standingPassengers, index, true, "standingPassengers");
}

void PassengersHandler::SittingPassengersEnabling() {
    // Mode 0 is the one with levels and takes its figures from the running level; in the other
    // modes this handler's own lists are used.
    if (Constants::gameMode != 0) {
        SetShown(standingPassengers, index, false, "standingPassengers");
        SetShown(sittingPassengers, 0, true, "sittingPassengers");
        SetShown(passengersDestination, index, true, "passengersDestination");
        return;
    }
    LevelRoute* level = LevelRoute::current;
    if (!level) {
        DevLog::Error("a passenger boards in the mode with levels, but no level is running");
        return;
    }
    // A level with several waiting passengers (a taxi rush) loses the one
    // who boarded: the shown figure nearest the vehicle, whose zone it is in.
    // With one waiting passenger that is entry `index`, as always.
    const std::vector<Ref<GameObject>>& standing = level->StandingPassengers();
    // This stays the choice when the level has a single waiting passenger, or when none of several
    // is shown.
    int boarded = index;
    if (standing.size() > 1) {
        float best = std::numeric_limits<float>::max();
        for (size_t i = 0; i < standing.size(); ++i) {
            const GameObject* g = standing[i].get();
            // Figures hidden by earlier boardings must not win again, however near they are.
            if (!g || !g->activeInHierarchy()) continue;
            const float d = glm::length(g->transform().position() - transform().position());
            if (d < best) best = d, boarded = static_cast<int>(i);
        }
    }
    // No drop-off zone is shown in this branch.
    SetShown(level->StandingPassengers(), boarded, false, "the level's standingPassengers");
    SetShown(level->SittingPassengers(), 0, true, "the level's sittingPassengers");
}

void PassengersHandler::PassengersDestination() {
    SetShown(sittingPassengers, 0, false, "sittingPassengers");
    // The zone must be hidden before the next spot is chosen at the end, because that choice
    // overwrites index. Hiding it also ends the vehicle's overlap, which VehicleTriggerHandler's
    // exit handling tells apart from driving away.
    SetShown(passengersDestination, index, false, "passengersDestination");
    if (LevelClock* timer = LevelClock::current) timer->SetBoolForTimeInc(true);
    playerPrefz::setCash(AddCashSaturating(playerPrefz::getCash(), kDeliveryCash));
    if (GameplayHud* ui = GameplayHud::current) {
        ui->SetGamePlayCoinsCounterText();
        ui->SetPassengersCounterTextValue();
    }
    StandingPassengerEnabling();
}

void PassengersHandler::SetShown(const std::vector<Ref<GameObject>>& list, int i, bool on,
                                 const char* what) {
    if (i < 0 || static_cast<size_t>(i) >= list.size()) {
        DevLog::Error("PassengersHandler on '" + gameObject()->name + "': " + what +
                      " has no entry " + std::to_string(i));
        return;
    }
    // An entry that is in range but refers to no object is skipped without an error line.
    if (GameObject* g = list[static_cast<size_t>(i)].get()) g->SetActive(on);
}

void PassengersHandler::Register() {
    TypeRegistry::Get()
        .Component<PassengersHandler>("PassengersHandler")
        .Field("standingPassengers", &PassengersHandler::standingPassengers)
        .Field("sittingPassengers", &PassengersHandler::sittingPassengers)
        .Field("passengersDestination", &PassengersHandler::passengersDestination)
        .Field("passengerAtDestination", &PassengersHandler::passengerAtDestination)
        .Field("index", &PassengersHandler::index)
        .Method("StandingPassengerEnabling", &PassengersHandler::StandingPassengerEnabling)
        .Method("SittingPassengersEnabling", &PassengersHandler::SittingPassengersEnabling)
        .Method("PassengersDestination", &PassengersHandler::PassengersDestination);
}

}  // namespace cd
