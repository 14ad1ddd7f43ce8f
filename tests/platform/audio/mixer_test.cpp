// The mixer's output: sums and gains, clamping, resampling, channel mapping, loops, ends and pauses.
#include "platform/audio/Mixer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Engine::Mixer;

// Plays short hand-made sample blocks through a Mixer and compares the 16-bit output value by
// value. Samples wraps the data, channel count and rate into the shared constant block that Start
// takes, and MixFrames pulls the next stretch of output. Each Mix carries on where the one before
// it stopped, so the order of Start, pause and mix calls decides the expected numbers.
Mixer::SamplesPtr Samples(std::vector<std::int16_t> data, int channels = 1, int rate = 100) {
    return std::make_shared<const Mixer::Samples>(Mixer::Samples{std::move(data), channels, rate});
}

// `samples` counts single values over all channels: 8 values from a stereo mixer are 4 frames.
std::vector<std::int16_t> MixFrames(Mixer& mixer, std::size_t samples) {
    std::vector<std::int16_t> out(samples, 1234);  // whatever was there is overwritten
    mixer.Mix(out);
    return out;
}

TEST(Mixer, SumsVoicesWithTheirGainsAndClampsAtFullScale) {
    Mixer mixer(2, 1, 100);
    mixer.Start(0, Samples({1000, -2000, 30000, -30000}), 0, false, 1.0f);
    mixer.Start(1, Samples({1000, 1000, 10000, -10000}), 0, false, 0.5f);
    // 1000 + 500 = 1500 and -2000 + 500 = -1500. Then 30000 + 5000 is held at 32767, and the
    // negative side stops at -32767, not -32768. The last two values lie past both clips.
    EXPECT_EQ(MixFrames(mixer, 6), (std::vector<std::int16_t>{1500, -1500, 32767, -32767, 0, 0}));
    EXPECT_FALSE(mixer.playing(0));  // both ended by themselves
    EXPECT_FALSE(mixer.playing(1));
}

TEST(Mixer, ResamplesLinearlyAndMapsMonoToStereoAndStereoToMono) {
    Mixer stereo(1, 2, 200);  // the device runs at twice the clip's rate
    // Each output frame advances half a clip frame: positions 0, 0.5, 1 and 1.5 give 0, 500, 1000
    // and 1500, each written to both channels.
    stereo.Start(0, Samples({0, 1000, 2000}), 0, false, 1.0f);
    EXPECT_EQ(MixFrames(stereo, 8), (std::vector<std::int16_t>{0, 0, 500, 500, 1000, 1000, 1500, 1500}));

    Mixer mono(1, 1, 100);
    mono.Start(0, Samples({1000, 3000, -400, 0}, 2), 0, false, 1.0f);
    // Left and right are averaged: (1000 + 3000) / 2 = 2000 and (-400 + 0) / 2 = -200.
    EXPECT_EQ(MixFrames(mono, 3), (std::vector<std::int16_t>{2000, -200, 0}));

    Mixer fast(1, 1, 100);  // a pitch of 2 skips every other frame
    // Starting at frame 1, it reads frames 1 and 3; frame 5 is past the end.
    fast.Start(0, Samples({1, 2, 3, 4, 5}), 1, false, 1.0f, 2.0f);
    EXPECT_EQ(MixFrames(fast, 3), (std::vector<std::int16_t>{2, 4, 0}));
}

TEST(Mixer, LoopsBackToTheFirstFrameFromAStartInside) {
    Mixer mixer(1, 1, 100);
    mixer.Start(0, Samples({10, 20, 30}), 2, true, 1.0f);
    EXPECT_EQ(MixFrames(mixer, 5), (std::vector<std::int16_t>{30, 10, 20, 30, 10}));
    EXPECT_TRUE(mixer.playing(0));
    // Five frames from frame 2 of a three-frame loop: (2 + 5) % 3 = 1.
    EXPECT_EQ(mixer.frame(0), 1u);
}

TEST(Mixer, PausedVoicesHoldTheirPlaceAndEverythingsPauseOverridesNone) {
    Mixer mixer(2, 1, 100);
    mixer.Start(0, Samples({10, 20, 30, 40}), 0, false, 1.0f);
    mixer.Start(1, Samples({1, 1, 1, 1}), 0, true, 1.0f);
    mixer.SetPaused(0, true);
    EXPECT_EQ(MixFrames(mixer, 2), (std::vector<std::int16_t>{1, 1}));
    mixer.SetAllPaused(true);
    EXPECT_EQ(MixFrames(mixer, 2), (std::vector<std::int16_t>{0, 0}));
    // A voice counts as paused under the overall pause even though it was not paused itself.
    EXPECT_TRUE(mixer.paused(1));
    mixer.SetAllPaused(false);
    mixer.SetPaused(0, false);
    EXPECT_EQ(MixFrames(mixer, 2), (std::vector<std::int16_t>{11, 21}));  // voice 0 from where it stopped
    mixer.Halt(1);
    EXPECT_FALSE(mixer.playing(1));
    // Halt also lets go of the sample block, so the voice no longer keeps it alive.
    EXPECT_EQ(mixer.samples(1), nullptr);
}

TEST(Mixer, NothingToPlayLeavesTheVoiceStopped) {
    Mixer mixer(1, 2, 100);
    for (const auto& samples : {Mixer::SamplesPtr{}, Samples({}), Samples({5, 6})}) {
        mixer.Start(0, samples, 2, true, 1.0f);  // none, empty, or a start past the end
        EXPECT_FALSE(mixer.playing(0));
        EXPECT_EQ(MixFrames(mixer, 4), std::vector<std::int16_t>(4, 0));
    }
}

}  // namespace
