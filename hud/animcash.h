#pragma once
// animcash: counts the level's cash reward up on the level-complete panel.
// The panel is shown with the game frozen; the count-up sets the game-time
// scale back to 1 (the game behind the panel runs again), waits 2.7 s, then
// writes R * i / 20 (truncated) followed by "$" every 0.025 s for i = 0 to
// 19, and R followed by "$" in place of the last step. Runs once per
// component lifetime, from its first frame.
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"

namespace cd {

class Text;

class animcash : public Component {
  public:
    Ref<Text> cashText;  // the text on this object, taken on creation

    void Awake() override;
    void Start() override;

    static void Register();

  private:
    Routine CountUp(int reward);
};

}  // namespace cd
