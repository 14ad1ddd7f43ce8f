// Voices of 16-bit samples, resampled and summed into the sound device's buffer on its audio thread.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

namespace Engine {

// The voices are set from the main thread and mixed by the device's callback thread; one lock guards
// them, held by Mix for one callback's worth of samples. Mix never allocates or frees: a voice's samples
// are shared and let go of by the main thread (on its next Start or Halt), so a clip converted again
// while it plays keeps the old samples alive until then.
class Mixer {
  public:
    // Interleaved samples of one clip: `channels` (1 or 2) per frame, at `rate` frames per second.
    struct Samples {
        std::vector<std::int16_t> data;
        int channels = 1;
        int rate = 1;
        std::size_t frames() const { return data.size() / static_cast<std::size_t>(channels); }
    };
    using SamplesPtr = std::shared_ptr<const Samples>;

    // deviceChannels (1 or 2) and deviceRate are those of the buffers Mix fills.
    Mixer(int voices, int deviceChannels, int deviceRate);

    // Main thread. A voice plays `samples` from `startFrame` at `speed` times their own rate (the pitch),
    // looping back to their first frame or stopping at their end. Gains are 0..1.
    void Start(int voice, SamplesPtr samples, std::size_t startFrame, bool loop, float gain, float speed = 1);
    void Halt(int voice);
    void SetGain(int voice, float gain);
    void SetPaused(int voice, bool paused);
    void SetAllPaused(bool paused);  // over every voice's own pause

    int voices() const { return static_cast<int>(_voices.size()); }
    bool playing(int voice) const;  // started and not ended or halted (paused counts as playing)
    bool paused(int voice) const;   // by its own pause or everything's
    float gain(int voice) const;
    std::size_t frame(int voice) const;  // the frame of its samples it plays next
    SamplesPtr samples(int voice) const;

    // Audio thread: overwrites `out` with device frames (out.size() a multiple of the device's channels).
    void Mix(std::span<std::int16_t> out);

  private:
    static constexpr std::size_t kBlock = 1024;  // samples summed at a time
    struct Voice {
        SamplesPtr samples;
        std::uint64_t position = 0;  // frames, 32.32 fixed point
        std::uint64_t step = 0;      // frames per device frame, 32.32
        float gain = 0;
        bool loop = false;
        bool playing = false;
        bool paused = false;
    };
    void MixVoice(Voice& voice, std::size_t frames);

    mutable std::mutex _mutex;
    std::vector<Voice> _voices;
    int _deviceChannels;
    int _deviceRate;
    bool _allPaused = false;
    std::array<float, kBlock> _sum{};
};

}  // namespace Engine
