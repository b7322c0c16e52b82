/*
 * Keeps the active ad back ends and a queue of posted calls in one function-local object. The
 * accessors pick the desktop networks while that object exists and the recording ones otherwise,
 * so b.desktop alone decides the mode. Post only stores a call; Poll ticks the desktop networks
 * and then runs what is queued.
 */
#include "adkit/AdNetworks.h"

#include <vector>

#include "adkit/DesktopAdNetworks.h"
#include "adkit/RecordingAdNetworks.h"

namespace cd {
namespace {

struct Backends {
    std::unique_ptr<RecordingAdMob> recordingAdMob = std::make_unique<RecordingAdMob>();
    std::unique_ptr<RecordingUnityAds> recordingUnity = std::make_unique<RecordingUnityAds>();
    std::unique_ptr<DesktopAdNetworks> desktop;
    std::vector<std::function<void()>> queue;
};

Backends& B() {
    static Backends b;
    return b;
}

}  // namespace

const char* UnityShowResultName(UnityShowResult result) {
    switch (result) {
        case UnityShowResult::Failed:
            return "Failed";
        case UnityShowResult::Skipped:
            return "Skipped";
        case UnityShowResult::Finished:
            return "Finished";
    }
    // Reached only by a value outside the three enumerators, which is then named like a failure.
    return "Failed";
}

AdMobSdk& AdNetworks::AdMob() {
    Backends& b = B();
    if (b.desktop) return b.desktop->AdMob();
    return *b.recordingAdMob;
}

UnityAdsSdk& AdNetworks::Unity() {
    Backends& b = B();
    if (b.desktop) return b.desktop->Unity();
    return *b.recordingUnity;
}

// References obtained earlier from AdMob() or Unity() end here, so callers must fetch them again
// after a switch.
void AdNetworks::UseRecording() {
    Backends& b = B();
    b.queue.clear();
    b.desktop.reset();
    b.recordingAdMob = std::make_unique<RecordingAdMob>();
    b.recordingUnity = std::make_unique<RecordingUnityAds>();
}

void AdNetworks::UseDesktop() {
    Backends& b = B();
    b.queue.clear();
    b.desktop.reset();
    b.desktop = std::make_unique<DesktopAdNetworks>();
}

RecordingAdMob* AdNetworks::RecordingAdMobService() {
    return B().desktop ? nullptr : B().recordingAdMob.get();
}
RecordingUnityAds* AdNetworks::RecordingUnityService() {
    return B().desktop ? nullptr : B().recordingUnity.get();
}
DesktopAdNetworks* AdNetworks::Desktop() {
    return B().desktop.get();
}

void AdNetworks::Post(std::function<void()> event) {
    B().queue.push_back(std::move(event));
}

void AdNetworks::Poll() {
    Backends& b = B();
    // Ticking first lets a call that Tick posts run in this same Poll.
    if (b.desktop) b.desktop->Tick();
    if (b.queue.empty()) return;
    std::vector<std::function<void()>> now;
    // Events posted by a handler go into the emptied b.queue, so the vector being looped over does
    // not grow under the loop.
    now.swap(b.queue);
    for (auto& event : now)
        event();
}

size_t AdNetworks::PendingEvents() {
    return B().queue.size();
}

}  // namespace cd
