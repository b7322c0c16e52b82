/*
 * Two prompts follow one pattern: an open method shows the panel, either answer hides it, and yes
 * then opens a store address. rateUs and moreApps make the same jump without touching a panel. The
 * rate-us calls end in LumoNativeRateUs, so this controller does not build that address itself.
 */
#include "menus/RUMGController.h"

#include "platform/engine/Reflection.h"
#include "platform/services/AppServices.h"

namespace cd {
namespace {

void SetActive(const Ref<GameObject>& panel, bool on) {
    // A prompt without an assigned panel is skipped, and a yes answer still opens the store.
    if (GameObject* g = panel.get()) g->SetActive(on);
}

}  // namespace

void LumoNativeRateUs::openNativeRateUs() {
    // The address is built at each call from the running app's identifier, so no store id has to
    // be configured.
    AppServices::OpenURL("market://details?id=" + std::string(AppServices::PackageIdentifier()));
}

void RUMGController::openRateUsPannel() {
    SetActive(rateUsPannel, true);
}
void RUMGController::rateUsYes() {
    SetActive(rateUsPannel, false);
    rateUs();
}
void RUMGController::rateUsNo() {
    SetActive(rateUsPannel, false);
}
void RUMGController::rateUs() {
    LumoNativeRateUs::openNativeRateUs();
}
void RUMGController::openMoreGamesPannel() {
    SetActive(moreGamesPannel, true);
}
void RUMGController::moreGamesYes() {
    SetActive(moreGamesPannel, false);
    // The address is a registered field, so its default in the header can be replaced per object.
    AppServices::OpenURL(androidMoregames);
}
void RUMGController::moreGamesNo() {
    SetActive(moreGamesPannel, false);
}
void RUMGController::moreApps() {
    AppServices::OpenURL(androidMoregames);
}

void RUMGController::Register() {
    TypeRegistry& r = TypeRegistry::Get();
    r.Component<RUMGController>("RUMGController")
        .Field("rateUsPannel", &RUMGController::rateUsPannel)
        .Field("moreGamesPannel", &RUMGController::moreGamesPannel)
        .Field("IOSAppId", &RUMGController::IOSAppId)
        .Field("androidMoregames", &RUMGController::androidMoregames)
        .Field("IOSMoregames", &RUMGController::IOSMoregames)
        .Method("openRateUsPannel", &RUMGController::openRateUsPannel)
        .Method("rateUsYes", &RUMGController::rateUsYes)
        .Method("rateUsNo", &RUMGController::rateUsNo)
        .Method("rateUs", &RUMGController::rateUs)
        .Method("openMoreGamesPannel", &RUMGController::openMoreGamesPannel)
        .Method("moreGamesYes", &RUMGController::moreGamesYes)
        .Method("moreGamesNo", &RUMGController::moreGamesNo)
        .Method("moreApps", &RUMGController::moreApps);
    // LumoNativeRateUs is not a component, so it is entered as a static type and its method needs
    // no object.
    r.Static<LumoNativeRateUs>("LumoNativeRateUs")
        .StaticMethod("openNativeRateUs", &LumoNativeRateUs::openNativeRateUs);
}

}  // namespace cd
