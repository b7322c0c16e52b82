/*
 * Writes the stored defaults at once and leaves the rest to a routine, which ends by loading the
 * menu scene.
 */
#include "menus/SplashScript.h"

#include "menus/MenuServices.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/World.h"
#include "platform/services/DevLog.h"
#include "platform/store/SettingsStore.h"

namespace cd {

void SplashScript::WriteFirstLaunchDefaults() {
    SettingsStore& store = SettingsStore::Current();
    // Returning here keeps a later choice: a player who turned sound off is not reset to 1 at the
    // next launch.
    if (store.GetInt("FirstPlay") != 0) return;
    store.SetInt("FirstPlay", 1);
    store.SetInt("Sound", 1);
    store.SetInt("Music", 1);
}

void SplashScript::Start() {
    WriteFirstLaunchDefaults();
    StartCoroutine(SplashRoutine());
}

Routine SplashScript::SplashRoutine() {
    co_await WaitForSeconds(2.f);
    MenuServices::HideBanners();
    if (MenuServices::HasAds()) {
        DevLog::Info(" splash working");
        MenuServices::ShowInterstitial(PlaceholderName::Location2);
    }
    // Runs with or without ads.
    SceneManager::LoadScene("MainMenu");
}

void SplashScript::Register() {
    TypeRegistry::Get().Component<SplashScript>("SplashScript");
}

}  // namespace cd
