#pragma once
// AudioFixture: a headless world with a recording sound device, an empty
// in-memory settings store, the UI and audio types registered, and short
// stand-in clips under the game's clip names (quick to make, and the
// recording device only needs names and lengths).
#include <gtest/gtest.h>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/AudioTypes.h"
#include "platform/audio/GameClips.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/World.h"
#include "platform/render/RenderTypes.h"
#include "platform/services/DevLog.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/UiTypes.h"

namespace cd::test {

class AudioFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        Time::Reset();
        DevLog::Clear();
        SettingsStore::SetCurrent(SettingsStore::OpenInMemory());
        AudioSystem::Shutdown();
        for (const auto& name : GameClips::Names()) {
            PcmClip c;
            c.name = name;
            c.loop = name == GameClips::kMenuMusic || name == GameClips::kGameplayMusic;
            c.samples.assign(static_cast<size_t>(c.loop ? 441000 : 22050), 0.1f);  // 10 s or 0.5 s
            AudioSystem::AddClip(std::move(c));
        }
        auto rec = std::make_unique<RecordingAudioBackend>();
        sound = rec.get();
        AudioSystem::UseBackend(std::move(rec));
        RegisterEngineTypes();
        RegisterRenderTypes();
        RegisterAudioTypes();
        RegisterUiTypes();
        world.SetAssetsDir(CITYDRIVE_TEST_DATA);
    }
    void TearDown() override {
        world.LoadSceneNow("Level");
        AudioSystem::Shutdown();
    }
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i)
            world.Frame(1.0f / 60.0f);
    }
    World world;
    RecordingAudioBackend* sound = nullptr;
};

}  // namespace cd::test
