#pragma once
// PassengerGoalGate: keeps a level's goal hidden until the passenger tally
// (Constants::passengerCount) reaches the level's passenger target
// (noOfPassengers of the running mode for the current level), then shows it
// once. A taxi rush puts it on its destination's holder, so the level is won
// only with every passenger aboard.
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace cd {

class PassengerGoalGate : public Component {
  public:
    Ref<GameObject> target;  // the goal shown when the tally is complete

    void Start() override;
    void Update() override;

    static void Register();

  private:
    bool opened_ = false;
};

}  // namespace cd
