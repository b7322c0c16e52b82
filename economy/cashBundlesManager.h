#pragma once
// cashBundlesManager: the wallet. Its add and set operations store the cash
// under the key `CASH_STR` and refresh every cash display with a coin sound;
// it owns the cash panel (the screen behind the plus buttons) and the popup
// that reward paths use to tell the player what they got.
//
// Key: `CASH_STR_ASSIGN` (scene setting) is copied into the static
// `CASH_STR` on the wallet's first frame. The displays and the shop use
// "CASH", so the game's wallet is set to "CASH" in its scene.
//
// Lifetime: the first wallet created becomes `instance` and lives across
// scene loads; a later one only logs "Violation of Singelton pattern " and
// is never reached by the static operations. Without a live wallet the
// static add and set still store the cash, and refresh, popups and the cash
// panel do nothing. Every add saturates at the ends of the int range.
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace cd {

class AudioSource;
class CashPanelController;

class cashBundlesManager : public Component {
  public:
    static inline std::function<void()> refreshDelegate;  // one extra refresh step
    static inline std::function<void()> TestDelegate;     // not read by the wallet
    static inline cashBundlesManager* instance = nullptr;

    Ref<GameObject> canvasGameobject;                // the cash panel
    std::vector<int> cashRewards_Videos{100, 1000};  // cash per video reward slot
    Ref<AudioSource> coinRefreshSound;               // played on every refresh
    std::string CASH_STR_ASSIGN = "PlayerCash";
    static inline std::string CASH_STR = "PlayerCash";
    Ref<CashPanelController> cashPanelScript;  // owner of the popup

    static int getCash();  // stored under CASH_STR, 0 when absent
    static void setCash(int cashi);
    static void addCash(int cashi);
    void allRefreshes();
    static void popub_message(const std::string& msg);
    static void showCashBundle();
    void showHideCashBundle(bool booleanV);
    void hideCashBundle();
    static void hideCashBundleS();
    static void setRefreshDelegate(std::function<void()> methodName);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Back to the statics of a new process (tests and scripts).
    static void ResetStatics();
    static void Register();
};

}  // namespace cd
