// Sound clip: interleaved float samples (-1..1) with a channel count and a sample rate; shared by pointer.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Engine {

class AudioClip {
  public:
    // A silent clip of `samples` frames per channel. Counts below 0 become 0, channels below 1
    // become 1, a frequency below 1 becomes 1.
    static std::shared_ptr<AudioClip> Create(std::string name, int samples, int channels, int frequency);
    // The interleaved samples, decoded again whenever they are needed; fewer values than the clip
    // holds leave silence at its end, more are dropped.
    using Loader = std::function<std::vector<float>()>;
    // A clip whose samples are decoded on first use (data, GetData) rather than now, and may be let go
    // of again (ReleaseSamples): what a clip from a file holds until it is played or read.
    static std::shared_ptr<AudioClip> CreateLazy(std::string name, int samples, int channels, int frequency,
                                                 Loader loader);

    const std::string& name() const { return _name; }
    int samples() const { return _samples; }  // frames per channel
    int channels() const { return _channels; }
    int frequency() const { return _frequency; }                                                    // frames per second
    float length() const { return static_cast<float>(_samples) / static_cast<float>(_frequency); }  // seconds

    // Copies data.size() interleaved values starting at frame offsetSamples into `data`. Values past the
    // end of the clip read as 0. False (and nothing copied) when offsetSamples is outside 0..samples.
    bool GetData(std::span<float> data, int offsetSamples) const;
    // Overwrites from frame offsetSamples; values past the end are dropped. False when offsetSamples
    // is outside 0..samples.
    bool SetData(std::span<const float> data, int offsetSamples);
    std::span<const float> data() const;
    // Whether the samples are in memory now.
    bool loaded() const { return _loaded; }
    // Lets go of the samples when the loader can bring them back (a lazy clip never changed by SetData),
    // e.g. once a driver holds them in its own format. Main thread, like every other call.
    void ReleaseSamples() const;
    // What decodes the samples while they are not in memory (callable on any thread); empty otherwise.
    Loader pendingLoader() const { return _loaded ? Loader{} : _loader; }

    // Unique across every clip of the process and renewed by every SetData (not by a release and reload), so a driver's
    // cache can tell a changed clip, or a new clip at a freed clip's address, from the samples it converted before.
    std::uint64_t generation() const { return _generation; }

    AudioClip(std::string name, int samples, int channels, int frequency);  // use Create

  private:
    std::string _name;
    int _samples;
    int _channels;
    int _frequency;
    void Load() const;

    mutable std::vector<float> _data;
    mutable bool _loaded = true;
    Loader _loader;  // empty once the clip owns its samples
    std::uint64_t _generation;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

}  // namespace Engine
