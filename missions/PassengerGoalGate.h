#pragma once
// PassengerGoalGate: keeps a level's goal hidden until the passenger tally
// (Constants::passengerCount) reaches the level's passenger target
// (noOfPassengers of the running mode for the current level), then shows it
// once. A taxi rush puts it on its destination's holder, so the level is won
// only with every passenger aboard. Until then it points the player's
// guiding arrow at the nearest passenger still waiting, then at the goal.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace cd {

class PassengerGoalGate : public Component {
  public:
    Ref<GameObject> target;  // the goal shown when the tally is complete
    Ref<GameObject> arrow;   // the player's guiding arrow (an ArrowPointing), may be empty
    std::vector<Ref<GameObject>> passengers;  // the waiting passengers

    void Start() override;
    void Update() override;

    static void Register();

  private:
    bool opened_ = false;
};

}  // namespace cd
