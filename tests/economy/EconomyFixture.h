#pragma once
// EconomyFixture: a headless world with the game's types registered, a fresh
// in-memory settings store, the run state and wallet statics of a new
// process, and a stand-in for the ad facade that keeps every rewarded-video
// request so a test can finish it (or not). Scenes load from the fixture
// folder; their prefabs (the wallet, shop and garage) are the game's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "actors/ActorTypes.h"
#include "adkit/AdNetworks.h"
#include "adkit/AdkitTypes.h"
#include "adkit/AnalyticsServices.h"
#include "adkit/LumoAllPluginsDonotDestroy.h"
#include "adkit/LumoAnalyticsManager.h"
#include "core/CoreTypes.h"
#include "economy/EconomyTypes.h"
#include "economy/RewardedVideo.h"
#include "economy/cashBundlesManager.h"
#include "economy/cashPlusButton.h"
#include "economy/shop_script.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/AudioTypes.h"
#include "platform/audio/GameClips.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/World.h"
#include "platform/render/RenderTypes.h"
#include "platform/services/DevLog.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTypes.h"
#include "state/Constants.h"
#include "state/StateTypes.h"
#include "state/playerPrefz.h"
#include "tests/adkit/RecordingAnalytics.h"

namespace cd::test {

struct VideoRequest {
    PlaceholderName placement;
    OnRewardedComplete callback;
};

class EconomyFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        SettingsStore::SetCurrent(SettingsStore::OpenInMemory());
        Constants::ResetRunState();
        Time::Reset();
        DevLog::Clear();
        cashBundlesManager::ResetStatics();
        AnalyticsServices::UseRecording();
        AnalyticsServices::ClearSentEvents();
        AudioSystem::Shutdown();
        PcmClip coin;
        coin.name = std::string(GameClips::kCoin);
        coin.samples.assign(4410, 0.1f);
        AudioSystem::AddClip(std::move(coin));
        auto rec = std::make_unique<RecordingAudioBackend>();
        sound = rec.get();
        AudioSystem::UseBackend(std::move(rec));
        RegisterEngineTypes();
        RegisterRenderTypes();
        RegisterAudioTypes();
        RegisterUiTypes();
        RegisterAdkitTypes();
        RegisterStateTypes();
        RegisterCoreTypes();
        RegisterActorTypes();
        RegisterEconomyTypes();
        videos.clear();
        RewardedVideo::SetShowHandler([this](PlaceholderName p, OnRewardedComplete cb) {
            videos.push_back({p, std::move(cb)});
        });
    }
    void TearDown() override {
        RewardedVideo::SetShowHandler(nullptr);
        AdNetworks::UseRecording();
        world.LoadSceneNow(Scene("LaterScene"));
        for (GameObject* r : std::vector<GameObject*>(world.roots()))
            world.Destroy(r);
        world.Frame(0.02f);
        cashBundlesManager::ResetStatics();
        AudioSystem::Shutdown();
    }

    static std::string Scene(const std::string& name) {
        return std::string(CITYDRIVE_TEST_DATA) + "/scenes/" + name + ".json";
    }
    // Loads a fixture scene and runs its first frame.
    void Open(const std::string& name) {
        ASSERT_TRUE(world.LoadSceneNow(Scene(name)));
        Frames(1);
    }
    // The persistent analytics object of the toolkit, sending to the
    // recording back ends.
    void WithAnalytics() { AddRecordingAnalytics(world, "Toolkit"); }
    static bool Sent(const std::string& name) { return AnalyticsSent(name); }
    // Finishes (or skips) the oldest open video request.
    void FinishVideo(bool watched = true) {
        ASSERT_FALSE(videos.empty()) << "no rewarded video was requested";
        VideoRequest r = std::move(videos.front());
        videos.erase(videos.begin());
        // The facade calls back only for a video watched to its reward; a
        // skipped one never calls.
        if (watched)
            r.callback(std::string(RewardedVideo::kComplete), "Lumo_rewardedReceiveReward");
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world.Frame(0.02f);
    }
    void Seconds(float s) { Frames(static_cast<int>(s / 0.02f + 0.5f)); }
    GameObject* Find(const std::string& path) {
        GameObject* g = world.Find(path);
        EXPECT_NE(g, nullptr) << path;
        return g;
    }
    bool Active(const std::string& path) {
        GameObject* g = Find(path);
        return g && g->activeInHierarchy();
    }
    std::string TextAt(const std::string& path) {
        GameObject* g = Find(path);
        Text* t = g ? g->GetComponent<Text>() : nullptr;
        EXPECT_NE(t, nullptr) << path;
        return t ? t->text : std::string();
    }
    void Click(const std::string& path) {
        std::string err;
        GameObject* g = Find(path);
        ASSERT_TRUE(g && Button::ScriptClick(g, err)) << path << ": " << err;
    }
    SettingsStore& store() { return SettingsStore::Current(); }

    World world;
    RecordingAudioBackend* sound = nullptr;
    std::vector<VideoRequest> videos;
};

}  // namespace cd::test
