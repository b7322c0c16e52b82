#pragma once
// CharacterTriggerHandler: the walking player's side of a mission, next to a
// PassengersHandler and an Animator on the character. On foot a passenger is
// collected at once and delivered with a one-second pause that wins the
// level; a vehicle's boarding point hands control to the vehicle; the
// transformation button turns the walker into the level's vehicle after a
// two-second transformation. Water, obstacles and parking mean nothing on
// foot, and there is no reaction while staying in a zone.
//
// Pickup and drop-off zones carry their passenger number in the hierarchy:
// the zone's parent's first child is named by the number in decimal ("0",
// "1", ...). A missing number object, a name that is not a decimal integer,
// or a number outside the handler's passenger lists is a level-design error:
// one error line, and the zone does nothing.
#include <optional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "state/ControlSchemes.h"
#include "state/ControlType.h"

namespace cd {

class Animator;
class PassengersHandler;

class CharacterTriggerHandler : public Component {
  public:
    int checkPointIndex = 1;                   // the on-foot chain starts at 1
    Ref<Animator> _animator;                   // own, fetched on the first frame
    Ref<PassengersHandler> _passengerHandler;  // own, fetched on the first frame

    // Plays "Transform" and starts the transformation into the gameplay
    // manager's current vehicle (of that vehicle's scheme type). Each press
    // starts one more wait; the first to finish hides the character, which
    // ends the others.
    void PlayerTransformationWork();

    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    // The passenger number a pickup or drop-off `zone` carries, checked
    // against the passenger lists; empty after an error line.
    std::optional<int> PassengerNumber(const GameObject* zone);

    static void Register();

  private:
    Routine WaitForPassengersDestination(std::string name);
    Routine WaitForTransformation(ControlType type);
    void Pickup(const GameObject* zone);
    void DropOff(const GameObject* zone);
    void AdvanceCheckpoint();
    PassengersHandler* Passengers();
};

}  // namespace cd
