#include "app/AttractMode.h"

#include <cstdio>
#include <ostream>
#include <string>

#include "app/AutoPilot.h"
#include "core/GamePlayManager.h"
#include "hud/GamePlayUIManager.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/store/SettingsStore.h"
#include "state/Constants.h"
#include "state/playerPrefz.h"

namespace cd {
namespace {

bool Shown(const Ref<GameObject>& panel) {
    return panel && panel->activeInHierarchy();
}

}  // namespace

int RunAttractMode(World& world, const std::function<bool()>& frame, float maxSeconds,
                   AttractChoice choice, std::ostream& out, const AttractDriver& driver,
                   AttractOutcome* outcome) {
    AttractOutcome ended;
    ended.result = "running";
    struct Report {
        AttractOutcome& ended;
        AttractOutcome* to;
        ~Report() {
            if (to) *to = ended;
        }
    } report{ended, outcome};
    // The autopilot's reward and unlocks are not the player's: it plays on a
    // store of its own and puts the player's back afterwards.
    struct StoreSwap {
        std::unique_ptr<SettingsStore> players =
            SettingsStore::SetCurrent(SettingsStore::OpenInMemory());
        ~StoreSwap() { SettingsStore::SetCurrent(std::move(players)); }
    } swap;
    const std::string what =
        choice.freeRide ? std::string("free ride") : "level " + std::to_string(choice.level);
    Constants::gameMode = choice.freeRide ? 1 : 0;
    Constants::currentLevel = choice.freeRide ? 0 : choice.level - 1;
    if (!world.LoadSceneNow("GamePlay")) {
        out << "attract mode: the gameplay scene could not be loaded\n";
        return 1;
    }
    if (driver.loaded) driver.loaded();
    // Frames run from the scene's load on, for the outcome line.
    long long frames = 0;
    const auto step = [&] {
        if (!frame()) return false;
        ++frames;
        return true;
    };
    // The scene's first frame puts up the objective panel.
    step();
    GamePlayUIManager* hud = GamePlayUIManager::instance;
    if (!hud) {
        out << "attract mode: the gameplay scene has no HUD\n";
        return 1;
    }
    const int cashBefore = playerPrefz::getCash();
    AutoPilot pilot;
    while (Time::time < maxSeconds) {
        if (!GamePlayManager::instance || GamePlayUIManager::instance != hud) break;
        if (Shown(hud->_LevelCompltScreen) || Shown(hud->_LevelFailScreen)) break;
        if (driver.beforeFrame) {
            if (!driver.beforeFrame()) break;
        } else {
            pilot.Frame();
        }
        if (!step()) break;
    }
    pilot.Release();
    const int seconds = static_cast<int>(Time::time);
    const bool live = GamePlayUIManager::instance == hud;
    const std::string doing = driver.beforeFrame ? std::string("played") : pilot.activity();
    ended.frames = frames;
    ended.cash = playerPrefz::getCash();
    {
        char line[96];
        std::snprintf(line, sizeof line, "attract mode: %lld frames, %.2f s of game time\n", frames,
                      Time::time);
        out << line;
    }
    if (choice.freeRide && live) {
        // The free ride ends when the clock runs out; each delivery paid 50.
        const int delivered = (playerPrefz::getCash() - cashBefore) / 50;
        ended.result = "ended";
        out << "attract mode: free ride ended after " << seconds << " s, " << delivered
            << " passengers delivered, cash " << cashBefore << " -> " << playerPrefz::getCash()
            << "\n";
        return delivered > 0 ? 0 : 1;
    }
    if (live && Shown(hud->_LevelCompltScreen)) {
        ended.result = "completed";
        out << "attract mode: " << what << " completed after " << seconds
            << " s of game time, cash " << cashBefore << " -> " << playerPrefz::getCash() << "\n";
        return 0;
    }
    if (live && Shown(hud->_LevelFailScreen)) {
        ended.result = "failed";
        out << "attract mode: " << what << " failed after " << seconds << " s (" << doing << ")\n";
        return 1;
    }
    if (!live && world.sceneName() == "MainMenu") {
        // The gameplay manager found no data for the chosen level and went
        // back to the menu (its error line names the missing array).
        ended.result = "missing";
        out << "attract mode: " << what << " does not exist; back to MainMenu\n";
        return 1;
    }
    out << "attract mode: " << what << " still running after " << seconds << " s (" << doing
        << ")\n";
    return 1;
}

}  // namespace cd
