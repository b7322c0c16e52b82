#pragma once
// CashPanelController: the cash panel's own buttons and the confirmation
// popup that every reward path shows its message in (`panelConfirmation`
// with its label `confirmCash`). The popup sits beside the panel, not in it,
// so it shows whether or not the panel is open.
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace cd {

class Text;

class CashPanelController : public Component {
  public:
    Ref<GameObject> panelConfirmation;
    Ref<Text> confirmCash;

    // The panel's watch-video button: 100 cash per video.
    void watchVideo();
    void giveReward_ofVideo();
    // The popup for reward slot v: "100 CASH !" for 0, "1000 CASH !" for 1;
    // any other slot keeps the label's text.
    void giveReward_VIDEOS(int v);
    // The popup's OK button.
    void closeConfirmation();

    static void Register();
};

}  // namespace cd
