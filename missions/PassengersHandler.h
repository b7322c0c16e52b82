#pragma once
// PassengersHandler: the passenger figures of a passenger run on a player
// vehicle or the walking character: waiting figures at their pickup spots,
// the figure riding along, the drop-off zones (parallel to the waiting
// spots) and the figures shown at a spot after an on-foot delivery.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace cd {

class PassengersHandler : public Component {
  public:
    std::vector<Ref<GameObject>> standingPassengers;     // one per waiting spot
    std::vector<Ref<GameObject>> sittingPassengers;      // riding figures
    std::vector<Ref<GameObject>> passengersDestination;  // drop-off zone of spot i
    std::vector<Ref<GameObject>> passengerAtDestination;
    int index = 0;  // the spot of the passenger now waiting or riding

    // Chooses a waiting spot, uniformly from 0 up to but excluding the last
    // one (a list of one or two spots always gives 0), and shows its figure.
    void StandingPassengerEnabling();

    static void Register();
};

}  // namespace cd
