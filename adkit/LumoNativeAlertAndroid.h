#pragma once
// LumoNativeAlertAndroid: the native alert box of the toolkit's popup
// plug-in. Each alert makes a new plug-in object (kept in `lumoPopup`) and
// asks it to show the message; nothing waits for the player to close it.
// LumoNativeAlert forwards to it; LumoNativePopup_Example is a demo button.
#include <memory>
#include <string>

#include "adkit/NativePopup.h"
#include "platform/engine/Component.h"

namespace cd {

class LumoNativeAlertAndroid {
  public:
    static inline std::shared_ptr<NativePopup> lumoPopup;
    static void showAlertBox(const std::string& msg);
};

class LumoNativeAlert {
  public:
    static void showAlertBox(const std::string& msg) { LumoNativeAlertAndroid::showAlertBox(msg); }
};

class LumoNativePopup_Example : public Component {
  public:
    static constexpr const char* kTestMessage = "This is a test message from the native popup.";
    void showPopup();
};

}  // namespace cd
