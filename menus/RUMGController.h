#pragma once
// RUMGController: the rate-us and more-games prompts. Yes on the rate-us
// panel opens this app's store page, yes on the more-games panel the maker's
// developer page; each panel closes before the store opens, so it is gone
// when the player comes back. LumoNativeRateUs offers the same store jump as
// a static operation.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace cd {

class RUMGController : public Component {
  public:
    Ref<GameObject> rateUsPannel;
    Ref<GameObject> moreGamesPannel;
    std::string IOSAppId = "IOSAppId";  // the other platform's store id; not read
    // The maker's developer page on the Android store.
    std::string androidMoregames =
        "https://play.google.com/store/apps/developer?id=City%20Drive%20Studio&hl=en";
    std::string IOSMoregames =
        "https://apps.apple.com/us/developer/city-drive-studio/id0";  // not read

    void openRateUsPannel();
    void rateUsYes();
    void rateUsNo();
    void rateUs();
    void openMoreGamesPannel();
    void moreGamesYes();
    void moreGamesNo();
    void moreApps();

    static void Register();
};

class LumoNativeRateUs {
  public:
    // Opens "market://details?id=" + the package identifier.
    static void openNativeRateUs();
};

}  // namespace cd
