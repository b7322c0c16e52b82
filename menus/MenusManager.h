#pragma once
// MenusManager: the menu scene "MainMenu". On its first frame it shows both
// banners, sets the game-time scale to 1 (a level may have left it at 0),
// starts the menu music, places the cross-promotion icons and starts `Wait`,
// which after 2.5 s shows the story panel and types the story once per run of
// the app (`Constants::storyFlag`). Every other operation is bound to a button
// of the scene: the main menu, the exit panel, the close buttons, the mode
// and level choices. A choice is written into the run state (`gameMode`,
// `currentLevel`) before "GamePlay" loads; with `_have_a_shop` the vehicle
// shop opens instead of the level.
//
// Main menu buttons (`menusButtonClick`): 1 Exit, 2 Play, 3 Settings, 4 More
// games, 5 Rate us, 6 Help; any other number only hides the icons and clicks.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"

namespace cd {

class Text;

class MenusManager : public Component {
  public:
    Ref<GameObject> _mainmenuScreen;
    Ref<GameObject> _settingsScreen;
    Ref<GameObject> _exitScreen;
    Ref<GameObject> _levelSelectionScreen;
    Ref<GameObject> _rateUsScreen;
    Ref<GameObject> _moreGamesPopupScreen;
    Ref<GameObject> _controlsScreen;
    Ref<GameObject> _shopScreen;
    Ref<GameObject> _modeSelectionScreen;
    Ref<GameObject> _LoadingImage;
    Ref<GameObject> StoryPanel;
    Ref<Text> storyText;
    std::string StoryText_String;
    bool _have_a_shop = false;
    bool mode_Based = false;
    bool level_Based = false;
    bool clearPlayerPrefs = false;  // developer switch: erase every stored setting on start
    float speedTyping = 1;          // seconds between two typed characters

    void Awake() override;
    void Start() override;

    // Buttons.
    void menusButtonClick(int btnNo);
    void exitScreenBtnActions(int btnNo);  // 0 stay, anything else quits
    void backToMainMenuFrom(GameObject* fromGameObj);
    void GTModeSelection_OnModeClicked(int no);
    void GTLevelSelection_OnLvlClicked(int no);  // zero-based level index
    void Story();
    void GoToRateUs();
    void ShowIcon();
    void HideIcons();

    static void Register();

  private:
    Routine Wait();
    Routine typingCour(std::string str);
    void LoadGamePlay();
};

}  // namespace cd
