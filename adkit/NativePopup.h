#pragma once
// NativePopup: the toolkit's native popup plug-in, an outside piece. On a
// phone it is an Android-side object made with the application context whose
// "showAlertBox" (context, message) opens a system dialog; that bridge is
// reached only through this interface and is not part of the desktop build.
// Back ends: recording (tests read the messages) by default, and the desktop
// one, an in-game alert box with the message and OK drawn over everything.
#include <memory>
#include <string>
#include <vector>

namespace cd {

// One plug-in object ("new LumoNativePopup(context)").
class NativePopup {
  public:
    virtual ~NativePopup() = default;
    virtual void showAlertBox(const std::string& message) = 0;
};

class NativePopupPlugin {
  public:
    virtual ~NativePopupPlugin() = default;
    // A new plug-in object; null when the plug-in is not there.
    virtual std::shared_ptr<NativePopup> Create() = 0;

    static NativePopupPlugin& Current();
    static void UseRecording();
    static void UseDesktop();
    // The messages shown through the recording plug-in (null when not in use).
    static std::vector<std::string>* RecordedMessages();
};

}  // namespace cd
