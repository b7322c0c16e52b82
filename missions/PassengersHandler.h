#pragma once
// PassengersHandler: the passenger figures of a passenger run on a player
// vehicle or the walking character: waiting figures at their pickup spots,
// the figure riding along, the drop-off zones (parallel to the waiting
// spots) and the figures shown at a spot after an on-foot delivery. It pays
// the delivery: 50 cash and one time bonus.
//
// In the mode with levels the passengers of a boarding belong to the running
// level (its standingPassengers / sittingPassengers), not to this handler.
// An entry the operations need but the lists do not hold is a level-design
// error: it is reported in the development log and skipped.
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

    static constexpr int kDeliveryCash = 50;

    // Chooses a waiting spot, uniformly from 0 up to but excluding the last
    // one (a list of one or two spots always gives 0), and shows its figure.
    void StandingPassengerEnabling();
    // A passenger boards the vehicle: the waiting figure goes, the riding
    // figure (entry 0) and, outside the mode with levels, the spot's drop-off
    // zone show.
    void SittingPassengersEnabling();
    // The riding passenger is delivered: figure and drop-off zone hidden, a
    // time bonus flagged, 50 cash paid, the HUD's cash and passenger texts
    // refreshed, the next waiting passenger chosen.
    void PassengersDestination();

    static void Register();

  private:
    // Shows or hides entry `i` of `list` (named `what` in the error line).
    void SetShown(const std::vector<Ref<GameObject>>& list, int i, bool on, const char* what);
};

}  // namespace cd
