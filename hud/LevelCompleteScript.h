#pragma once
// LevelCompleteScript: fills the level-complete panel each time it is shown:
// the cash balance (the reward is already paid), the level's play time and
// the time the player took (play time minus the whole seconds left, so
// collected bonuses can make it negative), and the level's best stars
// (`stars[i]` shown for i below the stored count under "<level>_Star_").
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace cd {

class Text;

class LevelCompleteScript : public Component {
  public:
    Ref<Text> coinsText;
    Ref<Text> totalTimeText;
    Ref<Text> completeTimeText;
    std::vector<Ref<GameObject>> stars;

    void SetCoinsText();
    void SetTotalTimeText();
    void SetCompleteTimeText();
    void SetStars();

    void OnEnable() override;

    static void Register();
};

}  // namespace cd
