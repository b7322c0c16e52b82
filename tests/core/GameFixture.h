#pragma once
// GameFixture: a headless world with every gameplay type registered, a fresh
// in-memory settings store, the run state and statics of a new process, and
// a small gameplay scene (data/scenes/GameFixture.json: one mode with five
// levels, one mode without levels, the five cameras and the HUD panels).
// ActivationProbe components on the actors, cameras and control canvases
// record every activation change in order.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "actors/ActorTypes.h"
#include "adkit/AdkitTypes.h"
#include "adkit/AnalyticsServices.h"
#include "adkit/LumoAllPluginsDonotDestroy.h"
#include "adkit/LumoAnalyticsManager.h"
#include "core/CoreTypes.h"
#include "core/GamePlayManager.h"
#include "core/LevelParams.h"
#include "core/SwitchControls.h"
#include "core/timeController.h"
#include "hud/GamePlayUIManager.h"
#include "hud/HudTypes.h"
#include "missions/ArrowPointing.h"
#include "missions/MissionTypes.h"
#include "missions/PassengersHandler.h"
#include "missions/VehicleTriggerHandler.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/World.h"
#include "platform/services/DevLog.h"
#include "platform/services/Random.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/UiTypes.h"
#include "platform/vehicles/CarController.h"
#include "platform/vehicles/ChaseCamera.h"
#include "platform/vehicles/FollowTargetCamera.h"
#include "platform/vehicles/MinimapMarker.h"
#include "platform/vehicles/VehicleSceneManager.h"
#include "platform/vehicles/VehicleTypes.h"
#include "state/Constants.h"
#include "state/GameModeParameters.h"
#include "state/playerPrefz.h"
#include "tests/adkit/RecordingAnalytics.h"

namespace cd::test {

inline std::vector<std::string>& Activations() {
    static std::vector<std::string> a;
    return a;
}

// Records "NAME on" / "NAME off" for each change of its object's activity.
class ActivationProbe : public Component {
  public:
    void OnEnable() override { Activations().push_back(gameObject()->name + " on"); }
    void OnDisable() override { Activations().push_back(gameObject()->name + " off"); }
    static void Register() { TypeRegistry::Get().Component<ActivationProbe>("ActivationProbe"); }
};

class GameFixture : public ::testing::Test {
  protected:
    explicit GameFixture(std::string dataDir = CITYDRIVE_TEST_DATA)
        : dataDir_(std::move(dataDir)) {}

    void SetUp() override {
        SettingsStore::SetCurrent(SettingsStore::OpenInMemory());
        Constants::ResetRunState();
        Time::Reset();
        timeController::ResetStatics();
        LevelParams::ResetParkingState();
        DevLog::Clear();
        Random::Seed(7);
        AnalyticsServices::UseRecording();
        AnalyticsServices::ClearSentEvents();
        RegisterEngineTypes();
        RegisterAdkitTypes();
        RegisterUiTypes();
        RegisterVehicleTypes();
        RegisterCoreTypes();
        RegisterMissionTypes();
        RegisterActorTypes();
        RegisterHudTypes();
        ActivationProbe::Register();
        Activations().clear();
        world.SetAssetsDir(dataDir_);
    }

    // Loads the fixture for mode `mode`, level `level`.
    void Load(int mode = 0, int level = 0) {
        Constants::gameMode = mode;
        Constants::currentLevel = level;
        ASSERT_TRUE(world.LoadSceneNow("GameFixture"));
    }
    // Loads, runs the HUD's first frame (objective panel) and presses OK.
    void Start(int mode = 0, int level = 0) {
        Load(mode, level);
        Frames(1);
        Activations().clear();
        ui().GTObjectiveControl_OnOKClicked();
    }
    // The persistent analytics object of the toolkit, sending to the
    // recording back ends.
    void WithAnalytics() { AddRecordingAnalytics(world, "Toolkit"); }
    static bool Sent(const std::string& name) { return AnalyticsSent(name); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world.Frame(0.02f);
    }
    GameObject* Find(const std::string& path) {
        GameObject* g = world.Find(path);
        EXPECT_NE(g, nullptr) << path;
        return g;
    }
    bool Active(const std::string& path) {
        GameObject* g = Find(path);
        return g && g->activeInHierarchy();
    }
    GamePlayManager& gm() { return *GamePlayManager::instance; }
    GamePlayUIManager& ui() { return *GamePlayUIManager::instance; }
    SwitchControls& controls() { return *SwitchControls::instance; }
    LevelParams& level(int i) {
        return *Find("Modes/Mode0/Level" + std::to_string(i))->GetComponent<LevelParams>();
    }
    SettingsStore& store() { return SettingsStore::Current(); }

    World world;

  private:
    std::string dataDir_;
};

}  // namespace cd::test
