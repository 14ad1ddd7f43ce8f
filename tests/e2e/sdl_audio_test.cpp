// Mixer voices on SDL's dummy audio driver: channels per source, one-shots, start times, master volume.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/log/Log.h"
#include "platform/sdl/SdlApp.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/threads/MainThread.h"

namespace {

using Engine::Sdl::SdlAudio;

std::shared_ptr<Engine::AudioClip> Tone(const char* name, float seconds) {
    constexpr int kRate = 22050;
    const int frames = static_cast<int>(seconds * kRate);
    auto clip = Engine::AudioClip::Create(name, frames, 1, kRate);
    std::vector<float> samples(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i)
        samples[static_cast<std::size_t>(i)] = 0.5f * std::sin(static_cast<float>(i) * 0.1f);
    clip->SetData(samples, 0);
    return clip;
}

class SdlAudioTest : public ::testing::Test {
  protected:
    SdlAudioTest() {
        Engine::Log::SetConsole(false);
        Engine::Sdl::SdlOptions options;
        options.headless = true;
        options.audioAfterFirstFrame = false;
        app = Engine::Sdl::SdlApp::Create(options);
    }
    ~SdlAudioTest() override {
        app.reset();
        Engine::Log::SetConsole(true);
    }
    SdlAudio& audio() { return static_cast<SdlAudio&>(app->audio()); }
    const Engine::Mixer& mixer() { return *audio().mixer(); }
    int PlayingCount() {
        int n = 0;
        for (int i = 0; i < mixer().voices(); ++i) n += mixer().playing(i) ? 1 : 0;
        return n;
    }
    // The samples voice i plays, copied: they may be let go of and their address reused.
    std::vector<std::int16_t> PlayingSamples(int i) {
        const auto samples = mixer().samples(i);
        return samples ? samples->data : std::vector<std::int16_t>{};
    }

    std::unique_ptr<Engine::Sdl::SdlApp> app;
    std::shared_ptr<Engine::AudioClip> music = Tone("music", 5);
    std::shared_ptr<Engine::AudioClip> blip = Tone("blip", 2);
};

TEST_F(SdlAudioTest, EachSourceHasItsOwnChannelAndMasterVolumeScalesAll) {
    ASSERT_TRUE(app && audio().mixer());
    ASSERT_EQ(mixer().voices(), SdlAudio::kVoiceChannels + SdlAudio::kOneShotChannels);
    audio().Play(1, *music, {.volume = 0.5f, .loop = true});
    audio().Play(2, *blip, {.volume = 1.0f});
    EXPECT_TRUE(mixer().playing(0));
    EXPECT_TRUE(mixer().playing(1));
    EXPECT_FLOAT_EQ(mixer().gain(0), 0.5f);
    audio().SetMasterVolume(0.5f);
    EXPECT_FLOAT_EQ(mixer().gain(0), 0.25f);  // music too: it is a voice like the others
    EXPECT_FLOAT_EQ(mixer().gain(1), 0.5f);
    audio().SetVolume(1, 1.0f);
    EXPECT_FLOAT_EQ(mixer().gain(0), 0.5f);
    audio().Stop(2);
    EXPECT_FALSE(mixer().playing(1));
    EXPECT_TRUE(mixer().playing(0));
}

TEST_F(SdlAudioTest, OneShotsUseFreeChannelsAndStopWithTheirSource) {
    ASSERT_TRUE(app && audio().mixer());
    audio().PlayOneShot(1, *blip, 1.0f);
    audio().PlayOneShot(1, *blip, 1.0f);
    audio().PlayOneShot(2, *blip, 1.0f);
    EXPECT_EQ(PlayingCount(), 3);
    for (int i = 0; i < SdlAudio::kVoiceChannels; ++i) EXPECT_FALSE(mixer().playing(i)) << i;  // voices stay free
    audio().Stop(1);
    EXPECT_EQ(PlayingCount(), 1);
    // More one-shots than channels: the oldest give way, nothing fails; source 2's went first.
    for (int i = 0; i < SdlAudio::kOneShotChannels + 4; ++i) audio().PlayOneShot(3, *blip, 0.2f);
    EXPECT_EQ(PlayingCount(), SdlAudio::kOneShotChannels);
    audio().Release(3);
    EXPECT_EQ(PlayingCount(), 0);
    audio().Release(2);
}

TEST_F(SdlAudioTest, PauseResumeAndGlobalPauseKeepEachOthersState) {
    ASSERT_TRUE(app && audio().mixer());
    audio().Play(1, *music, {});
    audio().Play(2, *music, {});
    audio().Pause(1);
    EXPECT_TRUE(mixer().paused(0));
    audio().SetPaused(true);
    EXPECT_TRUE(mixer().paused(1));
    audio().SetPaused(false);
    EXPECT_TRUE(mixer().paused(0));  // still paused by its source
    EXPECT_FALSE(mixer().paused(1));
    audio().Resume(1);
    EXPECT_FALSE(mixer().paused(0));
}

TEST_F(SdlAudioTest, StartTimeStartsInsideTheClipAndPastTheEndPlaysNothing) {
    ASSERT_TRUE(app && audio().mixer());
    audio().Play(1, *music, {.startTime = 4.5f});
    EXPECT_TRUE(mixer().playing(0));
    EXPECT_NEAR(static_cast<double>(mixer().frame(0)), 4.5 * 22050, 2048);  // the device may have mixed a little
    audio().Play(1, *music, {.startTime = 6});
    EXPECT_FALSE(mixer().playing(0));
}

TEST_F(SdlAudioTest, ALazyClipPlaysTheSameSamplesAndIsHeldOnceConverted) {
    ASSERT_TRUE(app && audio().mixer());
    audio().Play(1, *blip, {});
    const std::vector<std::int16_t> eager = PlayingSamples(0);
    ASSERT_EQ(eager.size(), static_cast<std::size_t>(blip->samples()));  // at the clip's own rate
    const std::vector<float> samples(blip->data().begin(), blip->data().end());
    int decoded = 0;
    auto lazy = Engine::AudioClip::CreateLazy("lazy", blip->samples(), 1, blip->frequency(), [&] {
        ++decoded;
        return samples;
    });
    audio().Play(2, *lazy, {});
    EXPECT_EQ(decoded, 1);
    EXPECT_FALSE(lazy->loaded());  // the converted copy is the one held
    EXPECT_EQ(PlayingSamples(1), eager);
    audio().Play(2, *lazy, {});  // played again from the conversion
    EXPECT_EQ(decoded, 1);
    EXPECT_TRUE(mixer().playing(1));
}

// A clip prepared ahead (the win music) is decoded once, off the main thread, and plays the samples a
// clip decoded when played does; one changed after it was prepared plays its new samples.
TEST_F(SdlAudioTest, APreparedClipIsDecodedOnceElsewhereAndPlaysTheSameSamples) {
    ASSERT_TRUE(app && audio().mixer());
    audio().Play(1, *blip, {});
    const std::vector<std::int16_t> eager = PlayingSamples(0);
    const std::vector<float> samples(blip->data().begin(), blip->data().end());
    std::atomic<int> decoded = 0;
    std::atomic<bool> onMainThread = false;
    auto lazy = Engine::AudioClip::CreateLazy("lazy", blip->samples(), 1, blip->frequency(), [&] {
        ++decoded;
        onMainThread = onMainThread || Engine::MainThread::IsMainThread();
        return samples;
    });
    audio().Prepare(*lazy);
    audio().Prepare(*lazy);  // once is enough
    audio().Play(2, *lazy, {});
    EXPECT_EQ(decoded, 1);
    EXPECT_EQ(PlayingSamples(1), eager);
    EXPECT_FALSE(lazy->loaded());
#ifndef __EMSCRIPTEN__
    EXPECT_FALSE(onMainThread);
#endif

    // Its decode may still run on a worker after this test has ended: the loader keeps its own samples.
    auto changed =
        Engine::AudioClip::CreateLazy("changed", blip->samples(), 1, blip->frequency(), [samples] { return samples; });
    audio().Prepare(*changed);
    const std::vector<float> silence(samples.size(), 0.0f);
    changed->SetData(silence, 0);
    audio().Play(3, *changed, {});
    EXPECT_EQ(PlayingSamples(2), std::vector<std::int16_t>(eager.size(), 0));
}

// The device opens after the first frame: voices asked for before it start then, as far in as the time
// since; stopped ones stay silent, paused ones start paused.
TEST(SdlAudioLateDevice, VoicesAskedForBeforeTheDeviceOpensStartWhenItDoes) {
    Engine::Log::SetConsole(false);
    Engine::Sdl::SdlOptions options;
    options.headless = true;
    auto app = Engine::Sdl::SdlApp::Create(options);
    ASSERT_TRUE(app);
    auto& audio = static_cast<SdlAudio&>(app->audio());
    auto music = Tone("music", 5);
    auto blip = Tone("blip", 2);
    {
        auto passing = Tone("passing", 1);  // gone before the device opens
        audio.Play(1, *passing, {0.5f, 1, true, 0});
    }
    audio.Play(2, *blip, {});
    audio.Stop(2);
    audio.Play(3, *music, {});
    audio.Pause(3);
    audio.PlayOneShot(4, *blip, 1);
    EXPECT_EQ(audio.waitingVoices(), 3u);
    EXPECT_EQ(audio.mixer(), nullptr);

    app->Present();
    ASSERT_TRUE(audio.mixer());
    const Engine::Mixer& mixer = *audio.mixer();
    EXPECT_EQ(audio.waitingVoices(), 0u);
    EXPECT_TRUE(mixer.playing(0));  // source 1, looping, at its volume
    EXPECT_FLOAT_EQ(mixer.gain(0), 0.5f);
    EXPECT_TRUE(mixer.playing(1));  // source 3, paused
    EXPECT_TRUE(mixer.paused(1));
    int playing = 0;
    for (int i = 0; i < mixer.voices(); ++i) playing += mixer.playing(i) ? 1 : 0;
    EXPECT_EQ(playing, 3);  // and the one-shot; source 2 was stopped
    app.reset();
    Engine::Log::SetConsole(true);
}

TEST_F(SdlAudioTest, AChangedClipIsConvertedAgain) {
    ASSERT_TRUE(app && audio().mixer());
    audio().Play(1, *blip, {});
    const std::vector<std::int16_t> tone = PlayingSamples(0);
    ASSERT_FALSE(tone.empty());
    std::vector<float> samples(static_cast<std::size_t>(blip->samples()));
    ASSERT_TRUE(blip->GetData(samples, 0));

    // A new clip with the same name and as many changes, quite possibly at the freed clip's address,
    // plays its own samples, not the ones cached for the old clip.
    audio().Release(1);
    const int frames = blip->samples();
    blip.reset();
    auto fresh = Engine::AudioClip::Create("blip", frames, 1, 22050);
    fresh->SetData(std::vector<float>(samples.size(), 0.0f), 0);
    audio().Play(1, *fresh, {});
    const std::vector<std::int16_t> silent = PlayingSamples(0);
    ASSERT_EQ(silent.size(), tone.size());
    EXPECT_NE(silent, tone);

    // Changing the samples of a clip that was played converts it again.
    fresh->SetData(samples, 0);
    audio().Play(1, *fresh, {});
    EXPECT_EQ(PlayingSamples(0), tone);
}

}  // namespace
