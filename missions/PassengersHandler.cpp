#include "missions/PassengersHandler.h"

#include "platform/engine/Reflection.h"
#include "platform/services/DevLog.h"
#include "platform/services/Random.h"

namespace cd {

void PassengersHandler::StandingPassengerEnabling() {
    if (standingPassengers.empty()) {
        DevLog::Error("PassengersHandler on '" + gameObject()->name +
                      "' has no standing passengers to choose from");
        return;
    }
    index = Random::Range(0, static_cast<int>(standingPassengers.size()) - 1);
    if (GameObject* p = standingPassengers[static_cast<size_t>(index)].get()) p->SetActive(true);
}

void PassengersHandler::Register() {
    TypeRegistry::Get()
        .Component<PassengersHandler>("PassengersHandler")
        .Field("standingPassengers", &PassengersHandler::standingPassengers)
        .Field("sittingPassengers", &PassengersHandler::sittingPassengers)
        .Field("passengersDestination", &PassengersHandler::passengersDestination)
        .Field("passengerAtDestination", &PassengersHandler::passengerAtDestination)
        .Field("index", &PassengersHandler::index)
        .Method("StandingPassengerEnabling", &PassengersHandler::StandingPassengerEnabling);
}

}  // namespace cd
