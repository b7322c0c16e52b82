// The splash and the menu flow on the game's own scenes: first-launch keys,
// the story once per run, and where each main-menu, mode and level button
// leads with the run state it writes.
#include "menus/SplashScript.h"
#include "tests/menus/MenuFixture.h"

namespace cd::test {
namespace {

using MenuFlow = MenuFixture;

// Builds the expected name with the same function the toolkit offers, so a renamed event does not
// break these tests. The literal names used in some checks, such as "level_3_play", pin the actual
// format.
std::string Name(LumoAnalyticsEvent event, int number = 0) {
    return LumoAnalyticsEventName(event, number);
}

TEST_F(MenuFlow, SplashWritesFirstLaunchKeysOnceThenLoadsTheMenuAfterTwoSeconds) {
    SettingsStore& store = SettingsStore::Current();
    // The fixture has already stored sound and music as on; without this the splash would not meet
    // the empty store of a first launch.
    store.DeleteAll();
    EXPECT_EQ(Constants::IsSoundOn(), 0) << "a fresh store has sound off until the splash ran";
    ASSERT_TRUE(world.LoadSceneNow("Splash"));
    Frames(1);
    EXPECT_EQ(store.GetInt("FirstPlay"), 1);
    EXPECT_EQ(store.GetInt("Sound"), 1);
    EXPECT_EQ(store.GetInt("Music"), 1);
    // 95 frames after the first one stay below two seconds; the 10 that follow pass it.
    Seconds(1.9f);
    EXPECT_EQ(world.sceneName(), "Splash");
    Seconds(0.2f);
    EXPECT_EQ(world.sceneName(), "MainMenu");
    EXPECT_NE(SoundController::instance, nullptr) << "the sound controller came along";

    // A later launch keeps what the player chose.
    Constants::SetSound(0);
    // 2 is neither the off value nor the 1 a first launch writes, so any rewriting by the second
    // splash would show.
    Constants::SetMusic(2);
    ASSERT_TRUE(world.LoadSceneNow("Splash"));
    Frames(1);
    EXPECT_EQ(store.GetInt("Sound"), 0);
    EXPECT_EQ(store.GetInt("Music"), 2);
}

TEST_F(MenuFlow, FirstMenuStartPlaysTheMenuMusicAndSetsTheGameRunning) {
    Time::timeScale = 0;  // as a finished level leaves it
    Menu();
    // The menu has to restore the time scale itself, because the fixture's Time::Reset ran before
    // the 0 was set.
    EXPECT_EQ(Time::timeScale, 1);
    EXPECT_EQ(sound->PlayCount(std::string(GameClips::kMenuMusic)), 1);
}

TEST_F(MenuFlow, StoryIsTypedOnTheFirstVisitOfARunOnly) {
    MenusManager& menu = Menu();
    // At 0.02 s a frame this is five frames for each character. It is set before the story begins,
    // so it holds from the first character on.
    menu.speedTyping = 0.1f;
    Text* story = Find("Menu/Story/Box/Text")->GetComponent<Text>();
    // 2.5 s after the menu started (its first frame was the one Menu() ran).
    Seconds(2.48f);
    // 124 frames after the menu's first one are 2.48 s; the next frame completes the 2.5 s. The
    // flag is still set here because it is cleared when the panel opens, not when the menu starts.
    EXPECT_FALSE(Active("Menu/Story"));
    EXPECT_TRUE(Constants::storyFlag);
    Frames(1);
    EXPECT_TRUE(Active("Menu/Story"));
    EXPECT_FALSE(Constants::storyFlag);
    EXPECT_EQ(story->text, "");
    // Then 1.5 s before the first character, and one character per 0.1 s.
    Seconds(1.48f);
    EXPECT_EQ(story->text, "");
    Frames(1);
    EXPECT_EQ(story->text, menu.StoryText_String.substr(0, 1));
    // 15 frames add three characters to the one already shown, which gives four.
    Seconds(0.3f);
    EXPECT_EQ(story->text, menu.StoryText_String.substr(0, 4));
    // With an empty text the substr comparisons above would hold without anything being typed.
    EXPECT_FALSE(menu.StoryText_String.empty());

    // Back from a level: the menu starts again without the story.
    Menu();
    // Five seconds go well past the 2.5 s wait and the 1.5 s before typing. The cleared storyFlag
    // outlives the scene, and that is what keeps the story away.
    Seconds(5);
    EXPECT_FALSE(Active("Menu/Story"));
    EXPECT_EQ(Find("Menu/Story/Box/Text")->GetComponent<Text>()->text, "");
}

TEST_F(MenuFlow, StoryTypesWholeLettersAndEndsAfterTheLastWait) {
    MenusManager& menu = Menu();
    // One letter per frame, so each Frames(n) below stands for n letters.
    menu.speedTyping = 0.02f;
    menu.StoryText_String = "Caf\xC3\xA9!";  // five letters, six bytes
    Text* story = Find("Menu/Story/Box/Text")->GetComponent<Text>();
    menu.Story();
    Seconds(1.5f);
    EXPECT_EQ(story->text, "C");
    // Three frames add a, f and the accented letter, whose two bytes must arrive together;
    // counting bytes would stop in the middle of it.
    Frames(3);
    EXPECT_EQ(story->text, "Caf\xC3\xA9") << "never half of the accented letter";
    Frames(1);
    EXPECT_EQ(story->text, menu.StoryText_String);
    menu.StoryText_String.clear();
    // The label still holds the previous story here, so starting again has to clear it even when
    // there is nothing to type.
    menu.Story();
    Seconds(2);
    EXPECT_EQ(story->text, "") << "an empty story leaves the label empty";
}

TEST_F(MenuFlow, PlayOpensModeSelectionOrLevelSelection) {
    // Events are recorded only while this object exists. It is made before the menu scene loads
    // and has to outlive that load for the checks below to find anything.
    WithAnalytics();
    MenusManager& menu = Menu();
    ASSERT_TRUE(menu.mode_Based);
    Click("Menu/MainMenu/Play");
    EXPECT_TRUE(Active("Menu/ModeSelection"));
    EXPECT_FALSE(Active("Menu/LevelSelection"));
    EXPECT_TRUE(Sent(Name(LumoAnalyticsEvent::PlayBtn)));
    EXPECT_EQ(sound->PlayCount(std::string(GameClips::kClick)), 1);

    Menu().mode_Based = false;
    // Without clearing, the PlayBtn event of the first half would satisfy the check at the end.
    AnalyticsServices::ClearSentEvents();
    Click("Menu/MainMenu/Play");
    EXPECT_TRUE(Active("Menu/LevelSelection"));
    EXPECT_FALSE(Active("Menu/ModeSelection"));
    EXPECT_TRUE(Sent(Name(LumoAnalyticsEvent::PlayBtn)));
}

TEST_F(MenuFlow, MainMenuButtonsOpenTheirPanelsAndOtherNumbersOnlyClick) {
    WithAnalytics();
    MenusManager& menu = Menu();
    struct Case {
        const char* button;
        const char* panel;
        std::string event;  // empty: none
    };
    const std::string none;
    const Case cases[] = {
        {"Menu/MainMenu/Exit", "Menu/Exit", none},
        {"Menu/MainMenu/Settings", "Menu/Settings", Name(LumoAnalyticsEvent::SettingsBtn)},
        {"Menu/MainMenu/MoreGames", "StorePrompts/MoreGames",
         Name(LumoAnalyticsEvent::MoreGamesBtn)},
        {"Menu/MainMenu/RateUs", "StorePrompts/RateUs", Name(LumoAnalyticsEvent::RateUsBtn)},
        {"Menu/MainMenu/Help", "Menu/Help", Name(LumoAnalyticsEvent::HelpBtn)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        AnalyticsServices::ClearSentEvents();
        Click(c.button);
        EXPECT_TRUE(Active(c.panel));
        if (!c.event.empty()) {
            // Comparing the whole list also rules out a second event for the same press.
            EXPECT_EQ(AnalyticsServices::SentEvents(), std::vector<std::string>{c.event});
        } else {
            EXPECT_TRUE(AnalyticsServices::SentEvents().empty());
        }
        // Hidden again so that the next button starts from a bare menu and the panel sweep below
        // finds them all closed.
        Find(c.panel)->SetActive(false);
    }

    const char* panels[] = {"Menu/Exit",           "Menu/Settings",       "StorePrompts/MoreGames",
                            "StorePrompts/RateUs", "Menu/Help",           "Menu/ModeSelection",
                            "Menu/Story",          "Menu/LevelSelection", "Menu/Loading"};
    // Neither number belongs to a panel: one lies below the used range, the other above it. The
    // click sound is still expected, and nothing else.
    for (int btnNo : {0, 7}) {
        SCOPED_TRACE(btnNo);
        AnalyticsServices::ClearSentEvents();
        // Play counts add up over the test, so the check compares with the count just before the
        // call.
        const int clicks = sound->PlayCount(std::string(GameClips::kClick));
        menu.menusButtonClick(btnNo);
        EXPECT_EQ(sound->PlayCount(std::string(GameClips::kClick)), clicks + 1);
        EXPECT_TRUE(AnalyticsServices::SentEvents().empty());
        for (const char* p : panels)
            EXPECT_FALSE(Active(p)) << p;
        EXPECT_TRUE(Active("Menu/MainMenu"));
    }
}

TEST_F(MenuFlow, ModeZeroOpensLevelSelectionAndOtherModesStartWithLevelZero) {
    WithAnalytics();
    Menu();
    Click("Menu/MainMenu/Play");
    Click("Menu/ModeSelection/Box/Levels");
    EXPECT_EQ(Constants::gameMode, 0);
    EXPECT_TRUE(Sent("gamemode_0_selected"));
    EXPECT_TRUE(Active("Menu/LevelSelection"));
    EXPECT_TRUE(Active("Menu/ModeSelection")) << "level selection opens over the mode panel";
    EXPECT_FALSE(world.sceneLoadPending());

    // A level chosen before does not carry into a mode without levels.
    Constants::currentLevel = 5;
    Find("Menu/LevelSelection")->SetActive(false);
    Click("Menu/ModeSelection/Box/FreeRide");
    EXPECT_EQ(Constants::gameMode, 1);
    EXPECT_EQ(Constants::currentLevel, 0);
    EXPECT_TRUE(Sent(Name(LumoAnalyticsEvent::GameModeSelected, 1)));
    EXPECT_TRUE(Active("VehicleShop")) << "the shop comes between the choice and the level";
    EXPECT_FALSE(world.sceneLoadPending());

    // Without a shop the mode starts at once.
    Find("VehicleShop")->SetActive(false);
    // The flag is read when a mode is chosen, so changing it on the running menu is enough.
    world.FindObjectOfType<MenusManager>()->_have_a_shop = false;
    // Set once more because the earlier choice brought it to 0, and the reset could not be seen
    // otherwise.
    Constants::currentLevel = 5;
    Click("Menu/ModeSelection/Box/FreeRide");
    EXPECT_EQ(Constants::currentLevel, 0);
    // The click only shows the loading panel and requests the scene; the switch comes with the
    // next frame, so the panel must be checked before it.
    EXPECT_TRUE(Active("Menu/Loading"));
    Frames(1);
    EXPECT_EQ(world.sceneName(), "GamePlay");
}

TEST_F(MenuFlow, ALevelClickStoresTheLevelUnlessLevelClicksAreOff) {
    WithAnalytics();
    MenusManager& menu = Menu();
    // The mode panel is skipped here, so the mode it would have written is set by hand.
    Constants::gameMode = 0;
    menu.GTLevelSelection_OnLvlClicked(2);
    EXPECT_EQ(Constants::currentLevel, 2);
    EXPECT_TRUE(Sent("level_3_play")) << "levels count from 1 in analytics";
    EXPECT_TRUE(Active("VehicleShop"));
    EXPECT_FALSE(world.sceneLoadPending());

    MenusManager& again = Menu();
    // Loading the menu again brings a new manager with the scene's own settings, so both flags go
    // on this one and not on `menu`.
    again.level_Based = false;
    again._have_a_shop = false;
    AnalyticsServices::ClearSentEvents();
    // 4 differs from the clicked 1, so a click that stored its level would be noticed.
    Constants::currentLevel = 4;
    world.FindObjectOfType<MenusManager>()->GTLevelSelection_OnLvlClicked(1);
    EXPECT_EQ(Constants::currentLevel, 4) << "the previous level is played";
    EXPECT_TRUE(AnalyticsServices::SentEvents().empty());
    EXPECT_TRUE(Active("Menu/Loading"));
    Frames(1);
    EXPECT_EQ(world.sceneName(), "GamePlay");
    EXPECT_EQ(Constants::currentLevel, 4);
}

TEST_F(MenuFlow, ExitPanelStaysOnZeroAndQuitsOnAnythingElse) {
    Menu();
    Click("Menu/MainMenu/Exit");
    ASSERT_TRUE(Active("Menu/Exit"));
    Click("Menu/Exit/Box/No");
    EXPECT_FALSE(Active("Menu/Exit"));
    EXPECT_TRUE(Active("Menu/MainMenu"));
    EXPECT_FALSE(AppServices::QuitRequested());

    // No has hidden the panel, so it is opened anew. Quitting is only recorded as a request, which
    // is why the test can go on and read it.
    Click("Menu/MainMenu/Exit");
    Click("Menu/Exit/Box/Yes");
    EXPECT_TRUE(AppServices::QuitRequested());
}

TEST_F(MenuFlow, ClosingAPanelClicksAndHidesIt) {
    Menu();
    Click("Menu/MainMenu/Help");
    // Taken after Help was opened, so only the click of Close is counted.
    const int clicks = sound->PlayCount(std::string(GameClips::kClick));
    Click("Menu/Help/Box/Close");
    EXPECT_FALSE(Active("Menu/Help"));
    EXPECT_EQ(sound->PlayCount(std::string(GameClips::kClick)), clicks + 1);
}

TEST_F(MenuFlow, RateUsOpensTheGamesStorePage) {
    Menu();
    Click("Menu/MainMenu/RateUs");
    Click("StorePrompts/RateUs/Box/Yes");
    EXPECT_FALSE(Active("StorePrompts/RateUs"));
    ASSERT_EQ(AppServices::OpenedURLs().size(), 1u);
    EXPECT_EQ(AppServices::OpenedURLs()[0], "market://details?id=org.citydrive.game");
}

TEST_F(MenuFlow, EachStepAsksTheAdFacadeForItsPlacement) {
    // The facade must be running before the splash starts, since the splash is the first step that
    // asks it for a placement.
    WithAds();
    ASSERT_TRUE(world.LoadSceneNow("Splash"));
    Seconds(2.1f);
    EXPECT_TRUE(Logged(" splash working"));
    EXPECT_TRUE(Asked("Location2"));
    ASSERT_EQ(world.sceneName(), "MainMenu");
    Frames(1);
    // The log is never cleared in this test, so each Asked() means "at some time so far". This
    // check is what ties MainMenuPlay to the Play button and not to the menu's start.
    EXPECT_FALSE(Asked("MainMenuPlay"));
    Click("Menu/MainMenu/Settings");
    EXPECT_TRUE(Asked("SettingsBtn"));
    Click("Menu/Settings/Box/Close");
    Click("Menu/MainMenu/Play");
    EXPECT_TRUE(Asked("MainMenuPlay"));
    Click("Menu/ModeSelection/Box/Levels");
    EXPECT_TRUE(Asked("Location1"));
    // Level1 is open even with an empty store, so no progress has to be prepared for this click.
    Click("Menu/LevelSelection/Box/Pages/Page1/Level1");
    EXPECT_TRUE(Asked("LvlSelectNext"));
}

TEST_F(MenuFlow, WithoutTheToolkitTheSplashStillLoadsTheMenu) {
    ASSERT_TRUE(world.LoadSceneNow("Splash"));
    // The scene names the toolkit; started here it is made, so take it away.
    if (LumoAdsManager* ads = LumoAdsManager::Instance()) world.Destroy(ads->gameObject());
    // The splash gets its first frame only after the toolkit is gone, so it never sees it.
    Frames(1);
    Seconds(2.1f);
    EXPECT_EQ(world.sceneName(), "MainMenu");
    EXPECT_FALSE(Logged(" splash working"));
}

TEST_F(MenuFlow, TheMenuPlaysWithTheKeyboardAlone) {
    Menu();
    // Gives the UI system a frame to put the focus on a button before it is read.
    Frames(1);
    EXPECT_EQ(Focused(), "Play");
    PressKey(SDL_SCANCODE_DOWN);
    EXPECT_EQ(Focused(), "Help") << "the nearest button below, level with Play";
    // Each PressKey runs two frames, press and release, so the focus is back on Play before Return
    // presses it.
    PressKey(SDL_SCANCODE_UP);
    PressKey(SDL_SCANCODE_RETURN);
    EXPECT_TRUE(Active("Menu/ModeSelection"));
    // Opening a panel moves the focus into it; without that the next Return would press Play
    // again.
    EXPECT_EQ(Focused(), "Levels");
    PressKey(SDL_SCANCODE_RETURN);
    EXPECT_TRUE(Active("Menu/LevelSelection"));
    EXPECT_EQ(Focused(), "Level1");
    PressKey(SDL_SCANCODE_RIGHT);
    EXPECT_EQ(Focused(), "Right") << "locked levels are passed over";
    PressKey(SDL_SCANCODE_ESCAPE);
    // Escape closes one panel at a time, the topmost first, so the mode panel needs an Escape of
    // its own.
    EXPECT_FALSE(Active("Menu/LevelSelection"));
    PressKey(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(Active("Menu/ModeSelection"));
    // Escape on the main menu asks whether to quit; Escape again stays.
    PressKey(SDL_SCANCODE_ESCAPE);
    EXPECT_TRUE(Active("Menu/Exit"));
    EXPECT_EQ(Focused(), "No");
    PressKey(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(Active("Menu/Exit"));
    EXPECT_FALSE(AppServices::QuitRequested());
}

}  // namespace
}  // namespace cd::test
