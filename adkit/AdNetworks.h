#pragma once
// AdNetworks: the two ad networks the toolkit drives (AdMob, Unity Ads) and
// the queue on which their events reach the game. The back ends default to
// the recording ones (tests decide every outcome); the game switches to the
// desktop ones (simulated networks drawn over the game).
//
// Events: a back end never calls a handler from inside the call that caused
// it; it posts the call here and Poll runs it at the start of the next frame
// (AdNetworkSystem::FrameBegin), on the main thread. Events posted while
// Poll runs wait for the next Poll. Switching back ends drops queued events.
#include <functional>
#include <memory>

#include "adkit/AdMobSdk.h"
#include "adkit/UnityAdsSdk.h"

namespace cd {

class RecordingAdMob;
class RecordingUnityAds;
class DesktopAdNetworks;

class AdNetworks {
  public:
    static AdMobSdk& AdMob();
    static UnityAdsSdk& Unity();

    // Fresh recording back ends (the default).
    static void UseRecording();
    // The simulated desktop networks.
    static void UseDesktop();
    // The back ends in use when they are of that kind, else null.
    static RecordingAdMob* RecordingAdMobService();
    static RecordingUnityAds* RecordingUnityService();
    static DesktopAdNetworks* Desktop();

    // Queues an event for the next Poll.
    static void Post(std::function<void()> event);
    // Runs the queued events in order, then lets the desktop networks move
    // on (load delays, countdowns) by the real clock.
    static void Poll();
    static size_t PendingEvents();

    // Posts a call of one of an ad object's handler slots, made when the
    // event is delivered with the slot as it is then (an emptied slot gets
    // nothing). The event holds the object until then, as a network's SDK
    // holds an ad it still reports about.
    template <class Ad, class Base, class Slot, class... Args>
    static void PostSlot(const std::shared_ptr<Ad>& ad, Slot Base::*slot, Args... args) {
        Post([ad, slot, args...] {
            if (auto handler = (*ad).*slot) handler(args...);
        });
    }
};

}  // namespace cd
