#pragma once
// MenuFixture: the game's own splash and menu scenes (the repository's
// assets/) in a headless world with the UI system, a recording sound device,
// recording analytics, an empty in-memory store and the run state of a new
// process. Frames are 0.02 s long, so the menu's waits land on exact frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "adkit/AdNetworks.h"
#include "adkit/AnalyticsServices.h"
#include "adkit/LumoAdsManager.h"
#include "adkit/LumoAllPluginsDonotDestroy.h"
#include "adkit/LumoAnalyticsManager.h"
#include "adkit/config/LumoConstants.h"
#include "app/GameTypes.h"
#include "economy/cashBundlesManager.h"
#include "menus/LevelSelectionScript.h"
#include "menus/MenusManager.h"
#include "menus/SoundController.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/GameClips.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/input/InputDevices.h"
#include "platform/services/AppServices.h"
#include "platform/services/DevLog.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "state/Constants.h"
#include "tests/adkit/RecordingAnalytics.h"

namespace cd::test {

class MenuFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        SettingsStore::SetCurrent(SettingsStore::OpenInMemory());
        Constants::ResetRunState();
        Time::Reset();
        DevLog::Clear();
        AppServices::ClearQuitRequest();
        AppServices::ClearOpenedURLs();
        AnalyticsServices::UseRecording();
        AnalyticsServices::ClearSentEvents();
        // No configuration server: the toolkit falls back to its packaged copies at once.
        LumoConstants::SetAllDomainBaseURLs("http://127.0.0.1:9/");
        SoundController::instance = nullptr;
        cashBundlesManager::ResetStatics();
        AudioSystem::Shutdown();
        for (const auto& name : GameClips::Names()) {
            PcmClip c;
            c.name = name;
            c.loop = name == GameClips::kMenuMusic || name == GameClips::kGameplayMusic;
            c.samples.assign(static_cast<size_t>(c.loop ? 441000 : 2205), 0.1f);
            AudioSystem::AddClip(std::move(c));
        }
        auto rec = std::make_unique<RecordingAudioBackend>();
        sound = rec.get();
        AudioSystem::UseBackend(std::move(rec));
        RegisterAllTypes();
        // Sound and music on, as the first splash leaves them.
        Constants::SetSound(1);
        Constants::SetMusic(1);
        world.SetAssetsDir(CITYDRIVE_ASSETS_DIR);
        world.AddSystem(&ui);
    }
    void TearDown() override {
        InputDevices::Reset();
        world.RemoveSystem(&ui);
        SoundController::instance = nullptr;
        AudioSystem::Shutdown();
        LumoConstants::ResetDomainBaseURLs();
        AppServices::ClearQuitRequest();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world.Frame(0.02f);
    }
    // Runs frames for `seconds` of game time at 0.02 s a frame.
    void Seconds(float seconds) { Frames(static_cast<int>(seconds / 0.02f + 0.5f)); }
    // The menu scene, after its first frame.
    MenusManager& Menu() {
        EXPECT_TRUE(world.LoadSceneNow("MainMenu"));
        Frames(1);
        MenusManager* m = world.FindObjectOfType<MenusManager>();
        EXPECT_NE(m, nullptr);
        return *m;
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
    void Click(const std::string& path) {
        std::string err;
        EXPECT_TRUE(Button::ScriptClick(Find(path), err)) << path << ": " << err;
    }
    static bool Sent(const std::string& name) { return AnalyticsSent(name); }
    static bool Logged(const std::string& text) {
        for (const auto& line : DevLog::Lines())
            if (line.text.find(text) != std::string::npos) return true;
        return false;
    }
    // The toolkit's analytics object, sending to the recording services.
    void WithAnalytics() {
        AddRecordingAnalytics(world, "Analytics");
        Frames(1);
    }

    // The toolkit's ad facade on recording networks, started from the
    // packaged ad configuration; the facade logs each placement it is asked for.
    void WithAds() {
        AdNetworks::UseRecording();
        GameObject* g = world.CreateObject("Ads");
        g->AddComponent<LumoAllPluginsDonotDestroy>()->_domianNameURL = DomainName::DOMAIN_1;
        g->AddComponent<LumoAdsManager>();
        Frames(1);
    }
    static bool Asked(const std::string& placement) {
        return Logged("PlaceholderName " + placement + " ");
    }

    // One frame in which the keyboard pressed `key`, then one in which it let go.
    void PressKey(SDL_Scancode key) {
        for (bool down : {true, false}) {
            SDL_Event e{};
            e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
            e.key.keysym.scancode = key;
            InputDevices::BeginFrame();
            InputDevices::HandleEvent(e);
            InputDevices::Update(0.02f);
            world.Frame(0.02f);
        }
    }
    std::string Focused() const {
        Button* b = ui.focus().focused();
        return b ? b->gameObject()->name : "";
    }

    World world;
    UiSystem ui;
    RecordingAudioBackend* sound = nullptr;
};

}  // namespace cd::test
