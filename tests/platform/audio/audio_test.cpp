// Audio model: sources against the recording back-end, master volume and pause, clip data and cutting.
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"

#include "support/SwapService.h"
#include "support/WorldFixture.h"

namespace {

using Engine::AudioCallKind;
using Engine::AudioClip;
using Engine::AudioListener;
using Engine::AudioSource;

using Kinds = std::vector<AudioCallKind>;

// Drives AudioSource components in a fixture world whose audio service records the calls it gets,
// then reads those calls back by source id or by kind. MakeSource supplies a source with a clip,
// and KindsFor reduces the recorded calls to their kinds so that a sequence can be compared as one
// list. Play position moves only as frames run, so tests that look at time call Frame or Run
// between actions. Volume and pause of AudioListener are static and belong to no single source,
// which is why they can be handed to a second back-end. The last tests cover clip data and
// cloning.
class AudioTest : public Testing::WorldFixture {
  protected:
    // At a rate of 100 the sample count is seconds * 100, so 0.5 s gives 50 samples. Both
    // playOnAwake and clip are set after AddComponent returns, so nothing that runs while the
    // component is being added sees them.
    AudioSource& MakeSource(bool playOnAwake = false, float seconds = 1) {
        Engine::Object& o = world.CreateObject("speaker");
        auto& src = o.AddComponent<AudioSource>();
        src.playOnAwake = playOnAwake;
        src.clip = AudioClip::Create("beep", static_cast<int>(seconds * 100), 1, 100);
        return src;
    }
    Kinds KindsFor(Engine::AudioSourceId id) const {
        Kinds out;
        for (const auto& c : audio.CallsFor(id)) out.push_back(c.kind);
        return out;
    }
};

TEST_F(AudioTest, SourceCallsReachTheBackEndInOrder) {
    AudioSource& src = MakeSource();
    src.SetVolume(0.5f);  // not playing: nothing to tell
    src.loop = true;
    src.Play();
    src.Pause();
    // A repeated Pause, like the repeated Stop below, adds no call: the expected list holds one of
    // each.
    src.Pause();
    src.UnPause();
    // Muting sends a volume of 0, and the SetVolume(0.2f) after it is still sent, again as 0. That
    // accounts for the two SetVolume entries in a row.
    src.SetMute(true);
    src.SetVolume(0.2f);
    src.PlayOneShot(AudioClip::Create("click", 10, 1, 100), 0.5f);
    src.Stop();
    src.Stop();
    // Read while the source still exists; the recorded calls can be looked up by this id after the
    // object is gone.
    const Engine::AudioSourceId id = src.id();
    EXPECT_EQ(KindsFor(id),
              (Kinds{AudioCallKind::Play, AudioCallKind::Pause, AudioCallKind::Resume, AudioCallKind::SetVolume,
                     AudioCallKind::SetVolume, AudioCallKind::PlayOneShot, AudioCallKind::Stop}));
    const auto play = audio.Calls(AudioCallKind::Play).at(0);
    EXPECT_EQ(play.clip, "beep");
    // The volume set before Play caused no call of its own, so it has to travel with Play.
    EXPECT_FLOAT_EQ(play.volume, 0.5f);
    EXPECT_TRUE(play.loop);
    for (const auto& v : audio.Calls(AudioCallKind::SetVolume)) EXPECT_FLOAT_EQ(v.volume, 0);  // muted
    // The one-shot's own scale of 0.5 is multiplied by the muted volume: 0.5 * 0 = 0.
    EXPECT_FLOAT_EQ(audio.Calls(AudioCallKind::PlayOneShot).at(0).volume, 0);
    // Destroy takes full effect at the end of a frame, so Release is looked for after Frame().
    world.Destroy(src.object());
    Frame();
    EXPECT_EQ(KindsFor(id).back(), AudioCallKind::Release);
}

TEST_F(AudioTest, PlayPositionFollowsUnscaledTimeAndEndsUnlessLooping) {
    world.clock().timeScale = 0;  // sound ignores the game's time scale
    AudioSource& once = MakeSource(false, 0.5f);
    AudioSource& looped = MakeSource(false, 0.5f);
    looped.loop = true;
    Frame();
    once.Play();
    looped.Play();
    Run(0.3f);
    EXPECT_TRUE(once.isPlaying());
    EXPECT_NEAR(once.time(), 0.3f, 0.02f);
    once.Pause();
    // The paused source must stay at 0.3 s through this run while the looping one goes on.
    Run(0.3f);
    EXPECT_TRUE(once.isPaused());
    EXPECT_NEAR(once.time(), 0.3f, 0.02f);
    once.UnPause();
    // Resuming at 0.3 s and running 0.3 s more would reach 0.6 s, past the 0.5 s clip, so the
    // source ends without a Stop from the test.
    Run(0.3f);
    EXPECT_FALSE(once.isPlaying());
    EXPECT_TRUE(looped.isPlaying());
    EXPECT_NEAR(looped.time(), 0.4f, 0.03f);  // 0.9 s into a 0.5 s loop
}

TEST_F(AudioTest, PlayOnAwakeStartsWhenEnabledAndDeactivationStops) {
    Engine::Object& o = world.CreateObject("music");
    // Inactive before the source is added, so the clip can be set before anything starts.
    // playOnAwake is not touched here: the test relies on it being on by default.
    o.SetActive(false);
    auto& src = o.AddComponent<AudioSource>();
    src.clip = AudioClip::Create("song", 100, 1, 100);
    EXPECT_EQ(audio.Count(AudioCallKind::Play), 0);
    o.SetActive(true);
    EXPECT_TRUE(src.isPlaying());
    EXPECT_EQ(audio.PlayedClips(), (std::vector<std::string>{"song"}));
    // Deactivation must reach the back-end too, not just change the source's own state, so Stop
    // has to be the last recorded call.
    o.SetActive(false);
    EXPECT_FALSE(src.isPlaying());
    EXPECT_EQ(audio.calls().back().kind, AudioCallKind::Stop);
}

TEST_F(AudioTest, NullClipsAreHarmless) {
    AudioSource& src = MakeSource();
    src.clip = nullptr;
    src.Play();
    // Unlike Play with no clip, this leaves a message in the log. Neither of them may reach the
    // back-end.
    src.PlayOneShot(nullptr);
    EXPECT_FALSE(src.isPlaying());
    EXPECT_TRUE(audio.calls().empty());
    EXPECT_TRUE(log.Contains("PlayOneShot was called with a null AudioClip."));
}

TEST_F(AudioTest, MasterVolumeAndPauseAreProcessWideAndHandedToANewBackEnd) {
    AudioListener::SetVolume(0.25f);
    EXPECT_FLOAT_EQ(audio.masterVolume(), 0.25f);
    // Values above 1 are clamped, so 3 reads back as 1.
    AudioListener::SetVolume(3);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1);
    AudioListener::SetVolume(0);
    AudioListener::SetPause(true);
    EXPECT_TRUE(audio.paused());

    AudioSource& src = MakeSource();
    Frame();
    src.Play();
    Run(0.5f);
    EXPECT_FLOAT_EQ(src.time(), 0);  // paused listener: time stands still

    Engine::RecordingAudioBackend other;
    // Declared after `other`, so the swap ends before the back-end it points to is destroyed.
    Engine::ServicesScope swap{Testing::WithService(&Engine::Services::audio, &other)};
    // The volume and pause were set before `other` was installed; Apply passes the stored values
    // on to the current back-end.
    AudioListener::Apply();
    EXPECT_FLOAT_EQ(other.masterVolume(), 0);
    EXPECT_TRUE(other.paused());
}

TEST_F(AudioTest, ClipDataAndCuttingASubClip) {
    auto clip = AudioClip::Create("tone", 10, 1, 4);
    EXPECT_FLOAT_EQ(clip->length(), 2.5f);
    std::vector<float> ramp(10);
    for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<float>(i) / 10;
    // The generation tells one state of the sample data from another: SetData must change it, even
    // though the clip object stays the same.
    const auto created = clip->generation();
    EXPECT_TRUE(clip->SetData(ramp, 0));
    EXPECT_NE(clip->generation(), created);
    EXPECT_NE(AudioClip::Create("tone", 10, 1, 4)->generation(), clip->generation());  // unique per process

    // From 0.5 s to 1.5 s: n = (1.5 - 0.5) * 4 samples, starting at sample 4 * 0.5.
    const float start = 0.5f, stop = 1.5f;
    const int f = clip->frequency();
    const int n = static_cast<int>((stop - start) * static_cast<float>(f));
    auto sub = AudioClip::Create(clip->name() + "-sub", n, 1, f);
    std::vector<float> cut(static_cast<size_t>(n));
    // The offset is 4 * 0.5 = 2 and n is 4, so samples 2 to 5 are copied: 0.2, 0.3, 0.4, 0.5.
    EXPECT_TRUE(clip->GetData(cut, static_cast<int>(static_cast<float>(f) * start)));
    sub->SetData(cut, 0);
    EXPECT_EQ(sub->samples(), 4);
    EXPECT_EQ(std::vector<float>(sub->data().begin(), sub->data().end()), (std::vector<float>{0.2f, 0.3f, 0.4f, 0.5f}));

    std::vector<float> tail(4, -1);  // past the end reads as silence
    EXPECT_TRUE(clip->GetData(tail, 8));
    EXPECT_EQ(tail, (std::vector<float>{0.8f, 0.9f, 0, 0}));
    // Offset 11 lies past the 10 samples and is refused, as is a negative one; offset 8 above was
    // accepted although only two samples were left.
    EXPECT_FALSE(clip->GetData(tail, 11));
    EXPECT_FALSE(clip->GetData(tail, -1));
    EXPECT_FALSE(clip->SetData(ramp, 11));
    EXPECT_TRUE(clip->SetData(ramp, 5));  // overflow is dropped
    // Writing from 5 leaves room for five of the ten values, so the last sample gets ramp[4] =
    // 0.4.
    EXPECT_FLOAT_EQ(clip->data()[9], 0.4f);

    // The length argument counts samples per channel: 3 * 2 channels = 6 stored floats.
    auto stereo = AudioClip::Create("st", 3, 2, 10);
    EXPECT_EQ(stereo->data().size(), 6u);
    // A negative length becomes 0 and zero channels become 1. With a rate of 0 the length must
    // still read as 0.
    auto odd = AudioClip::Create("odd", -5, 0, 0);
    EXPECT_EQ(odd->samples(), 0);
    EXPECT_EQ(odd->channels(), 1);
    EXPECT_FLOAT_EQ(odd->length(), 0);
}

TEST_F(AudioTest, CopiedSourceIsANewVoiceNotPlaying) {
    AudioSource& src = MakeSource();
    src.SetVolume(0.3f);
    src.Play();
    Engine::Object& copy = world.Clone(src.object());
    auto* twin = copy.GetComponent<AudioSource>();
    ASSERT_NE(twin, nullptr);
    // A shared id would let calls on the copy act on the original's voice. Volume and clip are
    // copied, the playing state is not.
    EXPECT_NE(twin->id(), src.id());
    EXPECT_FALSE(twin->isPlaying());
    EXPECT_FLOAT_EQ(twin->volume(), 0.3f);
    EXPECT_EQ(twin->clip, src.clip);
}

}  // namespace
