// Sound and settings: the sound controller's players and switches, and the
// settings panel's two toggles, pressed as a player presses them.
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "tests/menus/SoundFixture.h"

namespace cd::test {
namespace {

using Op = RecordingAudioBackend::Op;

// Most tests store the switches first, then call OpenMenu, which loads the scene, runs one frame
// so that the controller registers itself, and clears the recorded sound events. After that the
// tests press buttons or call the controller directly, and read the outcome back from three
// places: the settings store, the picture on each button, and the recording audio backend.
class SoundAndSettings : public SoundFixture {
  protected:
    // Runs the button's click at once, with no frame in between, so callers check the result on
    // the next line. A failed assertion here leaves only this helper; the test body goes on.
    void Press(const std::string& path) {
        std::string err;
        ASSERT_TRUE(Button::ScriptClick(world.Find(path), err)) << path << ": " << err;
    }
    // The path must name an object with an Image, as neither lookup is checked for null.
    std::string Shown(const std::string& path) {
        return world.Find(path)->GetComponent<Image>()->shownSprite();
    }
    int Store(const char* key) { return SettingsStore::Current().GetInt(key); }
};

TEST_F(SoundAndSettings, TheControllerStartsWithItsTwoPlayers) {
    // Loads the scene itself instead of using OpenMenu, because that helper already runs the first
    // frame and the state before it is checked here.
    ASSERT_TRUE(world.LoadSceneNow("SoundMenu"));
    EXPECT_EQ(SoundController::instance, nullptr) << "registered on its first frame";
    Frame();
    SoundController* c = SoundController::instance;
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->audioSource.get(), world.Find("SoundController")->GetComponent<AudioSource>())
        << "the first player on its own object";
    EXPECT_EQ(c->audioSourceBG.get(),
              world.Find("SoundController/Music")->GetComponent<AudioSource>());
    // Persistence is what carries the controller and its music across scene loads.
    EXPECT_TRUE(world.Find("SoundController")->persistent());
}

TEST_F(SoundAndSettings, ASoundValueOfTwoIsOffAndTheToggleThenStoresOne) {
    SettingsStore::Current().SetInt("Sound", 2);
    OpenMenu();
    EXPECT_EQ(Shown("Menu/Settings/Sound"), "icon_sound_off") << "2 is not exactly 1";
    // Called directly, to show that the controller itself reads 2 as off and not just the button's
    // picture.
    SoundController::instance->playNormalClickSound();
    EXPECT_EQ(sound->PlayCount("Click"), 0);
    Press("Menu/Settings/Sound");
    EXPECT_EQ(Store("Sound"), 1);
    EXPECT_EQ(Shown("Menu/Settings/Sound"), "icon_sound_on");
    // The count is 1 only if the new value is stored before the click is tried; with the click
    // first, the old value 2 would have silenced it.
    EXPECT_EQ(sound->PlayCount("Click"), 1) << "switched on, the press is heard";
}

TEST_F(SoundAndSettings, WithMusicOffALevelIsSilentUntilMusicIsSwitchedOn) {
    SettingsStore::Current().SetInt("Music", 0);
    // Sound is on so that the press on the music button is itself heard, which the last checks
    // rely on.
    SettingsStore::Current().SetInt("Sound", 1);
    OpenMenu();
    SoundController::instance->playBGGamePlay();
    SoundController::instance->playBGMainMenu();
    // Counts cannot be negative, so a sum of 0 means that neither track was started.
    EXPECT_EQ(sound->PlayCount("GameplayMusic") + sound->PlayCount("MenuMusic"), 0);
    EXPECT_EQ(Shown("Menu/Settings/Music"), "icon_music_off");

    Press("Menu/Settings/Music");
    EXPECT_EQ(Store("Music"), 1);
    // The two calls above started nothing, so this single play comes from the press.
    EXPECT_EQ(sound->PlayCount("MenuMusic"), 1);
    EXPECT_EQ(sound->PlayingClip(MusicSource()), "MenuMusic");
    EXPECT_TRUE(sound->Looping(MusicSource())) << "the music player loops, as the scene sets it";
    EXPECT_EQ(Shown("Menu/Settings/Music"), "icon_music_on");
    // The click of that press on the effects player, beside the music.
    EXPECT_EQ(sound->PlayingClip(EffectsSource()), "Click");
    EXPECT_TRUE(sound->IsPlaying(MusicSource()));
}

TEST_F(SoundAndSettings, MusicOffStopsItAtOnceAndTheMenuTrackRestartsFromTheTop) {
    SettingsStore::Current().SetInt("Music", 1);
    OpenMenu();
    SoundController::instance->playBGMainMenu();
    // Moves playback three seconds on, so the track is no longer at its beginning when music is
    // switched off.
    sound->Advance(3.0);
    Press("Menu/Settings/Music");
    EXPECT_EQ(Store("Music"), 0);
    EXPECT_FALSE(sound->IsPlaying(MusicSource()));
    Press("Menu/Settings/Music");
    // A Play starts from the beginning: the last music event is a fresh Play.
    auto& events = sound->Events();
    // Searches from the newest event backwards and skips entries of the effects player and
    // operations other than Play.
    auto last = std::find_if(events.rbegin(), events.rend(), [&](const auto& e) {
        return e.source == MusicSource() && e.op == Op::Play;
    });
    // Stops the test before the next line would dereference the end iterator.
    ASSERT_NE(last, events.rend());
    EXPECT_EQ(last->clipName, "MenuMusic");
    EXPECT_TRUE(sound->IsPlaying(MusicSource()));
}

TEST_F(SoundAndSettings, SwitchingSoundOffIsSilentSwitchingItOnClicks) {
    SettingsStore::Current().SetInt("Sound", 1);
    OpenMenu();
    Press("Menu/Settings/Sound");  // on -> off
    EXPECT_EQ(Store("Sound"), 0);
    // Sound was still on when the button was pressed, yet nothing is heard: the value 0 is stored
    // first, and the click is then tried against it.
    EXPECT_EQ(sound->PlayCount("Click"), 0);
    EXPECT_EQ(Shown("Menu/Settings/Sound"), "icon_sound_off");
    Press("Menu/Settings/Sound");  // off -> on
    EXPECT_EQ(Store("Sound"), 1);
    EXPECT_EQ(sound->PlayCount("Click"), 1);
}

TEST_F(SoundAndSettings, TwoEffectsInOneFrameOnlyTheSecondIsHeard) {
    SettingsStore::Current().SetInt("Sound", 1);
    SettingsStore::Current().SetInt("Music", 1);
    OpenMenu();
    SoundController::instance->playBGGamePlay();
    SoundController::instance->hornSound();
    // No frame runs between the two calls. Both effects share one player, so this clip takes the
    // place of the horn.
    SoundController::instance->playHitSound();
    Frame();
    EXPECT_EQ(sound->PlayingClip(EffectsSource()), "Hit");
    EXPECT_EQ(sound->PlayingClip(MusicSource()), "GameplayMusic") << "music is a separate player";
    // Turning sound off does not cut an effect already playing; later ones stay silent.
    SettingsStore::Current().SetInt("Sound", 0);
    // The switch is read when an effect is started, not while it plays, so writing 0 to the store
    // leaves the running clip alone.
    EXPECT_TRUE(sound->IsPlaying(EffectsSource()));
    SoundController::instance->levelCompleteSound();
    EXPECT_EQ(sound->PlayCount("LevelComplete"), 0);
}

TEST_F(SoundAndSettings, EveryEffectPlaysItsClipWhenSoundIsOn) {
    SettingsStore::Current().SetInt("Sound", 1);
    OpenMenu();
    struct Case {
        void (SoundController::*play)();
        const char* clip;
    } cases[] = {{&SoundController::levelCompleteSound, "LevelComplete"},
                 {&SoundController::levelFailSound, "LevelFail"},
                 {&SoundController::hornSound, "Horn"},
                 {&SoundController::playNormalClickSound, "Click"},
                 {&SoundController::playHitSound, "Hit"},
                 {&SoundController::playTimeIncSound, "TimeBonus"}};
    // No time passes between the cases, so each clip has to replace the one before it on the
    // shared player without a stop in between.
    for (const auto& c : cases) {
        (SoundController::instance->*c.play)();
        EXPECT_EQ(sound->PlayingClip(EffectsSource()), c.clip);
        EXPECT_FALSE(sound->Looping(EffectsSource()));
    }
    SoundController::instance->StopSound();
    EXPECT_FALSE(sound->IsPlaying(EffectsSource()));
}

TEST_F(SoundAndSettings, PauseResumeAndVolumeOfTheMusic) {
    SettingsStore::Current().SetInt("Music", 1);
    OpenMenu();
    SoundController* c = SoundController::instance;
    c->playBGMainMenu();
    c->pauseBGSound();
    EXPECT_TRUE(sound->Paused(MusicSource()));
    c->resumeBGSound();
    EXPECT_TRUE(sound->IsPlaying(MusicSource()));
    // A resume that started the track again would raise this count to 2.
    EXPECT_EQ(sound->PlayCount("MenuMusic"), 1) << "resumed where it was, not restarted";
    c->setBGSound(0.25f);
    EXPECT_FLOAT_EQ(sound->Volume(MusicSource()), 0.25f);
    // Written straight to the store, which does not stop the music as the toggle would. Pausing
    // still works with music off; it is resuming that the switch blocks.
    SettingsStore::Current().SetInt("Music", 0);
    c->pauseBGSound();
    c->resumeBGSound();
    EXPECT_TRUE(sound->Paused(MusicSource())) << "resume needs music on";
}

TEST_F(SoundAndSettings, TheControllerOutlivesSceneLoadsAndTheNewestTakesOver) {
    SettingsStore::Current().SetInt("Music", 1);
    OpenMenu();
    SoundController* first = SoundController::instance;
    first->playBGMainMenu();
    ASSERT_TRUE(world.LoadSceneNow("Level"));
    Frame();
    EXPECT_EQ(SoundController::instance, first);
    // A plain scene object would be gone after the load; this one is persistent.
    EXPECT_NE(world.Find("SoundController"), nullptr);
    EXPECT_TRUE(sound->IsPlaying(MusicSource())) << "the music goes on across the load";

    ASSERT_TRUE(world.LoadSceneNow("SecondController"));
    // Loading alone does not change the instance, so callers reach the older controller until the
    // newer one has had a frame.
    EXPECT_EQ(SoundController::instance, first) << "until the newer one's first frame";
    Frame();
    EXPECT_EQ(SoundController::instance,
              world.Find("SoundController2")->GetComponent<SoundController>());
    EXPECT_NE(world.Find("SoundController"), nullptr) << "the older one is not removed";

    // A controller that is destroyed stops being the instance.
    Destroy(world.Find("SoundController2"));
    Frame();
    // The older controller still exists at this point but is not put back, so code that uses the
    // instance has to cope with null.
    EXPECT_EQ(SoundController::instance, nullptr);
}

TEST_F(SoundAndSettings, WithoutAControllerTheTogglesStillWork) {
    SettingsStore::Current().SetInt("Sound", 1);
    OpenMenu();
    Destroy(world.Find("SoundController"));
    Frame();
    ASSERT_EQ(SoundController::instance, nullptr);
    Press("Menu/Settings/Sound");
    Press("Menu/Settings/Music");
    EXPECT_EQ(Store("Sound"), 0);
    // The test stores no value for Music, and one press leaves 1, so the panel took the setting as
    // not on.
    EXPECT_EQ(Store("Music"), 1);
    EXPECT_EQ(Shown("Menu/Settings/Music"), "icon_music_on");
    // EffectsSource and MusicSource go through the instance, so without a controller only counts
    // by clip name can be asked for.
    EXPECT_EQ(sound->PlayCount("Click"), 0);
}

TEST_F(SoundAndSettings, AMissingClipPlaysNothingAndAShortPictureListIsReported) {
    SettingsStore::Current().SetInt("Sound", 1);
    OpenMenu();
    SoundController* c = SoundController::instance;
    // Starts a real clip first, so that there is something for the empty one to silence.
    c->hornSound();
    c->horn = AudioClip{};  // no clip set in the scene
    c->hornSound();
    EXPECT_FALSE(sound->IsPlaying(EffectsSource())) << "the player falls silent";
    EXPECT_EQ(sound->PlayCount("Horn"), 1);

    auto* settings = world.Find("Menu/Settings")->GetComponent<SettingsScript>();
    // Leaves pictures 0 and 1. With music on, the music button needs picture 2, which is now past
    // the end of the list.
    settings->btnImgList.resize(2);
    SettingsStore::Current().SetInt("Music", 1);
    settings->UI_Update();
    EXPECT_TRUE(
        DevLog::Contains("SettingsScript: btnImgList has 2 pictures, picture 2 is missing"));
    EXPECT_EQ(Shown("Menu/Settings/Sound"), "icon_sound_on") << "the sound picture still updates";
}

}  // namespace
}  // namespace cd::test
