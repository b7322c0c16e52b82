#include "core/GamePlayManager.h"

#include <string>

#include "adkit/CrossPromoClientController.h"
#include "adkit/LumoAdsManager.h"
#include "adkit/LumoAnalyticsManager.h"
#include "core/LevelParams.h"
#include "core/SwitchControls.h"
#include "core/timeController.h"
#include "missions/ArrowPointing.h"
#include "missions/PassengersHandler.h"
#include "missions/VehicleTriggerHandler.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/SingleInstance.h"
#include "platform/engine/Time.h"
#include "platform/services/DevLog.h"
#include "platform/store/SettingsStore.h"
#include "state/CashMath.h"
#include "state/Constants.h"
#include "state/FailReason.h"
#include "state/GameModeParameters.h"
#include "state/GameSounds.h"
#include "state/GameplayHud.h"
#include "state/LevelClock.h"
#include "state/LevelData.h"
#include "state/playerPrefz.h"

namespace cd {
namespace {

// The entry `level` of a per-level array of objects. `found` turns false
// when the array has no such entry (reported); an empty entry is fine.
GameObject* At(const std::vector<Ref<GameObject>>& list, int level, const char* what, bool& found) {
    const Ref<GameObject>* e = LevelData::Entry(list, level, what);
    if (!e) found = false;
    return e ? e->get() : nullptr;
}

// Same, for an entry that must hold an object.
GameObject* Required(const std::vector<Ref<GameObject>>& list, int level, const char* what,
                     bool& found) {
    bool here = true;
    GameObject* g = At(list, level, what, here);
    if (here && !g) LevelData::Missing(std::string(what) + " is empty", level);
    if (!g) found = false;
    return g;
}

void AimArrow(GameObject* vehicle, GameObject* target) {
    auto* handler = vehicle ? vehicle->GetComponent<VehicleTriggerHandler>() : nullptr;
    GameObject* arrow = handler ? handler->Arrow.get() : nullptr;
    if (auto* pointing = arrow ? arrow->GetComponent<ArrowPointing>() : nullptr)
        pointing->target = target;
}

// Opens or closes a HUD panel when the HUD has it.
void ShowPanel(GameplayHud* hud, HudPanel panel, bool on) {
    if (GameObject* g = hud ? hud->PanelObject(panel) : nullptr) g->SetActive(on);
}

}  // namespace

void GamePlayManager::Awake() {
    Time::targetFrameRate = 300;
    ClaimInstance(this, instance, LevelFlow::current);
    _switchControls = GetComponent<SwitchControls>();
}

void GamePlayManager::OnEnable() {
    if (LumoAdsManager* ads = LumoAdsManager::Instance()) {
        ads->hideBanner();
        ads->hideBanner2();
    }
}

void GamePlayManager::Start() {
    if (CrossPromoClientController* icons = CrossPromoClientController::Instance)
        icons->HideIcons();
}

GamePlayManager::~GamePlayManager() {
    ReleaseInstance(this, instance, LevelFlow::current);
}

ControlSchemes* GamePlayManager::Controls() const {
    return _switchControls.get();
}

void GamePlayManager::Pose(GameObject* actor, GameObject* pose) {
    if (!actor || !pose) return;
    actor->transform().SetPositionAndRotation(pose->transform().position(),
                                              pose->transform().rotation());
}

void GamePlayManager::OnStartGame() {
    gameEnded = false;
    FailReason::Clear();
    // 1. The game runs (the objective panel had frozen it).
    Time::timeScale = 1;
    if (GameSounds* sound = GameSounds::current) sound->playBGGamePlay();

    // 2. The chosen mode. Its configuration wakes now, and with LevelTest set
    // it replaces the chosen level, so the level is read after this.
    const int m = Constants::gameMode;
    bool found = true;
    GameObject* modeObject = Required(modes, m, "GamePlayManager.modes", found);
    if (!found) return;
    modeObject->SetActive(true);
    _currentMode = modeObject->GetComponent<GameModeParameters>();
    GameModeParameters* mode = _currentMode.get();
    if (!mode) {
        LevelData::Missing("mode " + std::to_string(m) + " has no GameModeParameters");
        return;
    }
    timeController* timer = timeController::instance;

    // 3. A mode without levels: its vehicle at pose 0, the chase camera, the
    // timer, the first waiting passenger; no level, cut scene or scheme.
    if (!mode->_haveLevels) {
        GameObject* vehicle = Required(mode->vehicles, 0, "vehicles", found);
        GameObject* pose = Required(mode->_carPos, 0, "_carPos", found);
        const int* playTime = LevelData::Entry(mode->playTime, 0, "playTime");
        if (!found || !playTime) return;
        vehicle->SetActive(true);
        _currentVehicle = vehicle;
        Pose(vehicle, pose);
        if (GameObject* cam = _CarCamera.get()) cam->SetActive(true);
        if (timer) timer->startTimerLevel(*playTime, false);
        if (auto* passengers = vehicle->GetComponent<PassengersHandler>())
            passengers->StandingPassengerEnabling();
        return;
    }

    // 4. A mode with levels: the level root and the actors of its player type.
    const int L = Constants::currentLevel;
    GameObject* root = Required(mode->levels, L, "levels", found);
    const int* playTime = LevelData::Entry(mode->playTime, L, "playTime");
    if (!found || !playTime) return;
    LevelParams* level = root->GetComponent<LevelParams>();
    if (!level) {
        LevelData::Missing("the root of level " + std::to_string(L) + " has no LevelParams");
        return;
    }
    _selectedLevel = level;

    using Type = SwitchControls::Type;
    switch (level->playerType) {
        case Type::character: {
            GameObject* character = Required(mode->characters, L, "characters", found);
            GameObject* characterPose = Required(mode->_characterPos, L, "_characterPos", found);
            GameObject* vehicle = At(mode->vehicles, L, "vehicles", found);
            GameObject* carPose = vehicle ? Required(mode->_carPos, L, "_carPos", found) : nullptr;
            if (!found) return;
            character->SetActive(true);
            _currentCharacter = character;
            Pose(character, characterPose);
            if (vehicle) {
                _currentVehicle = vehicle;
                carPose->SetActive(true);
                Pose(vehicle, carPose);
                // The vehicle boarded on foot shows the way from the start.
                if (!level->checkPoints.empty()) AimArrow(vehicle, level->checkPoints[0].get());
            }
            break;
        }
        case Type::vehicle:
        case Type::bike:
        case Type::plane: {
            GameObject* vehicle = Required(mode->vehicles, L, "vehicles", found);
            GameObject* carPose = Required(mode->_carPos, L, "_carPos", found);
            GameObject* character = At(mode->characters, L, "characters", found);
            GameObject* characterPose =
                character ? Required(mode->_characterPos, L, "_characterPos", found) : nullptr;
            if (level->checkPoints.empty()) {
                LevelData::Missing("level " + std::to_string(L) + " has no checkPoints");
                found = false;
            }
            if (!found) return;
            vehicle->SetActive(true);
            _currentVehicle = vehicle;
            Pose(vehicle, carPose);
            AimArrow(vehicle, level->checkPoints[0].get());
            if (character) {
                _currentCharacter = character;
                characterPose->SetActive(true);
                Pose(character, characterPose);
            }
            break;
        }
        case Type::helicopter: {
            // The helicopter is the scene's own object, shown by its scheme;
            // a level may give it a start pose of its own in `_carPos`. Its
            // arrow shows the way like a car's.
            if (L < static_cast<int>(mode->_carPos.size()))
                Pose(helicopter.get(), mode->_carPos[static_cast<size_t>(L)].get());
            if (!level->checkPoints.empty())
                AimArrow(helicopter.get(), level->checkPoints[0].get());
            break;
        }
    }

    // 5-7. Timer, level root, then the opening cut scene or the controls.
    if (timer) timer->startTimerLevel(*playTime, false);
    root->SetActive(true);
    if (level->_haveCutScene && !level->OnLast)
        level->PlayCutScene();
    else if (SwitchControls* sc = _switchControls.get())
        sc->Enable(level->playerType);
}

bool GamePlayManager::ClaimEnd(const char* what) {
    if (gameEnded) {
        DevLog::Info(std::string(what) + " ignored: this game has already ended");
        return false;
    }
    gameEnded = true;
    return true;
}

void GamePlayManager::ContinueGame() {
    gameEnded = false;
}

void GamePlayManager::GameOver() {
    if (!ClaimEnd("GameOver")) return;
    StartCoroutine(GameOverWait());
}

void GamePlayManager::GameComplete() {
    LevelParams* level = _selectedLevel.get();
    if (!level) return;  // a mode without levels has nothing to complete
    if (!ClaimEnd("GameComplete")) return;
    const bool endCutScene = level->_haveCutScene && level->OnLast;
    // LevelEndWait is started before the cut scene's routine: both fall due
    // in the same frame and routines resume newest first, so the cut scene's
    // end (which enables the level's controls again) is processed first and
    // LevelEndWait's disabling of every scheme comes after it.
    StartCoroutine(LevelEndWait(endCutScene ? level->_cutSceneDuration : 2.f));
    if (endCutScene) level->PlayCutScene();
}

// Inputs: the running mode, level and HUD. Outputs: every scheme off, the
// fail panel, the game frozen, the fail counted (modes without levels).
Routine GamePlayManager::GameOverWait() {
    co_await WaitForSeconds(1.f);
    GameplayHud* ui = GameplayHud::current;
    if (SwitchControls* sc = _switchControls.get()) sc->DisableAllControls();
    if (GameObject* c = ui ? ui->ControlsPanel(ControlType::vehicle) : nullptr) c->SetActive(false);
    ShowPanel(ui, HudPanel::levelFail, true);
    if (ui) ui->ShowAds();
    if (GameSounds* sound = GameSounds::current) sound->levelFailSound();
    Time::timeScale = 0;
    if (LumoAdsManager* ads = LumoAdsManager::Instance())
        ads->ShowInterstitial(PlaceholderName::GamePlayFail);
    LumoAnalyticsManager* analytics = LumoAnalyticsManager::Instance();
    GameModeParameters* mode = _currentMode.get();
    if (mode && mode->_haveLevels) {
        if (analytics)
            analytics->LogEvent(LumoAnalyticsEvent::LevelFailed, Constants::currentLevel + 1);
    } else {
        // Games of the modes without levels are counted; the count names the event.
        Constants::SetSessionValue();
        if (analytics)
            analytics->LogEvent("mode_" + std::to_string(Constants::gameMode) + "_session_" +
                                std::to_string(Constants::GetSessionValue()) + "_fail");
    }
}

// Inputs: the running level (reward), the stored unlock index and rate flag.
// Outputs: every scheme off, the reward paid, the game frozen, the complete
// panel (and the rate panel on even level indices), the unlock progress.
Routine GamePlayManager::LevelEndWait(float wait) {
    co_await WaitForSeconds(wait);
    GameplayHud* ui = GameplayHud::current;
    if (GameSounds* sound = GameSounds::current) sound->levelCompleteSound();
    if (SwitchControls* sc = _switchControls.get()) sc->DisableAllControls();
    if (LevelParams* level = _selectedLevel.get())
        playerPrefz::setCash(AddCashSaturating(playerPrefz::getCash(), level->cashReward));
    Time::timeScale = 0;
    SettingsStore& store = SettingsStore::Current();
    const int L = Constants::currentLevel;
    // Stars before the panel shows, so it reads this game's result: 3 with at
    // least half of the play time left, 2 with a quarter, else 1; only a
    // better result is kept.
    if (GameModeParameters* mode = _currentMode.get();
        mode && mode->_haveLevels && L >= 0 && L < static_cast<int>(mode->playTime.size())) {
        const float playTime = static_cast<float>(mode->playTime[static_cast<size_t>(L)]);
        const float left = LevelClock::time;
        const int stars = left >= playTime * 0.5f ? 3 : left >= playTime * 0.25f ? 2 : 1;
        const std::string key = std::to_string(L) + "_Star_";
        if (stars > store.GetInt(key)) store.SetInt(key, stars);
    }
    ShowPanel(ui, HudPanel::levelComplete, true);
    if (ui) ui->ShowAds();

    const int unlocked = store.GetInt(Constants::kKEYMaxUnlockedLvl);
    if (unlocked < Constants::TOTAL_LEVELS && unlocked == L)
        store.SetInt(Constants::kKEYMaxUnlockedLvl, unlocked + 1);
    LumoAnalyticsManager* analytics = LumoAnalyticsManager::Instance();
    if (L % 2 == 0 && store.GetInt("RateUs") == 0) {
        ShowPanel(ui, HudPanel::rateUs, true);
        if (analytics)
            analytics->LogEvent(
                analytics->getStringFromEventType(LumoAnalyticsEvent::RateUsInGame, 0));
    }
    if (LumoAdsManager* ads = LumoAdsManager::Instance())
        ads->ShowInterstitial(PlaceholderName::GamePlayComplete);
    if (analytics) analytics->LogEvent(LumoAnalyticsEvent::LevelComplete, L + 1);
}

void GamePlayManager::ResetPrefs() {
    SettingsStore::Current().DeleteAll();
}

void GamePlayManager::Register() {
    TypeRegistry::Get()
        .Component<GamePlayManager>("GamePlayManager")
        .Field("modes", &GamePlayManager::modes)
        .Field("_currentCharacter", &GamePlayManager::_currentCharacter)
        .Field("_currentVehicle", &GamePlayManager::_currentVehicle)
        .Field("_CarCamera", &GamePlayManager::_CarCamera)
        .Field("_TPCCamera", &GamePlayManager::_TPCCamera)
        .Field("_BikeCamera", &GamePlayManager::_BikeCamera)
        .Field("_AirCraftCamera", &GamePlayManager::_AirCraftCamera)
        .Field("_HelicopterCam", &GamePlayManager::_HelicopterCam)
        .Field("car", &GamePlayManager::car)
        .Field("plane", &GamePlayManager::plane)
        .Field("helicopter", &GamePlayManager::helicopter)
        .Field("_currentMode", &GamePlayManager::_currentMode)
        .Field("_selectedLevel", &GamePlayManager::_selectedLevel)
        .Field("_switchControls", &GamePlayManager::_switchControls)
        .Field("gameEnded", &GamePlayManager::gameEnded)
        .Method("OnStartGame", &GamePlayManager::OnStartGame)
        .Method("GameOver", &GamePlayManager::GameOver)
        .Method("GameComplete", &GamePlayManager::GameComplete)
        .Method("ContinueGame", &GamePlayManager::ContinueGame)
        .Method("ResetPrefs", &GamePlayManager::ResetPrefs)
        .Instance(&GamePlayManager::instance);
}

}  // namespace cd
