// SDL_mixer voices on SDL's dummy audio driver: channels per source, one-shots, cut-outs, master volume.
#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <cmath>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/log/Log.h"
#include "platform/sdl/SdlApp.h"
#include "platform/sdl/SdlAudio.h"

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
    Engine::AudioBackend& audio() { return app->audio(); }

    std::unique_ptr<Engine::Sdl::SdlApp> app;
    std::shared_ptr<Engine::AudioClip> music = Tone("music", 5);
    std::shared_ptr<Engine::AudioClip> blip = Tone("blip", 2);
};

TEST_F(SdlAudioTest, EachSourceHasItsOwnChannelAndMasterVolumeScalesAll) {
    ASSERT_TRUE(app);
    ASSERT_EQ(Mix_AllocateChannels(-1), SdlAudio::kVoiceChannels + SdlAudio::kOneShotChannels);
    audio().Play(1, *music, {.volume = 0.5f, .loop = true});
    audio().Play(2, *blip, {.volume = 1.0f});
    EXPECT_TRUE(Mix_Playing(0));
    EXPECT_TRUE(Mix_Playing(1));
    EXPECT_EQ(Mix_Volume(0, -1), 64);
    audio().SetMasterVolume(0.5f);
    EXPECT_EQ(Mix_Volume(0, -1), 32);  // music too: it is a channel like the others
    EXPECT_EQ(Mix_Volume(1, -1), 64);
    audio().SetVolume(1, 1.0f);
    EXPECT_EQ(Mix_Volume(0, -1), 64);
    audio().Stop(2);
    EXPECT_FALSE(Mix_Playing(1));
    EXPECT_TRUE(Mix_Playing(0));
}

TEST_F(SdlAudioTest, OneShotsUseFreeChannelsAndStopWithTheirSource) {
    ASSERT_TRUE(app);
    audio().PlayOneShot(1, *blip, 1.0f);
    audio().PlayOneShot(1, *blip, 1.0f);
    audio().PlayOneShot(2, *blip, 1.0f);
    EXPECT_EQ(Mix_Playing(-1), 3);
    for (int i = 0; i < SdlAudio::kVoiceChannels; ++i) EXPECT_FALSE(Mix_Playing(i)) << i;  // voices stay free
    audio().Stop(1);
    EXPECT_EQ(Mix_Playing(-1), 1);
    // More one-shots than channels: the oldest give way, nothing fails.
    for (int i = 0; i < SdlAudio::kOneShotChannels + 4; ++i) audio().PlayOneShot(3, *blip, 0.2f);
    EXPECT_EQ(Mix_Playing(-1), SdlAudio::kOneShotChannels);
    audio().Release(3);
    audio().Release(2);
    EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(SdlAudioTest, PauseResumeAndGlobalPauseKeepEachOthersState) {
    ASSERT_TRUE(app);
    audio().Play(1, *music, {});
    audio().Play(2, *music, {});
    audio().Pause(1);
    EXPECT_TRUE(Mix_Paused(0));
    audio().SetPaused(true);
    EXPECT_TRUE(Mix_Paused(1));
    audio().SetPaused(false);
    EXPECT_TRUE(Mix_Paused(0));  // still paused by its source
    EXPECT_FALSE(Mix_Paused(1));
    audio().Resume(1);
    EXPECT_FALSE(Mix_Paused(0));
}

TEST_F(SdlAudioTest, StartTimePlaysACutOutAndPastTheEndPlaysNothing) {
    ASSERT_TRUE(app);
    audio().Play(1, *music, {.startTime = 4.5f});
    EXPECT_TRUE(Mix_Playing(0));
    ASSERT_TRUE(Mix_GetChunk(0));
    const double cutLength = Mix_GetChunk(0)->alen;  // the cut-out is freed by the next Play
    audio().Play(1, *music, {});
    ASSERT_TRUE(Mix_GetChunk(0));
    EXPECT_NEAR(cutLength / Mix_GetChunk(0)->alen, 0.1, 0.01);
    audio().Play(1, *music, {.startTime = 6});
    EXPECT_FALSE(Mix_Playing(0));
}

// The converted bytes playing on channel 0, copied: the chunk may be freed and its address reused.
std::vector<Uint8> PlayingBytes() {
    const Mix_Chunk* chunk = Mix_GetChunk(0);
    return chunk ? std::vector<Uint8>(chunk->abuf, chunk->abuf + chunk->alen) : std::vector<Uint8>{};
}

TEST_F(SdlAudioTest, ALazyClipPlaysTheSameSamplesAndIsHeldOnceConverted) {
    ASSERT_TRUE(app);
    audio().Play(1, *blip, {});
    const std::vector<Uint8> eager = PlayingBytes();
    ASSERT_FALSE(eager.empty());
    const std::vector<float> samples(blip->data().begin(), blip->data().end());
    int decoded = 0;
    auto lazy = Engine::AudioClip::CreateLazy("lazy", blip->samples(), 1, blip->frequency(), [&] {
        ++decoded;
        return samples;
    });
    audio().Play(2, *lazy, {});
    EXPECT_EQ(decoded, 1);
    EXPECT_FALSE(lazy->loaded());  // the converted copy is the one held
    ASSERT_TRUE(Mix_GetChunk(1));
    EXPECT_EQ(std::vector<Uint8>(Mix_GetChunk(1)->abuf, Mix_GetChunk(1)->abuf + Mix_GetChunk(1)->alen), eager);
    audio().Play(2, *lazy, {});  // played again from the conversion
    EXPECT_EQ(decoded, 1);
    EXPECT_TRUE(Mix_Playing(1));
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
    EXPECT_EQ(audio.waitingVoices(), 3u);  // (SDL_mixer must not be asked anything before it opens)

    app->Present();
    EXPECT_EQ(audio.waitingVoices(), 0u);
    EXPECT_TRUE(Mix_Playing(0));  // source 1, looping, at its volume
    EXPECT_EQ(Mix_Volume(0, -1), 64);
    EXPECT_TRUE(Mix_Playing(1));  // source 3, paused
    EXPECT_TRUE(Mix_Paused(1));
    EXPECT_EQ(Mix_Playing(-1), 3);  // and the one-shot; source 2 was stopped
    app.reset();
    Engine::Log::SetConsole(true);
}

TEST_F(SdlAudioTest, AChangedClipIsConvertedAgain) {
    ASSERT_TRUE(app);
    audio().Play(1, *blip, {});
    const std::vector<Uint8> tone = PlayingBytes();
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
    const std::vector<Uint8> silent = PlayingBytes();
    ASSERT_EQ(silent.size(), tone.size());
    EXPECT_NE(silent, tone);

    // Changing the samples of a clip that was played converts it again.
    fresh->SetData(samples, 0);
    audio().Play(1, *fresh, {});
    EXPECT_EQ(PlayingBytes(), tone);
}

}  // namespace
