#pragma once
// rewardsByVideos: the reward slots of the cash panel. Slot 0 is a free
// claim of 100 cash, once per device ("claimer1"); slot 1 pays 1000 cash
// after every third finished video (counter ppVids1, 3 at set-up); slot 2,
// when the wallet lists a third amount, pays on its first video and then on
// every sixth (ppVids2). Cash goes through the wallet's addCash; popups
// through the cash panel controller on the same object.
//
// The slots are refreshed on the first frame and after every booking: the
// claim label reads "CLAIM" or "CLAIMED" (button disabled), the slot-1 label
// "WATCH n VIDEOS".
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace cd {

class Text;

class rewardsByVideos : public Component {
  public:
    std::vector<int> arrayIntVids{0, 0, 0};  // entry 1: videos left on slot 1
    std::vector<Ref<GameObject>> buttons;    // entry 0: the claim button
    std::string ppVids = "ppVids";           // prefix of the counter keys
    std::vector<Ref<Text>> texts_;           // 0: claim label, 1: slot-1 label

    // Slot buttons: 0 claims, 1 and 2 ask for a video.
    void functionVideo(int i);
    void watchVideoTime(int i);
    // Books one finished video (or the claim) on slot i.
    void resumeFromVideo(int i);
    // First set-up of the counters on this device.
    void oneTimeOnly();
    // Rewrites the labels from the stored counters.
    void RefreshSlots();

    void Start() override;

    static void Register();
};

}  // namespace cd
