#include "missions/PassengersHandler.h"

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
    index = Random::Range(0, static_cast<int>(standingPassengers.size()) - 1);
    SetShown(standingPassengers, index, true, "standingPassengers");
}

void PassengersHandler::SittingPassengersEnabling() {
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
    SetShown(level->StandingPassengers(), index, false, "the level's standingPassengers");
    SetShown(level->SittingPassengers(), 0, true, "the level's sittingPassengers");
}

void PassengersHandler::PassengersDestination() {
    SetShown(sittingPassengers, 0, false, "sittingPassengers");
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
