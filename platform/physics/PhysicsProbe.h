#pragma once
// PhysicsProbe: a development aid that counts the trigger and collision
// callbacks its object receives, so scripts and tests can see them
// ("expect PhysicsProbe.enterCount == 1"). It changes nothing in the game.
#include <string>

#include "platform/engine/Component.h"

namespace cd {

class PhysicsProbe : public Component {
  public:
    int enterCount = 0;
    int stayCount = 0;
    int exitCount = 0;
    int collisionCount = 0;
    // Order of the calls seen so far, one letter each: E(nter), S(tay),
    // X (exit), C(ollision). Kept to the latest 64.
    std::string sequence;
    std::string lastOther;  // name of the other object of the latest call
    std::string lastTag;    // its tag

    void Clear();

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void OnCollisionEnter(Collision& collision) override;

  private:
    void Note(char what, const GameObject* other);
};

}  // namespace cd
