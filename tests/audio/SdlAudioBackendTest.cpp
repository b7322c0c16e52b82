// The desktop sound device for real: SDL's disk driver writes the mixed
// output to a file, so the test hears what a speaker would.
#include <gtest/gtest.h>
#include <unistd.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <thread>
#include <vector>

#include "platform/audio/AudioSystem.h"
#include "platform/audio/ClipBaker.h"
#include "platform/audio/GameClips.h"
#include "platform/audio/SdlAudioBackend.h"
#include "platform/services/DevLog.h"

namespace cd {
namespace {

std::vector<int16_t> ReadSamples(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    std::vector<int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

int Peak(const std::vector<int16_t>& s) {
    int peak = 0;
    for (int16_t v : s)
        peak = std::max(peak, std::abs(static_cast<int>(v)));
    return peak;
}

class SdlAudioDevice : public ::testing::Test {
  protected:
    void SetUp() override {
        AudioSystem::Shutdown();
        DevLog::Clear();
        path_ = ::testing::TempDir() + "citydrive_mixer_out_" + std::to_string(getpid()) + ".raw";
        std::remove(path_.c_str());
        setenv("SDL_DISKAUDIOFILE", path_.c_str(), 1);
        setenv("SDL_DISKAUDIODELAY", "5", 1);
    }
    void TearDown() override {
        AudioSystem::Shutdown();
        unsetenv("SDL_AUDIODRIVER");
        std::remove(path_.c_str());
    }
    std::string path_;
};

TEST_F(SdlAudioDevice, APlayedClipReachesTheOutputAndEnds) {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    auto device = SdlAudioBackend::Open();
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->Driver(), "disk");
    ASSERT_TRUE(device->LoadClip(0, GameClips::Synthesize(GameClips::kClick)));
    SourceId s = device->CreateSource();
    device->SetVolume(s, 1.0f);
    device->Play(s, 0, false);
    EXPECT_TRUE(device->IsPlaying(s));
    // The click is 70 ms long; a loaded machine may mix late, so allow
    // seconds before calling it stuck.
    for (int waited = 0; device->IsPlaying(s) && waited < 5000; waited += 20)
        SDL_Delay(20);
    EXPECT_FALSE(device->IsPlaying(s));
    device.reset();  // closes the device and flushes the file
    std::vector<int16_t> out = ReadSamples(path_);
    ASSERT_GT(out.size(), 4410u);
    EXPECT_GT(Peak(out), 10000) << "the click is loud in the mix";
}

// The mix is the sum of the sources, each times its volume, at the device's
// rate whatever the clip's.
TEST_F(SdlAudioDevice, SourcesAddUpScaledByTheirVolumeAtTheDevicesRate) {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    auto device = SdlAudioBackend::Open();
    ASSERT_NE(device, nullptr);
    PcmClip level;
    level.name = "level";
    level.sampleRate = 22050;
    level.samples.assign(4410, 0.4f);  // 0.2 s
    ASSERT_TRUE(device->LoadClip(0, level));
    SourceId full = device->CreateSource(), half = device->CreateSource();
    device->SetVolume(half, 0.5f);
    device->SetGlobalPause(true);  // both start in the same mixed buffer
    device->Play(full, 0, false);
    device->Play(half, 0, false);
    device->SetGlobalPause(false);
    for (int waited = 0; device->IsPlaying(full) && waited < 5000; waited += 20)
        SDL_Delay(20);
    EXPECT_FALSE(device->IsPlaying(half));
    device.reset();
    std::vector<int16_t> out = ReadSamples(path_);
    size_t atSum = 0;
    for (int16_t v : out)
        if (std::abs(v - 19660) <= 40) ++atSum;  // (0.4 + 0.4 / 2) of full scale
    EXPECT_NEAR(static_cast<double>(atSum), 2 * 8820.0, 2 * 30.0)
        << "0.2 s of both channels at the sum";
}

// What a device wrote from its first sound on.
std::vector<int16_t> FromFirstSound(std::vector<int16_t> out) {
    const auto first = std::find_if(out.begin(), out.end(), [](int16_t v) { return v != 0; });
    out.erase(out.begin(), first);
    while (!out.empty() && out.back() == 0)
        out.pop_back();
    return out;
}

// A clip made by the baker's worker (straight into the mixer's 16-bit form)
// plays sample for sample as the same clip handed over whole.
TEST_F(SdlAudioDevice, ABakedClipPlaysExactlyAsTheSameClipLoadedWhole) {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    PcmClip wave;
    wave.name = "wave";
    wave.sampleRate = 22050;  // converted to the device's rate on the way
    for (int i = 0; i < 2205; ++i)
        wave.samples.push_back(0.1f + 0.8f * static_cast<float>(i % 97) / 97.0f);
    auto played = [&](bool baked) {
        auto device = SdlAudioBackend::Open();
        EXPECT_NE(device, nullptr);
        std::thread::id madeBy;
        std::unique_ptr<ClipBaker> baker;
        if (baked) {
            auto job = device->LoadBakedClip(0, "wave", [&] {
                madeBy = std::this_thread::get_id();
                return wave;
            });
            EXPECT_NE(job, nullptr);
            baker = std::make_unique<ClipBaker>(std::vector<std::shared_ptr<BakeJob>>{job});
            baker.reset();  // joins the worker once it has made the clip
            EXPECT_NE(madeBy, std::this_thread::get_id()) << "made on the worker";
        } else {
            EXPECT_TRUE(device->LoadClip(0, wave));
        }
        SourceId s = device->CreateSource();
        device->Play(s, 0, false);
        for (int waited = 0; device->IsPlaying(s) && waited < 5000; waited += 20)
            SDL_Delay(20);
        device.reset();
        std::vector<int16_t> out = FromFirstSound(ReadSamples(path_));
        std::remove(path_.c_str());
        return out;
    };
    const std::vector<int16_t> whole = played(false), baked = played(true);
    ASSERT_EQ(whole.size(), 2u * 4410u) << "0.1 s on both channels at 44.1 kHz";
    EXPECT_EQ(baked, whole);
}

TEST_F(SdlAudioDevice, PausesHoldTheSoundAndTheGlobalPauseKeepsOwnPauses) {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    auto device = SdlAudioBackend::Open();
    ASSERT_NE(device, nullptr);
    ASSERT_TRUE(device->LoadClip(0, GameClips::Synthesize(GameClips::kMenuMusic)));
    SourceId music = device->CreateSource(), held = device->CreateSource();
    device->Play(music, 0, true);
    device->Play(held, 0, true);
    device->Pause(held);
    device->SetGlobalPause(true);
    EXPECT_TRUE(device->IsPlaying(music)) << "held by the global pause, still the playing music";
    device->SetGlobalPause(false);
    EXPECT_TRUE(device->IsPlaying(music));
    EXPECT_FALSE(device->IsPlaying(held)) << "its own pause survives the global one";
    // Play during the global pause waits for its end.
    device->SetGlobalPause(true);
    device->Stop(music);
    device->Play(music, 0, false);
    EXPECT_TRUE(device->IsPlaying(music));
    device->SetGlobalPause(false);
    EXPECT_TRUE(device->IsPlaying(music));
    device->Stop(music);
    EXPECT_FALSE(device->IsPlaying(music));
}

TEST_F(SdlAudioDevice, NoSoundDeviceFallsBackToTheDummyDriver) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    auto device = SdlAudioBackend::Open();
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->Driver(), "dummy");
    EXPECT_TRUE(DevLog::Contains("Audio: no sound device"));
    device.reset();
    // The fallback does not stick: the next open honours the environment again.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    auto again = SdlAudioBackend::Open();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->Driver(), "disk");
}

TEST_F(SdlAudioDevice, AudioSystemOpensTheDeviceWithTheGameClips) {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    AudioSystem::AddGameClips();
    ASSERT_TRUE(AudioSystem::OpenDevice());
    EXPECT_STREQ(AudioSystem::Backend().Name(), "sdl_audio");
    SourceId s = AudioSystem::Backend().CreateSource();
    AudioSystem::Backend().Play(s, AudioSystem::FindClip(GameClips::kHorn), false);
    EXPECT_TRUE(AudioSystem::Backend().IsPlaying(s));
}

}  // namespace
}  // namespace cd
