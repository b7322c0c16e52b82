#pragma once
// GameOverScript: fills the level-failed panel each time it is shown. In the
// mode with levels it shows only the description; in the other modes it
// shows the time played, the passengers counted and the cash balance.
// The description says why the level was lost when the game knows it (the
// clock, a roadblock, water): the text of `descriptionUI` becomes the
// matching message; with no known reason, or an empty message, the scene's
// own wording stays.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace cd {

class Text;

class GameOverScript : public Component {
  public:
    Ref<GameObject> timeUI;
    Ref<GameObject> passengersCountUI;
    Ref<GameObject> cashCountUI;
    Ref<GameObject> descriptionUI;
    Ref<Text> timeCountText;        // inside timeUI
    Ref<Text> passengersCountText;  // inside passengersCountUI
    Ref<Text> cashCountText;        // inside cashCountUI
    std::string timeUpText;         // the description for each reason of a fail
    std::string crashText;
    std::string waterText;

    void SetCoinsText();
    void SetPessengersCountText();
    void SetCompleteTimeText();

    void OnEnable() override;

    static void Register();
};

}  // namespace cd
