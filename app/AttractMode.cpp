#include "app/AttractMode.h"

#include <cmath>
#include <ostream>

#include "core/Constants.h"
#include "core/GamePlayManager.h"
#include "core/playerPrefz.h"
#include "hud/GamePlayUIManager.h"
#include "missions/ArrowPointing.h"
#include "platform/engine/Input.h"
#include "platform/engine/World.h"
#include "platform/store/SettingsStore.h"

namespace cd {
namespace {

// Steering toward the arrow's target: full lock past about 35 degrees off the
// nose, proportional below; easing off the throttle in sharp turns.
void Drive(GameObject* car) {
    auto* arrow = car ? car->GetComponentInChildren<ArrowPointing>(true) : nullptr;
    GameObject* target = arrow ? arrow->target.get() : nullptr;
    if (!target) {
        Input::SetOverride(axis::kThrottle, 1.f);
        Input::SetOverride(axis::kSteer, 0.f);
        return;
    }
    const Vector3 local = car->transform().InverseTransformDirection(
        target->transform().position() - car->transform().position());
    const float angle = std::atan2(local.x, local.z);
    const float steer = math::Clamp(angle / 0.6f, -1.f, 1.f);
    Input::SetOverride(axis::kSteer, steer);
    Input::SetOverride(axis::kThrottle, std::abs(steer) > 0.8f ? 0.5f : 1.f);
}

bool Shown(const Ref<GameObject>& panel) {
    return panel && panel->activeInHierarchy();
}

}  // namespace

int RunAttractMode(World& world, float frameDt, float maxSeconds, std::ostream& out) {
    // The autopilot's reward and unlocks are not the player's: it plays on a
    // store of its own and puts the player's back afterwards.
    struct StoreSwap {
        std::unique_ptr<SettingsStore> players =
            SettingsStore::SetCurrent(SettingsStore::OpenInMemory());
        ~StoreSwap() { SettingsStore::SetCurrent(std::move(players)); }
    } swap;
    Constants::gameMode = 0;
    Constants::currentLevel = 0;
    if (!world.LoadSceneNow("GamePlay")) {
        out << "attract mode: the gameplay scene could not be loaded\n";
        return 1;
    }
    for (int i = 0; i < 3; ++i)
        world.Frame(frameDt);
    GamePlayUIManager* hud = GamePlayUIManager::instance;
    if (!hud) {
        out << "attract mode: the gameplay scene has no HUD\n";
        return 1;
    }
    const int cashBefore = playerPrefz::getCash();
    hud->GTObjectiveControl_OnOKClicked();
    const long long frames = static_cast<long long>(maxSeconds / frameDt);
    for (long long i = 0; i < frames; ++i) {
        GamePlayManager* game = GamePlayManager::instance;
        if (!game || !GamePlayUIManager::instance) break;
        if (Shown(hud->_LevelCompltScreen) || Shown(hud->_LevelFailScreen)) break;
        Drive(game->_currentVehicle.get());
        world.Frame(frameDt);
    }
    Input::ClearOverride(axis::kThrottle);
    Input::ClearOverride(axis::kSteer);
    const double seconds = Time::time;
    if (GamePlayUIManager::instance && Shown(hud->_LevelCompltScreen)) {
        out << "attract mode: level 1 completed after " << static_cast<int>(seconds)
            << " s of game time, cash " << cashBefore << " -> " << playerPrefz::getCash() << "\n";
        return 0;
    }
    if (GamePlayUIManager::instance && Shown(hud->_LevelFailScreen)) {
        out << "attract mode: level 1 failed after " << static_cast<int>(seconds) << " s\n";
        return 1;
    }
    out << "attract mode: level 1 still running after " << static_cast<int>(seconds) << " s\n";
    return 1;
}

}  // namespace cd
