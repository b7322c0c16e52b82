/*
 * Shows a native alert through whichever popup plug-in is current, or logs a warning with the
 * message when the plug-in yields no object.
 */
#include "adkit/LumoNativeAlertAndroid.h"

#include "platform/services/DevLog.h"

namespace cd {

void LumoNativeAlertAndroid::showAlertBox(const std::string& msg) {
    // Replaces the previous object before the check, so a failed Create leaves lumoPopup null.
    lumoPopup = NativePopupPlugin::Current().Create();
    if (!lumoPopup) {
        DevLog::Warning("LumoNativeAlertAndroid: no native popup plug-in; alert not shown: " + msg);
        return;
    }
    lumoPopup->showAlertBox(msg);
}

void LumoNativePopup_Example::showPopup() {
    LumoNativeAlertAndroid::showAlertBox(kTestMessage);
}

}  // namespace cd
