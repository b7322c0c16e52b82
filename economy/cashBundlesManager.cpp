/*
 * Keeps the cash balance in the settings store and announces each write made through it. The
 * static get, set and add work directly on the store under CASH_STR, so no balance is cached here.
 * After a write, a live instance runs allRefreshes, which plays the sound, refreshes the plus
 * buttons and calls one extra delegate. Awake claims the instance but Start sets the key, so cash
 * calls made between the two still use the earlier key.
 */
#include "economy/cashBundlesManager.h"

#include "economy/CashPanelController.h"
#include "economy/cashPlusButton.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/World.h"
#include "platform/services/DevLog.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Text.h"
#include "state/CashMath.h"

namespace cd {

void cashBundlesManager::Awake() {
    if (instance) {
        DevLog::Error("Violation of Singelton pattern " + gameObject()->name);
        // Returning here leaves a second wallet an ordinary object of its scene: it is neither
        // kept across loads nor destroyed.
        return;
    }
    instance = this;
    DontDestroyOnLoad(gameObject());
}

void cashBundlesManager::Start() {
    // Without this check a second wallet with another CASH_STR_ASSIGN would switch every cash call
    // to a different balance.
    if (instance == this) CASH_STR = CASH_STR_ASSIGN;
}

void cashBundlesManager::OnDestroy() {
    // A second wallet going away must not clear the pointer to the live one. CASH_STR is left as
    // it is, so later static calls still reach the same balance.
    if (instance != this) return;
    instance = nullptr;
}

int cashBundlesManager::getCash() {
    return SettingsStore::Current().GetInt(CASH_STR);
}

void cashBundlesManager::setCash(int cashi) {
    DevLog::Info("prefs   " + std::to_string(cashi));
    SettingsStore::Current().SetInt(CASH_STR, cashi);
    if (instance) instance->allRefreshes();
}

void cashBundlesManager::addCash(int cashi) {
    // The sum stops at the int limits: 2147483600 plus 100 is stored as 2147483647 and does not
    // wrap to a negative balance.
    SettingsStore::Current().SetInt(CASH_STR, AddCashSaturating(getCash(), cashi));
    // Refreshing comes after the store, so that a refresh step calling getCash reads the new
    // balance.
    if (instance) instance->allRefreshes();
}

void cashBundlesManager::allRefreshes() {
    if (AudioSource* coin = coinRefreshSound.get()) coin->Play();
    cashPlusButton::refreshSt(true);
    // Another screen's refresh step must never break a wallet update.
    try {
        // The guard covers this delegate alone; an exception from the sound or the plus buttons
        // would still reach the caller.
        if (refreshDelegate) refreshDelegate();
    } catch (...) {
    }
}

void cashBundlesManager::popub_message(const std::string& msg) {
    if (!instance) return;
    CashPanelController* panel = instance->cashPanelScript.get();
    if (!panel) return;
    if (GameObject* p = panel->panelConfirmation.get()) p->SetActive(true);
    if (Text* t = panel->confirmCash.get()) t->text = msg;
}

void cashBundlesManager::showCashBundle() {
    if (instance) instance->showHideCashBundle(true);
}

void cashBundlesManager::showHideCashBundle(bool booleanV) {
    GameObject* canvas = canvasGameobject.get();
    if (!canvas) return;
    canvas->SetActive(booleanV);
    // Opening also switches on the canvas's first child, in case it was turned off on its own;
    // closing leaves that child's own state alone.
    if (booleanV)
        if (GameObject* first = canvas->GetChild(0)) first->SetActive(true);
}

void cashBundlesManager::hideCashBundle() {
    if (GameObject* canvas = canvasGameobject.get()) canvas->SetActive(false);
}

void cashBundlesManager::hideCashBundleS() {
    if (instance) instance->hideCashBundle();
}

// There is a single slot: a new function replaces the earlier one, and an empty one removes it.
void cashBundlesManager::setRefreshDelegate(std::function<void()> methodName) {
    refreshDelegate = std::move(methodName);
}

// Resets statics only. A wallet object still alive is not destroyed, just no longer reached
// through instance, and cash already stored stays in the settings store.
void cashBundlesManager::ResetStatics() {
    refreshDelegate = nullptr;
    TestDelegate = nullptr;
    instance = nullptr;
    CASH_STR = "PlayerCash";
    cashPlusButton::instances.clear();
}

void cashBundlesManager::Register() {
    TypeRegistry::Get()
        .Component<cashBundlesManager>("cashBundlesManager")
        .Field("canvasGameobject", &cashBundlesManager::canvasGameobject)
        .Field("cashRewards_Videos", &cashBundlesManager::cashRewards_Videos)
        .Field("coinRefreshSound", &cashBundlesManager::coinRefreshSound)
        .Field("CASH_STR_ASSIGN", &cashBundlesManager::CASH_STR_ASSIGN)
        .Field("cashPanelScript", &cashBundlesManager::cashPanelScript)
        .Static("CASH_STR", &cashBundlesManager::CASH_STR)
        .StaticMethod("getCash", &cashBundlesManager::getCash)
        .StaticMethod("setCash", &cashBundlesManager::setCash)
        .StaticMethod("addCash", &cashBundlesManager::addCash)
        .StaticMethod("popub_message", &cashBundlesManager::popub_message)
        .StaticMethod("showCashBundle", &cashBundlesManager::showCashBundle)
        .StaticMethod("hideCashBundleS", &cashBundlesManager::hideCashBundleS)
        .Method("allRefreshes", &cashBundlesManager::allRefreshes)
        .Method("showHideCashBundle", &cashBundlesManager::showHideCashBundle)
        .Method("hideCashBundle", &cashBundlesManager::hideCashBundle)
        .Instance(&cashBundlesManager::instance);
}

}  // namespace cd
