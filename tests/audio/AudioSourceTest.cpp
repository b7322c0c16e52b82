// AudioSource on scene objects: what it asks of the device, with a recording
// device in place of the desktop one.
#include "platform/audio/AudioListener.h"
#include "platform/engine/SceneLoader.h"
#include "tests/audio/AudioFixture.h"

namespace cd::test {
namespace {

using Op = RecordingAudioBackend::Op;

// Loads AudioSource objects from small pieces of scene JSON, calls them as game code would, and
// reads the outcome from the recording device. Sound time moves only by sound->Advance, not by
// world frames, so a test decides exactly when a clip ends. A source gets its device id on first
// use, which is why the tests ask for the id after Play.
class AudioSources : public AudioFixture {
  protected:
    // Wraps one object's JSON in a scene, stages it and commits it to the world, so the source is
    // set up by the real loader. Returns the source on the first root, or null with the loader's
    // message reported if staging fails.
    AudioSource* Add(const std::string& json) {
        SceneLoader loader(world);
        auto staged =
            loader.StageText(R"({"scene": "S", "objects": [)" + json + "]}", "sources.json");
        EXPECT_TRUE(staged.has_value()) << loader.lastError();
        if (!staged) return nullptr;
        world.CommitStaged(staged->roots);
        return staged->roots.front()->GetComponent<AudioSource>();
    }
};

TEST_F(AudioSources, PlayPauseStopVolumeAndLoopReachTheDevice) {
    AudioSource* a = Add(
        R"({"name": "Radio", "components": [{"component": "AudioSource", "clip": "Horn", "volume": 0.5, "loop": true}]})");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->deviceSource(), kNoSource) << "made on first use";
    a->Play();
    const SourceId s = a->deviceSource();
    EXPECT_EQ(sound->PlayingClip(s), "Horn");
    EXPECT_TRUE(sound->Looping(s));
    EXPECT_FLOAT_EQ(sound->Volume(s), 0.5f);
    a->Pause();
    EXPECT_TRUE(a->isPaused());
    EXPECT_FALSE(a->isPlaying());
    a->UnPause();
    EXPECT_TRUE(a->isPlaying());
    a->SetVolume(3);
    EXPECT_FLOAT_EQ(sound->Volume(s), 1.0f) << "clamped";
    // Muting wins over the volume: the 0.8 set next reaches the device as 0.
    a->mute = true;
    a->SetVolume(0.8f);
    EXPECT_FLOAT_EQ(sound->Volume(s), 0.0f);
    a->Stop();
    EXPECT_FALSE(a->isPlaying());
}

TEST_F(AudioSources, OneShotsEndAndPlayRestartsFromTheBeginning) {
    AudioSource* a =
        Add(R"({"name": "Fx", "components": [{"component": "AudioSource", "clip": "Hit"}]})");
    a->Play();
    // The clip lasts 0.5 s. At 0.6 s in all, the restarted one is only 0.3 s in and still plays;
    // 0.3 s later it has passed its end.
    sound->Advance(0.3);
    a->Play();  // before the first one ended: cut off and started again
    sound->Advance(0.3);
    EXPECT_TRUE(a->isPlaying());
    sound->Advance(0.3);
    EXPECT_FALSE(a->isPlaying());
    EXPECT_EQ(sound->PlayCount("Hit"), 2);
}

TEST_F(AudioSources, PlayOnAwakeAndDeactivation) {
    AudioSource* a = Add(
        R"({"name": "Jingle", "components": [{"component": "AudioSource", "clip": "TimeBonus", "playOnAwake": true}]})");
    // Already playing once the scene is committed, without a frame being run.
    EXPECT_TRUE(a->isPlaying());
    a->gameObject()->SetActive(false);
    EXPECT_FALSE(a->isPlaying()) << "an inactive object is silent";
    a->Play();
    // Still the one start from waking: Play on an inactive object never reached the device.
    EXPECT_EQ(sound->PlayCount("TimeBonus"), 1) << "and does not start";
    AudioSource* later = Add(
        R"({"name": "Later", "active": false, "components": [{"component": "AudioSource", "clip": "Click", "playOnAwake": true}]})");
    EXPECT_FALSE(later->isPlaying());
    later->gameObject()->SetActive(true);
    EXPECT_TRUE(later->isPlaying());
}

TEST_F(AudioSources, ANewDeviceGetsNewSources) {
    AudioSource* a =
        Add(R"({"name": "Fx", "components": [{"component": "AudioSource", "clip": "Click"}]})");
    a->Play();
    auto second = std::make_unique<RecordingAudioBackend>();
    // Ownership moves to AudioSystem on the next line, so the plain pointer is taken first.
    RecordingAudioBackend* next = second.get();
    AudioSystem::UseBackend(std::move(second));
    sound = nullptr;  // the old device is gone
    EXPECT_FALSE(a->isPlaying()) << "nothing plays on the new device yet";
    a->Play();
    // The id is asked for again, since the earlier one belonged to the old device.
    EXPECT_EQ(next->PlayingClip(a->deviceSource()), "Click");
    EXPECT_EQ(next->Events().back().op, Op::Play);
}

TEST_F(AudioSources, AnUnknownClipRefusesTheSceneFile) {
    SceneLoader loader(world);
    auto staged = loader.StageText(
        R"({"scene": "S", "objects": [{"name": "X", "components": [{"component": "AudioSource", "clip": "Applause"}]}]})",
        "bad-clip.json");
    // Refused at staging, so nothing of the scene enters the world.
    EXPECT_FALSE(staged.has_value());
    EXPECT_NE(loader.lastError().find("unknown audio clip 'Applause'"), std::string::npos)
        << loader.lastError();
    EXPECT_NE(loader.lastError().find("bad-clip.json"), std::string::npos);
}

TEST_F(AudioSources, TheGlobalPauseHoldsEveryPlayer) {
    AudioSource* a =
        Add(R"({"name": "Fx", "components": [{"component": "AudioSource", "clip": "Horn"}]})");
    a->Play();
    AudioListener::SetPause(true);
    EXPECT_TRUE(AudioListener::pause());
    EXPECT_TRUE(sound->GlobalPaused());
    // Ten times the clip's length, so it would have ended long ago if the pause did not hold it.
    sound->Advance(5);
    EXPECT_TRUE(a->isPlaying()) << "held, not ended";
    AudioListener::SetPause(false);
    EXPECT_FALSE(sound->GlobalPaused());
    // No time was used up during the pause: the whole 0.5 s was left, and 1 s covers it.
    sound->Advance(1);
    EXPECT_FALSE(a->isPlaying());
}

}  // namespace
}  // namespace cd::test
