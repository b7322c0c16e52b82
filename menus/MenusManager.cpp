/*
 * Drives the menu by switching panels on and off from button handlers. Play leads to the mode
 * panel when mode_Based is set, otherwise straight to the level panel; from there the path goes
 * through the shop panel, if there is one, or directly to LoadGamePlay. Opening a panel does not
 * close the one beneath it, so backToMainMenuFrom is handed the panel to close. Choices reach the
 * next scene through the static fields of Constants, so they have to be written before the scene
 * is loaded.
 */
#include "menus/MenusManager.h"

#include "menus/MenuServices.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/services/AppServices.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Text.h"
#include "state/Constants.h"

namespace cd {
namespace {

// An empty reference is skipped, so a scene that leaves a panel unassigned loses that step and the
// rest of the handler still runs.
void Show(const Ref<GameObject>& panel, bool on = true) {
    if (GameObject* g = panel.get()) g->SetActive(on);
}

// Length of the UTF-8 sequence that starts with `lead` (1 for a stray byte).
size_t SequenceLength(unsigned char lead) {
    if (lead >= 0xF0 && lead < 0xF8) return 4;
    // Bytes from 0xF8 up fail the first test and land here, where they count as 1. For example
    // 0xE2 gives 3, 0xFF gives 1, and a continuation byte such as 0x82 falls through to the last
    // return, also 1.
    if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
    if (lead >= 0xC0) return 2;
    return 1;
}

}  // namespace

void MenusManager::Awake() {
    // The erase takes "FirstPlay" with it, so the next splash scene writes the sound and music
    // defaults again.
    if (clearPlayerPrefs) SettingsStore::Current().DeleteAll();
}

void MenusManager::Start() {
    MenuServices::ShowBanners();
    Time::timeScale = 1;
    MenuServices::MenuMusic();
    HideIcons();
    MenuServices::ShowIcons(IconScreen::MainMenu);
    StartCoroutine(Wait());
}

// The flag is tested after the pause, so its value at that moment decides. It is cleared as soon
// as the typing has been started, not when it ends, so leaving the menu halfway through the text
// does not bring the story back.
Routine MenusManager::Wait() {
    co_await WaitForSeconds(2.5f);
    if (Constants::storyFlag) {
        Show(StoryPanel);
        StartCoroutine(typingCour(StoryText_String));
        Constants::storyFlag = false;
    }
}

// Inputs: the text to type and `speedTyping`. Outputs: `storyText` growing by
// one character per wait, 1.5 s after the label was emptied. A character is
// a whole UTF-8 sequence, so the label never holds half a letter.
Routine MenusManager::typingCour(std::string str) {
    // The waits below count game time; at a scale of 0 they would never end and the label would
    // stay empty.
    Time::timeScale = 1;
    if (Text* t = storyText.get()) t->text.clear();
    co_await WaitForSeconds(1.5f);
    size_t i = 0;
    while (i < str.size()) {
        // The length is cut to the bytes that are left, so a text that ends inside a sequence
        // cannot push i past the end: a lead byte 0xE2 with one byte after it asks for 3 and gets
        // 2. The result is at least 1, so the loop moves on each time. With speedTyping at 1,
        // forty characters take about 41.5 s.
        const size_t n =
            std::min(SequenceLength(static_cast<unsigned char>(str[i])), str.size() - i);
        if (Text* t = storyText.get()) t->text.append(str, i, n);
        i += n;
        co_await WaitForSeconds(speedTyping);
    }
}

// Types the text again without showing StoryPanel or touching storyFlag.
void MenusManager::Story() {
    StartCoroutine(typingCour(StoryText_String));
}

void MenusManager::menusButtonClick(int btnNo) {
    // The icons go before a panel opens over the menu; backToMainMenuFrom and the stay answer of
    // the exit panel bring them back through ShowIcon.
    HideIcons();
    MenuServices::ClickSound();
    switch (btnNo) {
        case 1:
            Show(_exitScreen);
            break;
        case 2:
            MenuServices::ShowInterstitial(PlaceholderName::MainMenuPlay);
            MenuServices::LogEvent(LumoAnalyticsEvent::PlayBtn);
            // Without modes the mode handler is passed over, so gameMode keeps the value it had.
            Show(mode_Based ? _modeSelectionScreen : _levelSelectionScreen);
            break;
        case 3:
            MenuServices::ShowInterstitial(PlaceholderName::SettingsBtn);
            MenuServices::LogEvent(LumoAnalyticsEvent::SettingsBtn);
            Show(_settingsScreen);
            break;
        case 4:
            MenuServices::LogEvent(LumoAnalyticsEvent::MoreGamesBtn);
            Show(_moreGamesPopupScreen);
            break;
        case 5:
            MenuServices::LogEvent(LumoAnalyticsEvent::RateUsBtn);
            Show(_rateUsScreen);
            break;
        case 6:
            MenuServices::LogEvent(LumoAnalyticsEvent::HelpBtn);
            Show(_controlsScreen);
            break;
        default:
            break;
    }
}

void MenusManager::backToMainMenuFrom(GameObject* fromGameObj) {
    MenuServices::ClickSound();
    ShowIcon();
    // A null argument is allowed: the click and the icons still happen, and no panel is closed.
    if (fromGameObj) fromGameObj->SetActive(false);
}

void MenusManager::exitScreenBtnActions(int btnNo) {
    MenuServices::ClickSound();
    if (btnNo != 0) {
        AppServices::Quit();
        return;
    }
    Show(_exitScreen, false);
    ShowIcon();
    Show(_mainmenuScreen);
}

void MenusManager::GTModeSelection_OnModeClicked(int no) {
    // Only the record and the analytics event depend on mode_Based; the branch on `no` below is
    // taken either way.
    if (mode_Based) {
        Constants::gameMode = no;
        MenuServices::LogEvent(LumoAnalyticsEvent::GameModeSelected, Constants::gameMode);
    }
    MenuServices::ShowInterstitial(PlaceholderName::Location1);
    // Mode 0 is the one with a level choice; the others skip that panel.
    if (no == 0) {
        Show(_levelSelectionScreen);
        return;
    }
    // Resets the index so that a level picked earlier does not carry over into a mode that offers
    // no choice.
    Constants::currentLevel = 0;
    if (_have_a_shop) {
        Show(_shopScreen);
        return;
    }
    LoadGamePlay();
}

void MenusManager::GTLevelSelection_OnLvlClicked(int no) {
    if (level_Based) {
        Constants::currentLevel = no;
        // The event carries a one-based number: index 0 is reported as level 1.
        MenuServices::LogEvent(LumoAnalyticsEvent::LevelPlay, Constants::currentLevel + 1);
    }
    MenuServices::ShowInterstitial(PlaceholderName::LvlSelectNext);
    if (_have_a_shop) {
        Show(_shopScreen);
        return;
    }
    LoadGamePlay();
}

// Last step of both the mode path and the level path. The loading image and its icons are put up
// before the scene change is requested.
void MenusManager::LoadGamePlay() {
    Show(_LoadingImage);
    HideIcons();
    MenuServices::ShowIcons(IconScreen::Loading);
    SceneManager::LoadScene("GamePlay");
}

void MenusManager::GoToRateUs() {
    AppServices::OpenURL("market://details?id=" + std::string(AppServices::PackageIdentifier()));
}

void MenusManager::ShowIcon() {
    // Hiding first makes the main menu set replace whatever icons are up.
    HideIcons();
    MenuServices::ShowIcons(IconScreen::MainMenu);
}

void MenusManager::HideIcons() {
    MenuServices::HideIcons();
}

// The registered names are plain strings, which the compiler does not compare with the members.
// Renaming a member here leaves the old name in use by whatever looks it up. Wait, typingCour and
// LoadGamePlay are not registered.
void MenusManager::Register() {
    TypeRegistry::Get()
        .Component<MenusManager>("MenusManager")
        .Field("_mainmenuScreen", &MenusManager::_mainmenuScreen)
        .Field("_settingsScreen", &MenusManager::_settingsScreen)
        .Field("_exitScreen", &MenusManager::_exitScreen)
        .Field("_levelSelectionScreen", &MenusManager::_levelSelectionScreen)
        .Field("_rateUsScreen", &MenusManager::_rateUsScreen)
        .Field("_moreGamesPopupScreen", &MenusManager::_moreGamesPopupScreen)
        .Field("_controlsScreen", &MenusManager::_controlsScreen)
        .Field("_shopScreen", &MenusManager::_shopScreen)
        .Field("_modeSelectionScreen", &MenusManager::_modeSelectionScreen)
        .Field("_LoadingImage", &MenusManager::_LoadingImage)
        .Field("StoryPanel", &MenusManager::StoryPanel)
        .Field("storyText", &MenusManager::storyText)
        .Field("StoryText_String", &MenusManager::StoryText_String)
        .Field("_have_a_shop", &MenusManager::_have_a_shop)
        .Field("mode_Based", &MenusManager::mode_Based)
        .Field("level_Based", &MenusManager::level_Based)
        .Field("clearPlayerPrefs", &MenusManager::clearPlayerPrefs)
        .Field("speedTyping", &MenusManager::speedTyping)
        .Method("menusButtonClick", &MenusManager::menusButtonClick)
        .Method("exitScreenBtnActions", &MenusManager::exitScreenBtnActions)
        .Method("backToMainMenuFrom", &MenusManager::backToMainMenuFrom)
        .Method("GTModeSelection_OnModeClicked", &MenusManager::GTModeSelection_OnModeClicked)
        .Method("GTLevelSelection_OnLvlClicked", &MenusManager::GTLevelSelection_OnLvlClicked)
        .Method("Story", &MenusManager::Story)
        .Method("GoToRateUs", &MenusManager::GoToRateUs)
        .Method("ShowIcon", &MenusManager::ShowIcon)
        .Method("HideIcons", &MenusManager::HideIcons);
}

}  // namespace cd
