// The mixer mixed on another thread while the main thread starts, changes and halts voices.
#include "platform/audio/Mixer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

using Engine::Mixer;

TEST(MixerThreads, VoicesChangeWhileTheAudioThreadMixes) {
    Mixer mixer(4, 2, 48000);
    std::atomic<bool> stop{false};
    std::atomic<int> clipped{0};
    std::thread audio([&] {
        std::vector<std::int16_t> buffer(512);
        while (!stop.load()) {
            mixer.Mix(buffer);
            for (std::int16_t s : buffer)
                if (s > 4 * 1000 || s < 0) clipped.fetch_add(1);
        }
    });
    for (int round = 0; round < 2000; ++round) {
        // A fresh set of samples each time: the old ones go while the audio thread may be mixing.
        auto samples = std::make_shared<const Mixer::Samples>(
            Mixer::Samples{std::vector<std::int16_t>(64 + round % 50, 1000), 1, 22050 + round});
        const int voice = round % 4;
        mixer.Start(voice, samples, 0, round % 3 == 0, 1.0f, 1.0f + static_cast<float>(round % 5) * 0.25f);
        mixer.SetGain((voice + 1) % 4, 0.5f);
        mixer.SetPaused((voice + 2) % 4, round % 2 == 0);
        if (round % 7 == 0) mixer.Halt((voice + 3) % 4);
        (void)mixer.playing(voice);
    }
    stop.store(true);
    audio.join();
    EXPECT_EQ(clipped.load(), 0);  // at most four voices of 1000, never negative
}

}  // namespace
