// The game's sound cues reach the sound controller: gameplay music at the
// start, the click of every HUD button, the time-bonus chime, and the fail
// and complete jingles of the two ends.
#include <gtest/gtest.h>

#include "menus/SoundController.h"
#include "platform/audio/AudioSource.h"
#include "tests/hud/HudFixture.h"

namespace cd::test {
namespace {

class SoundCallsTest : public HudFixture {
  protected:
    void SetUp() override {
        HudFixture::SetUp();
        Constants::SetSound(1);
        Constants::SetMusic(1);
        GameObject* g = world.CreateObject("Sound");
        effects_ = g->AddComponent<AudioSource>();
        music_ = world.CreateObject("Music", g)->AddComponent<AudioSource>();
        auto* sound = g->AddComponent<SoundController>();
        sound->audioSourceBG = music_;
        sound->bgGamePlay.name = "GamePlayMusic";
        sound->normalClick.name = "Click";
        sound->levelFail.name = "Fail";
        sound->levelComplete.name = "Complete";
        sound->timeIncSound.name = "Bonus";
        sound->horn.name = "Horn";
        Frames(1);  // the controller's first frame: it registers and keeps its object
        ASSERT_EQ(SoundController::instance, sound);
    }
    void TearDown() override {
        // The controller survives scene loads; remove it with the test.
        if (SoundController* s = SoundController::instance) world.Destroy(s->gameObject());
        world.Frame(0.02f);
    }
    std::string Effect() const { return effects_->clip.name; }

    AudioSource* effects_ = nullptr;
    AudioSource* music_ = nullptr;
};

TEST_F(SoundCallsTest, StartPlaysTheGameplayMusicAndButtonsClick) {
    Start(0, 0);
    EXPECT_EQ(music_->clip.name, "GamePlayMusic");
    EXPECT_EQ(Effect(), "Click");  // the OK button
    effects_->clip = {};
    ui().PauseBtnClicked();
    EXPECT_EQ(Effect(), "Click");
    ui().TimeIncrementWork();
    EXPECT_EQ(Effect(), "Bonus");
    ui().PlayHornSound();
    EXPECT_EQ(Effect(), "Horn");
}

TEST_F(SoundCallsTest, EachEndPlaysItsJingleWhenItsPanelComesUp) {
    Start(0, 0);
    effects_->clip = {};
    gm().GameOver();
    Frames(49);
    EXPECT_EQ(Effect(), "");
    Frames(1);
    EXPECT_EQ(Effect(), "Fail");

    Start(0, 0);
    gm().GameComplete();
    Frames(100);
    EXPECT_EQ(Effect(), "Complete");
}

TEST_F(SoundCallsTest, SwitchedOffEffectsStaySilent) {
    Constants::SetSound(0);
    Start(0, 0);
    gm().GameOver();
    Frames(50);
    EXPECT_EQ(Effect(), "");
}

}  // namespace
}  // namespace cd::test
