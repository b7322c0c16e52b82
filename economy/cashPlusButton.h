#pragma once
// cashPlusButton: a cash display (a label showing the "CASH" balance followed
// by "$") and the buttons beside it: the plus button that opens the cash
// panel, and a watch-video button worth 100 cash.
//
// Every display registers itself in `instances` when it wakes (unless
// `dontAddInRefreshList` is set) and then rewrites every registered display
// with the current cash. A wallet refresh (refreshSt(true)) counts each
// label up to the new balance: 2.7 s of the old value, twenty steps over half
// a second, then the exact new value (game time).
//
// A label counts one change at a time: a count started on a label replaces
// the one running there, so two refreshes in one frame end on the newer
// total. A display that is hidden when the cash changes is written the new
// value at once, and one hidden in the middle of a count is left on the
// count's total.
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"

namespace cd {

class Text;

class cashPlusButton : public Component {
  public:
    static inline std::vector<Ref<cashPlusButton>> instances;

    bool dontAddInRefreshList = false;   // a pure button: never refreshed
    Ref<Text> cashText;                  // the cash label; may be absent
    std::string message_to_show;         // popup text of the video reward
    Ref<GameObject> popup_confirmation;  // closed by panelOff

    // Drops destroyed displays, then adds `obj` once (log "added!").
    static void addInList(cashPlusButton* obj);
    // refreshCash(val) on every registered display with a label; true animates.
    static void refreshSt(bool val);
    void refreshCash(bool val);

    // Buttons.
    void zCashBundles();  // opens the cash panel
    void panelOff();      // closes popup_confirmation
    void zWatchVideo();   // rewarded video for 100 cash
    void giveReward();    // 100 cash and the popup

    void Awake() override;
    void OnDisable() override;
    void OnApplicationQuit() override;

    static void Register();

  private:
    Routine incWithAnim(int prevCash, int newCash);
    void Write(int cash);

    RoutineId countUp_ = 0;
    bool counting_ = false;
    int countTarget_ = 0;
};

}  // namespace cd
