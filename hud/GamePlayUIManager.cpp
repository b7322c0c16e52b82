/*
 * Runs the gameplay HUD: it opens on the objective screen, keeps counters and the parking
 * indicator current, and answers the buttons of the pause, complete, fail and rating panels. Start
 * freezes time, and the OK button hands over to GamePlayManager to begin play. The panel buttons
 * combine click sound, ads, loading screen and scene load, with the button number choosing the
 * branch. What must outlast a scene load, such as the level and mode, is read from Constants,
 * while objects come from the managers' instance pointers, which are tested for null before use.
 */
#include "hud/GamePlayUIManager.h"

#include <algorithm>
#include <string>

#include "adkit/CrossPromoBanner.h"
#include "adkit/LumoAdsManager.h"
#include "adkit/LumoAnalyticsManager.h"
#include "core/GamePlayManager.h"
#include "core/LevelParams.h"
#include "core/SwitchControls.h"
#include "core/timeController.h"
#include "missions/CharacterTriggerHandler.h"
#include "missions/VehicleTriggerHandler.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/SingleInstance.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/services/AppServices.h"
#include "platform/services/DevLog.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/vehicles/ChaseCamera.h"
#include "state/Constants.h"
#include "state/GameModeParameters.h"
#include "state/GameSounds.h"
#include "state/LevelData.h"
#include "state/playerPrefz.h"

namespace cd {
namespace {

// The configuration of the chosen mode, read from the manager's modes: the
// HUD's first frame comes before the manager wakes the mode.
GameModeParameters* ChosenMode() {
    // A null result means no manager, no entry for the mode, an empty reference or an object
    // without the component; callers handle all of these as one case.
    GamePlayManager* gm = GamePlayManager::instance;
    if (!gm) return nullptr;
    const Ref<GameObject>* mode = LevelData::Entry(gm->modes, Constants::gameMode, "modes");
    return mode && *mode ? (*mode)->GetComponent<GameModeParameters>() : nullptr;
}

void LogAnalytics(LumoAnalyticsEvent event) {
    if (LumoAnalyticsManager* a = LumoAnalyticsManager::Instance())
        a->LogEvent(a->getStringFromEventType(event, 0));
}

}  // namespace

void GamePlayUIManager::Awake() {
    // Both pointers, instance and GameplayHud::current, are claimed together here and released
    // together in the destructor. Hiding the HUD therefore does not give them up; only its
    // destruction does.
    ClaimInstance(this, instance, GameplayHud::current);
}

GamePlayUIManager::~GamePlayUIManager() {
    ReleaseInstance(this, instance, GameplayHud::current);
}

GameObject* GamePlayUIManager::ControlsPanel(ControlType type) const {
    // No default label, so a compiler that checks enum switches can point out a newly added
    // control type. The final nullptr covers a value outside the list, and an unassigned panel
    // also gives null.
    switch (type) {
        case ControlType::character:
            return tpcControls.get();
        case ControlType::vehicle:
            return carCanvas.get();
        case ControlType::bike:
            return bikeControls.get();
        case ControlType::plane:
            return _airCraftCanvas.get();
        case ControlType::helicopter:
            return _helicopterCanvas.get();
    }
    return nullptr;
}

GameObject* GamePlayUIManager::PanelObject(HudPanel panel) const {
    switch (panel) {
        case HudPanel::levelFail:
            return _LevelFailScreen.get();
        case HudPanel::levelComplete:
            return _LevelCompltScreen.get();
        case HudPanel::rateUs:
            return _RateUsScreen.get();
        case HudPanel::weather:
            return WhetherPanel.get();
        case HudPanel::planeTip:
            return planeTip.get();
    }
    return nullptr;
}

void GamePlayUIManager::Show(const Ref<GameObject>& panel, bool on) {
    if (GameObject* g = panel.get()) g->SetActive(on);
}

void GamePlayUIManager::PlayClick() {
    if (GameSounds* sound = GameSounds::current) sound->playNormalClickSound();
}

void GamePlayUIManager::Start() {
    // GameModeParameters::instance may still be unset in this first frame, so the mode is looked
    // up through the manager's list.
    GameModeParameters* mode = ChosenMode();
    const int L = Constants::currentLevel;
    if (mode) {
        if (const std::string* objective =
                LevelData::Entry(mode->objectiveString, L, "objectiveString"))
            SetObjective(*objective);
    } else {
        LevelData::Missing("mode " + std::to_string(Constants::gameMode) +
                           " of the gameplay manager has no GameModeParameters");
    }
    // Play stands still behind the objective screen; GTObjectiveControl_OnOKClicked closes it and
    // calls OnStartGame.
    Time::timeScale = 0;
    Show(_ObjectiveScreen, true);
    if (mode) {
        // A mode with levels is looked up by the current level; a mode without them uses entry 0.
        const Ref<GameObject>* vehicle =
            LevelData::Entry(mode->vehicles, mode->_haveLevels ? L : 0, "vehicles");
        if (vehicle && *vehicle) vTH = (*vehicle)->GetComponent<VehicleTriggerHandler>();
    }
}

// Inputs: the parking flag of vTH (taken afresh from the followed car in the
// third stage of a three-car level). Outputs: the indicator's visibility and
// fill, raised by 0.01 per frame while the flag is set.
void GamePlayUIManager::Update() {
    if (LevelParams::ParkingCheck == 2)
        if (ChaseCamera* camera = car_camera.get(); camera && camera->target)
            vTH = camera->target->GetComponent<VehicleTriggerHandler>();
    const VehicleTriggerHandler* handler = vTH.get();
    GameObject* indicator = parkingImage.get();
    if (!indicator) return;
    // The bar counts frames, not seconds: 50 frames with the flag set fill it to 0.5 and 100 fill
    // it completely, where min holds it. One frame without the flag starts it again from 0.
    if (handler && handler->parkingFlag) {
        indicator->SetActive(true);
        parkingFrames_ = std::min(parkingFrames_ + 1, 100);
    } else {
        indicator->SetActive(false);
        parkingFrames_ = 0;
    }
    if (auto* image = indicator->GetComponent<Image>())
        image->fillAmount = static_cast<float>(parkingFrames_) / 100.f;
}

// ---- Texts ----------------------------------------------------------------

void GamePlayUIManager::SetPassengersCounterTextValue() {
    Text* t = _passengersCounterText.get();
    if (!t) return;
    // Mode 0 shows progress against the level's target, as "3/10"; other modes show the bare
    // count. If the target is missing the method returns and the label keeps its old text.
    std::string value = std::to_string(Constants::passengerCount);
    if (Constants::gameMode == 0) {
        GameModeParameters* mode = ChosenMode();
        const int* target =
            mode ? LevelData::Entry(mode->noOfPassengers, Constants::currentLevel, "noOfPassengers")
                 : nullptr;
        if (!target) return;
        value += "/" + std::to_string(*target);
    }
    t->text = value;
}

void GamePlayUIManager::ResetPassengerCounter() {
    // The count lives in Constants, outside this HUD, so it must be cleared there and the label
    // redrawn afterwards.
    Constants::passengerCount = 0;
    SetPassengersCounterTextValue();
}

void GamePlayUIManager::SetGamePlayCoinsCounterText() {
    if (Text* t = _coinsText.get()) t->text = std::to_string(playerPrefz::getCash());
}

void GamePlayUIManager::SetObjective(const std::string& text) {
    if (Text* t = _ObjectiveTxt.get()) t->text = text;
}

void GamePlayUIManager::SetTimerText(int seconds) {
    if (Text* t = _timerText.get()) t->text = std::to_string(seconds);
}

void GamePlayUIManager::TimeIncrementWork() {
    StartCoroutine(WaitForTimeIncMsg());
}

Routine GamePlayUIManager::WaitForTimeIncMsg() {
    Show(timeIncMsg, true);
    if (GameSounds* sound = GameSounds::current) sound->playTimeIncSound();
    // The wait runs in game time, so a pause keeps the message up until play goes on.
    co_await WaitForSeconds(2.f);
    Show(timeIncMsg, false);
}

// ---- Ads and small panels -------------------------------------------------

void GamePlayUIManager::ShowAds() {
    // Rectangle and banner are independent, and either manager may be absent. HideAds mirrors
    // this, so an ad added here needs its counterpart there.
    if (LumoAdsManager* ads = LumoAdsManager::Instance()) ads->showNativeRect();
    if (CrossPromoBanner* banner = CrossPromoBanner::Instance) banner->ShowCrossPromoBanner();
}

void GamePlayUIManager::HideAds() {
    if (LumoAdsManager* ads = LumoAdsManager::Instance()) ads->hideNativeRect();
    if (CrossPromoBanner* banner = CrossPromoBanner::Instance) banner->HideCrossPromoBanner();
}

namespace {
// A button's interstitial with its development-log line, when ads exist.
void ButtonInterstitial(const char* line, PlaceholderName placement) {
    // Without an ads manager the log line is left out too, so the line in the log means an
    // interstitial was asked for.
    LumoAdsManager* ads = LumoAdsManager::Instance();
    if (!ads) return;
    DevLog::Info(line);
    ads->ShowInterstitial(placement);
}
}  // namespace

void GamePlayUIManager::WatchVideoPanelEnable() {
    Show(_watchVideoScreen, true);
}

void GamePlayUIManager::WatchVideoPanelDisable() {
    Show(_watchVideoScreen, false);
}

void GamePlayUIManager::PlayHornSound() {
    if (GameSounds* sound = GameSounds::current) sound->hornSound();
}

void GamePlayUIManager::WheatherPanelOff() {
    Time::timeScale = 1;
    Show(WhetherPanel, false);
}

void GamePlayUIManager::EnableLevelPlayer() {
    // Gives the controls back to the level's player type after a pause or a continued fail;
    // GTPause_OnBtnClicked and OnRewardedComplete both call this.
    LevelParams* level = LevelParams::instance;
    GamePlayManager* gm = GamePlayManager::instance;
    // A mode without levels runs no level and switches no scheme.
    if (!level || !gm || !gm->_selectedLevel) return;
    if (SwitchControls* sc = SwitchControls::instance) sc->Enable(level->playerType);
}

// ---- Buttons --------------------------------------------------------------

void GamePlayUIManager::GTObjectiveControl_OnOKClicked() {
    PlayClick();
    Show(_ObjectiveScreen, false);
    if (GamePlayManager* gm = GamePlayManager::instance) gm->OnStartGame();
}

void GamePlayUIManager::PauseBtnClicked() {
    PlayClick();
    // Requested before time is frozen. The pause screen then opens with the native rectangle and
    // banner, which each branch of GTPause_OnBtnClicked takes down again.
    ButtonInterstitial(" pause add work", PlaceholderName::PauseBtn);
    Time::timeScale = 0;
    Show(_PauseScreen, true);
    ShowAds();
}

void GamePlayUIManager::GTPause_OnBtnClicked(int btnNo) {
    PlayClick();
    // 1 goes home to the menu, 0 restarts the level, and any other number resumes.
    if (btnNo == 1) {
        ButtonInterstitial(" home add work", PlaceholderName::HomeBtn);
        Show(_LoadingScreen, true);
        SceneManager::LoadScene("MainMenu");
        HideAds();
    } else if (btnNo == 0) {
        HideAds();
        Show(_LoadingScreen, true);
        SceneManager::LoadScene("GamePlay");
    } else {
        Time::timeScale = 1;
        Show(_PauseScreen, false);
        EnableLevelPlayer();
        HideAds();
    }
}

void GamePlayUIManager::GTLevelComplete_OnBtnClicked(int btnNo) {
    PlayClick();
    Show(_LoadingScreen, true);
    HideAds();
    // 0 replays the current level, 1 goes to the menu, and any other number asks for the next
    // level. On the last level, with currentLevel equal to TOTAL_LEVELS - 1, that also leads to
    // the menu.
    if (btnNo == 0) {
        Time::timeScale = 1;
        SceneManager::LoadScene("GamePlay");
    } else if (btnNo == 1) {
        ButtonInterstitial(" complete add work", PlaceholderName::HomeBtn);
        SceneManager::LoadScene("MainMenu");
    } else if (Constants::currentLevel < Constants::TOTAL_LEVELS - 1) {
        // The next level must exist in the mode's arrays; otherwise the game
        // goes back to the menu instead of loading a level without data.
        GameModeParameters* mode = GameModeParameters::instance;
        const int next = Constants::currentLevel + 1;
        // With five entries in levels the highest index is 4, so from level index 4 next is 5 and
        // fails the size test; an empty entry fails the second test.
        if (mode && next < static_cast<int>(mode->levels.size()) &&
            mode->levels[static_cast<size_t>(next)]) {
            // Moved on before the load, because the reloaded scene's Start reads its objective and
            // vehicle by currentLevel.
            Constants::currentLevel = next;
            SceneManager::LoadScene("GamePlay");
        } else {
            LevelData::Missing("levels", next);
        }
    } else {
        SceneManager::LoadScene("MainMenu");
    }
}

void GamePlayUIManager::GTLevelFail_OnBtnClicked(int btnNo) {
    PlayClick();
    // 1 offers a second chance for a rewarded video, and the panel stays open until
    // OnRewardedComplete accepts the result. 0 retries from the start, and any other number goes
    // to the menu.
    if (btnNo == 1) {
        // The facade keeps the callback for the rest of the run, so it holds
        // this HUD by a reference that reads as gone after the scene.
        if (LumoAdsManager* ads = LumoAdsManager::Instance()) {
            Ref<GamePlayUIManager> self(this);
            ads->ShowRewardedVideo(PlaceholderName::LvlRetryRewarded,
                                   [self](const std::string& state, const std::string& tag) {
                                       if (GamePlayUIManager* hud = self.get())
                                           hud->OnRewardedComplete(state, tag);
                                   });
        }
    } else if (btnNo == 0) {
        HideAds();
        Show(_LoadingScreen, true);
        SceneManager::LoadScene("GamePlay");
    } else {
        HideAds();
        Show(_LoadingScreen, true);
        ButtonInterstitial(" level fail add work", PlaceholderName::PauseBtn);
        SceneManager::LoadScene("MainMenu");
    }
}

void GamePlayUIManager::OnRewardedComplete(const std::string& adState, const std::string& adTag) {
    (void)adTag;
    // Any other result changes nothing and leaves the fail panel open.
    if (adState != "incentivized_result_complete") return;
    GamePlayManager* gm = GamePlayManager::instance;
    GameModeParameters* mode = GameModeParameters::instance;
    // The timer restarts with the full play time before the game continues. A missing time entry
    // ends the method here, with the fail panel still up; without a timer or a mode, the game
    // continues and no clock is restarted.
    if (timeController* timer = timeController::instance; timer && mode) {
        const int L = mode->_haveLevels ? Constants::currentLevel : 0;
        const int* playTime = LevelData::Entry(mode->playTime, L, "playTime");
        if (!playTime) return;
        timer->startTimerLevel(*playTime, true);
    }
    if (gm) gm->ContinueGame();
    Time::timeScale = 1;
    Show(_LevelFailScreen, false);
    Show(_watchVideoScreen, false);
    // The fail panel's native rectangle and banner do not stay over the game.
    HideAds();
    EnableLevelPlayer();
}

void GamePlayUIManager::GTRateUS_OnBtnClicked(int btnNo) {
    PlayClick();
    // 1 stores the "RateUs" mark and opens the app's own store page through the package
    // identifier; 0 stores nothing and only closes the panel and logs. Any other number just plays
    // the click.
    if (btnNo == 1) {
        SettingsStore::Current().SetInt("RateUs", 1);
        AppServices::OpenURL("market://details?id=" +
                             std::string(AppServices::PackageIdentifier()));
        Show(_RateUsScreen, false);
        LogAnalytics(LumoAnalyticsEvent::RateUsYes);
    } else if (btnNo == 0) {
        Show(_RateUsScreen, false);
        LogAnalytics(LumoAnalyticsEvent::RateUsNo);
    }
}

// ---- Player switch and transformation ------------------------------------

void GamePlayUIManager::TransformationBtnAppearance(bool flag) {
    Show(transformationBtn, flag);
}

void GamePlayUIManager::PlayerTransformation() {
    GamePlayManager* gm = GamePlayManager::instance;
    if (!gm) return;
    // An active character gets the request even if it lacks the handler; the vehicle is asked only
    // when there is no active character.
    GameObject* character = gm->_currentCharacter.get();
    if (character && character->activeSelf()) {
        if (auto* h = character->GetComponent<CharacterTriggerHandler>())
            h->PlayerTransformationWork();
    } else if (GameObject* vehicle = gm->_currentVehicle.get()) {
        if (auto* h = vehicle->GetComponent<VehicleTriggerHandler>()) h->PlayerTransformationWork();
    }
}

void GamePlayUIManager::SwitchPlayer(int no) {
    // Valid numbers index the tables below: 0 character, 1 car, 2 the current vehicle, 3 plane.
    // The check keeps every later rows[no] and on[no] inside its four entries.
    if (no < 0 || no > 3) return;
    GamePlayManager* gm = GamePlayManager::instance;
    SwitchControls* sc = SwitchControls::instance;
    GameModeParameters* mode = GameModeParameters::instance;
    if (!gm || !sc || !mode) return;
    using Type = SwitchControls::Type;
    // Each row names the one scheme to enable and the three to disable, so a switch sets all four
    // listed types. Types not listed here are left alone.
    struct Row {
        Type enable;
        Type disable[3];
    };
    static const Row rows[4] = {
        {Type::character, {Type::bike, Type::vehicle, Type::plane}},
        {Type::vehicle, {Type::bike, Type::character, Type::plane}},
        {Type::bike, {Type::vehicle, Type::character, Type::plane}},
        {Type::plane, {Type::bike, Type::character, Type::vehicle}},
    };
    const Row& row = rows[no];
    sc->Enable(row.enable);
    for (Type t : row.disable)
        sc->Disable(t);
    // Entry 0 alone is used for both poses, whatever the level; the plane shares the car's pose.
    const Ref<GameObject>* carPose = LevelData::Entry(mode->_carPos, 0, "_carPos");
    const Ref<GameObject>* characterPose =
        LevelData::Entry(mode->_characterPos, 0, "_characterPos");
    // Does nothing when the actor or the pose is missing. The character and the car keep their own
    // rotation, while the current vehicle and the plane also turn to match the pose.
    auto place = [](GameObject* actor, const Ref<GameObject>* pose, bool rotation) {
        if (!actor || !pose || !*pose) return;
        if (rotation)
            actor->transform().SetPositionAndRotation((*pose)->transform().position(),
                                                      (*pose)->transform().rotation());
        else
            actor->transform().SetPosition((*pose)->transform().position());
    };
    switch (no) {
        case 0:
            place(gm->_currentCharacter.get(), characterPose, false);
            break;
        case 1:
            place(gm->car.get(), carPose, false);
            break;
        case 2:
            place(gm->_currentVehicle.get(), carPose, true);
            break;
        case 3:
            place(gm->plane.get(), carPose, true);
            break;
    }
    // Columns follow the objects array below: character, current vehicle, car, plane. That order
    // differs from the numbering of no, so 1 (car) sets the third column and 2 (current vehicle)
    // the second; change the table and the array together.
    const bool on[4][4] = {{true, false, false, false},
                           {false, false, true, false},
                           {false, true, false, false},
                           {false, false, false, true}};
    GameObject* objects[4] = {gm->_currentCharacter.get(), gm->_currentVehicle.get(), gm->car.get(),
                              gm->plane.get()};
    // Runs after the placing, so the chosen actor becomes active already standing at its pose.
    for (int i = 0; i < 4; ++i)
        if (objects[i]) objects[i]->SetActive(on[no][i]);
}

void GamePlayUIManager::ImageFading() {
    // Shows the panel with one fixed tint; nothing here fades over time. The values are bytes over
    // 255, so 50 gives an opacity of about 0.2 and the game stays visible behind it.
    Show(_fadePanel, true);
    if (GameObject* fade = _fadePanel.get())
        if (auto* image = fade->GetComponent<Image>())
            image->color = {0.f, 255.f / 255.f, 44.f / 255.f, 50.f / 255.f};
}

void GamePlayUIManager::Register() {
    // Members are registered under these strings, odd spellings included; anything that looks one
    // up by name depends on the string, not on the C++ identifier.
    TypeRegistry::Get()
        .Component<GamePlayUIManager>("GamePlayUIManager")
        .Field("_ObjectiveScreen", &GamePlayUIManager::_ObjectiveScreen)
        .Field("_PauseScreen", &GamePlayUIManager::_PauseScreen)
        .Field("_LevelFailScreen", &GamePlayUIManager::_LevelFailScreen)
        .Field("_LevelCompltScreen", &GamePlayUIManager::_LevelCompltScreen)
        .Field("_RateUsScreen", &GamePlayUIManager::_RateUsScreen)
        .Field("_LoadingScreen", &GamePlayUIManager::_LoadingScreen)
        .Field("_watchVideoScreen", &GamePlayUIManager::_watchVideoScreen)
        .Field("_fadePanel", &GamePlayUIManager::_fadePanel)
        .Field("carCanvas", &GamePlayUIManager::carCanvas)
        .Field("tpcControls", &GamePlayUIManager::tpcControls)
        .Field("bikeControls", &GamePlayUIManager::bikeControls)
        .Field("_airCraftCanvas", &GamePlayUIManager::_airCraftCanvas)
        .Field("_helicopterCanvas", &GamePlayUIManager::_helicopterCanvas)
        .Field("_timerText", &GamePlayUIManager::_timerText)
        .Field("_ObjectiveTxt", &GamePlayUIManager::_ObjectiveTxt)
        .Field("_passengersCounterText", &GamePlayUIManager::_passengersCounterText)
        .Field("_coinsText", &GamePlayUIManager::_coinsText)
        .Field("timeIncMsg", &GamePlayUIManager::timeIncMsg)
        .Field("transformationBtn", &GamePlayUIManager::transformationBtn)
        .Field("parkingImage", &GamePlayUIManager::parkingImage)
        .Field("planeTip", &GamePlayUIManager::planeTip)
        .Field("WhetherPanel", &GamePlayUIManager::WhetherPanel)
        .Field("car_camera", &GamePlayUIManager::car_camera)
        .Field("vTH", &GamePlayUIManager::vTH)
        .Method("SetPassengersCounterTextValue", &GamePlayUIManager::SetPassengersCounterTextValue)
        .Method("ResetPassengerCounter", &GamePlayUIManager::ResetPassengerCounter)
        .Method("SetGamePlayCoinsCounterText", &GamePlayUIManager::SetGamePlayCoinsCounterText)
        .Method("SetObjective", &GamePlayUIManager::SetObjective)
        .Method("SetTimerText", &GamePlayUIManager::SetTimerText)
        .Method("TimeIncrementWork", &GamePlayUIManager::TimeIncrementWork)
        .Method("ShowAds", &GamePlayUIManager::ShowAds)
        .Method("HideAds", &GamePlayUIManager::HideAds)
        .Method("WatchVideoPanelEnable", &GamePlayUIManager::WatchVideoPanelEnable)
        .Method("WatchVideoPanelDisable", &GamePlayUIManager::WatchVideoPanelDisable)
        .Method("PlayHornSound", &GamePlayUIManager::PlayHornSound)
        .Method("WheatherPanelOff", &GamePlayUIManager::WheatherPanelOff)
        .Method("GTObjectiveControl_OnOKClicked",
                &GamePlayUIManager::GTObjectiveControl_OnOKClicked)
        .Method("PauseBtnClicked", &GamePlayUIManager::PauseBtnClicked)
        .Method("GTPause_OnBtnClicked", &GamePlayUIManager::GTPause_OnBtnClicked)
        .Method("GTLevelComplete_OnBtnClicked", &GamePlayUIManager::GTLevelComplete_OnBtnClicked)
        .Method("GTLevelFail_OnBtnClicked", &GamePlayUIManager::GTLevelFail_OnBtnClicked)
        .Method("GTRateUS_OnBtnClicked", &GamePlayUIManager::GTRateUS_OnBtnClicked)
        .Method("OnRewardedComplete", &GamePlayUIManager::OnRewardedComplete)
        .Method("TransformationBtnAppearance", &GamePlayUIManager::TransformationBtnAppearance)
        .Method("PlayerTransformation", &GamePlayUIManager::PlayerTransformation)
        .Method("SwitchPlayer", &GamePlayUIManager::SwitchPlayer)
        .Method("ImageFading", &GamePlayUIManager::ImageFading)
        .Instance(&GamePlayUIManager::instance);
}

}  // namespace cd
