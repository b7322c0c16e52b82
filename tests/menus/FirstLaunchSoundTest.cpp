// A first launch in the window, heard through SDL's disk audio driver (the
// mixed output written to a file as a speaker would play it): the splash
// leads to the menu, whose music plays; switching the music off stops it
// with a click, and a later button press is one more short click in silence.
#include <gtest/gtest.h>
#include <unistd.h>

#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

#include "adkit/config/LumoConstants.h"
#include "app/GameTypes.h"
#include "economy/cashBundlesManager.h"
#include "menus/SoundController.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/services/DevLog.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/GameView.h"
#include "state/Constants.h"

namespace cd::test {
namespace {

// Loudness of the mix in 10 ms steps (stereo 16-bit at 44.1 kHz): the peak
// of each step.
std::vector<int> Steps(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    std::vector<int16_t> s(bytes.size() / 2);
    std::memcpy(s.data(), bytes.data(), s.size() * 2);
    const size_t per = 441 * 2;
    std::vector<int> steps;
    for (size_t i = 0; i + per <= s.size(); i += per) {
        int peak = 0;
        for (size_t j = i; j < i + per; ++j)
            peak = std::max(peak, std::abs(static_cast<int>(s[j])));
        steps.push_back(peak);
    }
    return steps;
}

struct SoundRun {
    size_t start, length;  // in 10 ms steps
};

// Stretches of sound, joining gaps shorter than `join` steps.
std::vector<SoundRun> Runs(const std::vector<int>& steps, int threshold, size_t join) {
    std::vector<SoundRun> runs;
    for (size_t i = 0; i < steps.size(); ++i) {
        if (steps[i] <= threshold) continue;
        if (!runs.empty() && i - (runs.back().start + runs.back().length) < join)
            runs.back().length = i + 1 - runs.back().start;
        else
            runs.push_back({i, 1});
    }
    return runs;
}

class FirstLaunchSound : public ::testing::Test {
  protected:
    void SetUp() override {
        path_ = ::testing::TempDir() + "citydrive_menu_sound_" + std::to_string(getpid()) + ".raw";
        std::remove(path_.c_str());
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", path_.c_str(), 1);
        AudioSystem::Shutdown();
        SettingsStore::SetCurrent(SettingsStore::OpenInMemory());
        Constants::ResetRunState();
        Time::Reset();
        DevLog::Clear();
        SoundController::instance = nullptr;
        cashBundlesManager::ResetStatics();
        LumoConstants::SetAllDomainBaseURLs("http://127.0.0.1:9/");
        RegisterAllTypes();
        world.SetAssetsDir(CITYDRIVE_ASSETS_DIR);
    }
    void TearDown() override {
        view.reset();
        AudioSystem::Shutdown();
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
        LumoConstants::ResetDomainBaseURLs();
        SoundController::instance = nullptr;
        std::remove(path_.c_str());
    }
    // Frames at the window's pace for `ms` of real time.
    void RealTime(Uint32 ms) {
        const Uint32 end = SDL_GetTicks() + ms;
        while (SDL_GetTicks() < end) {
            world.Frame(1.0f / 60.0f);
            SDL_Delay(16);
        }
    }
    void Press(const std::string& path) {
        std::string err;
        ASSERT_TRUE(Button::ScriptClick(world.Find(path), err)) << path << ": " << err;
    }

    std::string path_;
    World world;
    std::unique_ptr<GameView> view;
};

TEST_F(FirstLaunchSound, TheMenuMusicAndTheClickReachTheSpeaker) {
    view = GameView::Open(world, GameViewOptions{});
    ASSERT_TRUE(view->hasWindow());
    ASSERT_TRUE(world.LoadSceneNow("Splash"));
    for (int i = 0; i < 400 && world.sceneName() != "MainMenu"; ++i)
        world.Frame(1.0f / 60.0f);
    ASSERT_EQ(world.sceneName(), "MainMenu");
    EXPECT_EQ(Constants::IsMusicOn(), 1) << "the first launch switched music on";
    RealTime(700);  // the menu music
    Press("Menu/MainMenu/Settings");
    Press("Menu/Settings/Box/MusicRow/Music");  // music off, with a click
    EXPECT_EQ(Constants::IsMusicOn(), 0);
    RealTime(600);
    Press("Menu/Settings/Box/Close");  // one click alone
    RealTime(500);
    view.reset();  // closes the device and flushes the file

    const std::vector<SoundRun> runs = Runs(Steps(path_), 400, 15);
    ASSERT_GE(runs.size(), 2u) << "the music, then the click on its own";
    const SoundRun& music = runs.front();
    const SoundRun& click = runs.back();
    EXPECT_GE(music.length, 40u) << "at least 0.4 s of menu music";
    EXPECT_LE(click.length, 25u) << "a click is short";
    EXPECT_GE(click.start - (music.start + music.length), 30u)
        << "silence between the music switched off and the next click";
}

}  // namespace
}  // namespace cd::test
