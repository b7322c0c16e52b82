// The recording and silent back ends and the AudioSystem that owns them.
#include <gtest/gtest.h>

#include "platform/audio/AudioSystem.h"
#include "platform/audio/GameClips.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/audio/SilentAudioBackend.h"

namespace cd {
namespace {

// Makes a clip of constant samples whose length comes from the sample count, seconds times the
// clip's own rate. The tests look at names and lengths, so the sound itself does not matter.
PcmClip Tone(const std::string& name, double seconds) {
    PcmClip c;
    c.name = name;
    c.samples.assign(static_cast<size_t>(seconds * c.sampleRate), 0.25f);
    return c;
}

using Op = RecordingAudioBackend::Op;

TEST(RecordingAudioBackend, WritesDownEveryCallAndKeepsWhatIsHeard) {
    RecordingAudioBackend b;
    ASSERT_TRUE(b.LoadClip(0, Tone("beep", 0.5)));
    ASSERT_TRUE(b.LoadClip(1, Tone("song", 2.0)));
    // Creating both sources before any Play fixes the event order that the indexes further down
    // rely on.
    SourceId music = b.CreateSource(), fx = b.CreateSource();
    b.Play(music, 1, true);
    b.SetVolume(music, 0.4f);
    b.Play(fx, 0, false);
    b.Pause(music);
    EXPECT_EQ(b.PlayingClip(music), "song");
    EXPECT_FALSE(b.IsPlaying(music)) << "paused";
    EXPECT_TRUE(b.Paused(music));
    EXPECT_TRUE(b.Looping(music));
    EXPECT_FLOAT_EQ(b.Volume(music), 0.4f);
    b.UnPause(music);
    EXPECT_TRUE(b.IsPlaying(music));
    b.Stop(fx);
    EXPECT_FALSE(b.IsPlaying(fx));
    // Stop forgets the clip, unlike Pause above, after which the clip's name could still be read.
    EXPECT_EQ(b.PlayingClip(fx), "");

    std::vector<Op> ops;
    for (const auto& e : b.Events())
        ops.push_back(e.op);
    EXPECT_EQ(ops, (std::vector<Op>{Op::LoadClip, Op::LoadClip, Op::CreateSource, Op::CreateSource,
                                    Op::Play, Op::SetVolume, Op::Play, Op::Pause, Op::UnPause,
                                    Op::Stop}));
    // Events 0 and 1 are the loads, 2 and 3 the new sources, so 4 is the music's Play and 9 the
    // final Stop. Adding a call above shifts these indexes.
    EXPECT_EQ(b.Events()[4].clipName, "song");
    EXPECT_TRUE(b.Events()[4].loop);
    EXPECT_EQ(b.Events()[9].clipName, "beep") << "Stop names what it stopped";
    EXPECT_EQ(b.PlayCount("beep"), 1);
}

// Time moves only through Advance. The clip lasts 0.5 s: after 0.3 s source `a` still plays, the 5
// s under the global pause do not count, and another 0.3 s brings it to 0.6 s and past its end.
// The looping source goes on, and the paused one keeps its clip.
TEST(RecordingAudioBackend, OneShotsEndAfterTheirLengthLoopsDoNot) {
    RecordingAudioBackend b;
    b.LoadClip(0, Tone("beep", 0.5));
    SourceId a = b.CreateSource(), c = b.CreateSource(), p = b.CreateSource();
    b.Play(a, 0, false);
    b.Play(c, 0, true);
    b.Play(p, 0, false);
    b.Pause(p);
    b.Advance(0.3);
    EXPECT_TRUE(b.IsPlaying(a));
    // The global pause holds the clock too.
    b.SetGlobalPause(true);
    b.Advance(5);
    EXPECT_TRUE(b.GlobalPaused());
    EXPECT_EQ(b.PlayingClip(a), "beep");
    b.SetGlobalPause(false);
    b.Advance(0.3);
    EXPECT_FALSE(b.IsPlaying(a));
    EXPECT_TRUE(b.IsPlaying(c));
    EXPECT_EQ(b.PlayingClip(p), "beep") << "paused sources do not run out";
}

TEST(RecordingAudioBackend, UnknownIdsAreIgnored) {
    RecordingAudioBackend b;
    SourceId s = b.CreateSource();
    b.Play(s, 5, false);  // no such clip
    EXPECT_FALSE(b.IsPlaying(s));
    b.Play(42, 0, false);  // no such source
    b.DestroySource(s);
    b.Play(s, 0, false);
    EXPECT_FALSE(b.IsPlaying(s));
    // A negative id is refused with a false return, where the calls above are dropped without a
    // result.
    EXPECT_FALSE(b.LoadClip(-1, Tone("x", 0.1)));
}

// Without making a sound, this device still keeps play, pause and stop state for each source, so
// callers that ask whether something plays get sensible answers.
TEST(SilentAudioBackend, AnswersLikeADeviceWithoutSound) {
    SilentAudioBackend b;
    b.LoadClip(0, Tone("beep", 0.5));
    SourceId s = b.CreateSource();
    b.Play(s, 0, false);
    EXPECT_TRUE(b.IsPlaying(s));
    b.Pause(s);
    EXPECT_FALSE(b.IsPlaying(s));
    b.UnPause(s);
    b.SetGlobalPause(true);
    EXPECT_TRUE(b.IsPlaying(s)) << "the global pause does not change a source's own state";
    b.Stop(s);
    EXPECT_FALSE(b.IsPlaying(s));
    // Clip 3 was never loaded, so the source stays stopped.
    b.Play(s, 3, false);
    EXPECT_FALSE(b.IsPlaying(s));
}

// AudioSystem is static and shared by the whole process. Shutting it down on both sides keeps
// clips, the pause state and the device of one test out of the next, and lets the tests count on
// ids from an empty table.
class AudioSystemTest : public ::testing::Test {
  protected:
    void SetUp() override { AudioSystem::Shutdown(); }
    void TearDown() override { AudioSystem::Shutdown(); }
};

TEST_F(AudioSystemTest, ClipsFollowTheDeviceAcrossASwap) {
    ClipId beep = AudioSystem::AddClip(Tone("beep", 0.2));
    ClipId song = AudioSystem::AddClip(Tone("song", 1.0));
    EXPECT_EQ(AudioSystem::FindClip("song"), song);
    EXPECT_EQ(AudioSystem::FindClip("nothing"), kNoClip);
    int generation = AudioSystem::Generation();
    AudioSystem::SetPaused(true);

    auto owned = std::make_unique<RecordingAudioBackend>();
    // The raw pointer is taken before ownership moves to AudioSystem. It stays valid only until
    // the device is replaced or the system is shut down.
    RecordingAudioBackend* rec = owned.get();
    AudioSystem::UseBackend(std::move(owned));
    EXPECT_GT(AudioSystem::Generation(), generation);
    EXPECT_EQ(&AudioSystem::Backend(), rec);
    // The new device is given the clips already in the table, in id order and under their old ids,
    // so ids held by callers still work after the swap.
    ASSERT_GE(rec->Events().size(), 3u);
    EXPECT_EQ(rec->Events()[0].clipName, "beep");
    EXPECT_EQ(rec->Events()[0].clip, beep);
    EXPECT_EQ(rec->Events()[1].clip, song);
    EXPECT_TRUE(rec->GlobalPaused()) << "the new device starts paused like the old one";

    AudioSystem::SetPaused(false);
    EXPECT_FALSE(rec->GlobalPaused());
    EXPECT_FALSE(AudioSystem::Paused());

    // Replacing a clip by name keeps its id and reloads it.
    EXPECT_EQ(AudioSystem::AddClip(Tone("beep", 0.4)), beep);
    // The length goes from 0.2 s to 0.4 s under the same id, and the current device is told
    // through a fresh LoadClip.
    EXPECT_NEAR(AudioSystem::Clip(beep)->Length(), 0.4, 1e-9);
    EXPECT_EQ(rec->Events().back().op, Op::LoadClip);
    EXPECT_EQ(AudioSystem::Clip(99), nullptr);
}

TEST_F(AudioSystemTest, GameClipsAreAddedOnce) {
    AudioSystem::AddGameClips();
    AudioSystem::AddGameClips();
    for (const auto& name : GameClips::Names())
        EXPECT_NE(AudioSystem::FindClip(name), kNoClip) << name;
    // Ids run from 0 without gaps, so with N names the id N must be free. Had the second call
    // added the clips again, that id would hold one.
    EXPECT_EQ(AudioSystem::Clip(static_cast<ClipId>(GameClips::Names().size())), nullptr);
}

// The game's clips are synthesised only when something needs their samples:
// a device that plays them gets whole clips, and the table answers for a clip
// whatever device took it before.
TEST_F(AudioSystemTest, GameClipsAreWholeForADeviceAndACallerWhenTheyAreMadeLate) {
    AudioSystem::AddGameClips();  // on the silent device
    const ClipId click = AudioSystem::FindClip(GameClips::kClick);
    // Synthesised apart from the table, as the reference for what the device and the table must
    // hold.
    const double length = GameClips::Synthesize(GameClips::kClick).Length();
    ASSERT_GT(length, 0.0);

    auto owned = std::make_unique<RecordingAudioBackend>();
    RecordingAudioBackend* rec = owned.get();
    AudioSystem::UseBackend(std::move(owned));
    const SourceId source = rec->CreateSource();
    rec->Play(source, click, false);
    // Half the length must leave the clip playing; a clip handed over without samples would have
    // ended by now. The full length added below makes one and a half, which is past the end.
    rec->Advance(length * 0.5);
    EXPECT_TRUE(rec->IsPlaying(source)) << "the device got the clip's samples";
    rec->Advance(length);
    EXPECT_FALSE(rec->IsPlaying(source));

    EXPECT_NEAR(AudioSystem::Clip(click)->Length(), length, 1e-9);
    // Compared sample by sample, which needs synthesis to give the same result on each call.
    EXPECT_EQ(AudioSystem::Clip(click)->samples, GameClips::Synthesize(GameClips::kClick).samples);
}

TEST_F(AudioSystemTest, SilentUntilADeviceIsChosen) {
    EXPECT_STREQ(AudioSystem::Backend().Name(), "silent");
    // A null device means the silent one, so Backend() still has something to return.
    AudioSystem::UseBackend(nullptr);
    EXPECT_STREQ(AudioSystem::Backend().Name(), "silent");
}

}  // namespace
}  // namespace cd
