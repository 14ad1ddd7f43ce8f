// Decodes each picture through SDL_image and measures each sound's level, seam and silent stretches.
#include "Checker.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>

#include "Manifest.h"
#include "Pictures.h"
#include "Sounds.h"
#include "Wav.h"

namespace Assets {
namespace {

namespace fs = std::filesystem;

// Whole-file RMS below this (as a fraction of full scale) counts as silent.
constexpr double kMinimumRms = 0.02;
// Music must never fall this quiet for a quarter of a second.
constexpr double kQuietWindowRms = 0.003;
constexpr double kQuietWindowSeconds = 0.25;

// Reports in two tiers: a file that fails to decode or convert ends the check at once, while a
// wrong size or an empty picture is only noted, so one file can yield both lines. The path is
// built from the entry's name plus ".png", the same rule WritePictureManifest uses for its "file"
// value.
void CheckPicture(const fs::path& folder, const PictureEntry& entry, std::vector<std::string>& problems) {
    const std::string path = (folder / (entry.name + ".png")).string();
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (loaded == nullptr) {
        problems.push_back(path + ": does not decode: " + IMG_GetError());
        return;
    }
    // A PNG may load as palette or plain RGB. RGBA32 fixes the byte order as r, g, b, a on either
    // endianness, which the alpha scan below relies on.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    // Freed before the null test so that both outcomes of the conversion release the first
    // surface.
    SDL_FreeSurface(loaded);
    if (rgba == nullptr) {
        problems.push_back(path + ": cannot convert to RGBA");
        return;
    }
    if (rgba->w != entry.width || rgba->h != entry.height)
        problems.push_back(path + ": is " + std::to_string(rgba->w) + "x" + std::to_string(rgba->h) +
                           ", manifest says " + std::to_string(entry.width) + "x" + std::to_string(entry.height));
    bool anyInk = false;
    for (int y = 0; y < rgba->h && !anyInk; ++y) {
        // Rows are stepped by pitch, since SDL may pad them beyond width * 4 bytes. Bounds come
        // from the decoded surface, not the manifest, so a size mismatch cannot lead the scan
        // outside the pixels.
        const auto* row = static_cast<const unsigned char*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w && !anyInk; ++x) anyInk = row[x * 4 + 3] > 0;
    }
    if (!anyInk) problems.push_back(path + ": is fully transparent");
    SDL_FreeSurface(rgba);
}

// Root mean square of `count` values as a fraction of full scale: a constant 16384 gives 0.5. The
// caller must keep from + count within the vector; a count of zero gives 0.
double Rms(const std::vector<std::int16_t>& samples, std::size_t from, std::size_t count) {
    double sum = 0;
    for (std::size_t i = from; i < from + count; ++i) {
        const double v = samples[i] / 32768.0;
        sum += v * v;
    }
    return count > 0 ? std::sqrt(sum / static_cast<double>(count)) : 0.0;
}

// A loop's last-to-first step must be no larger than the steps found inside it.
bool SeamIsSmooth(const std::vector<std::int16_t>& samples) {
    // Needs at least one sample, because front() and back() are undefined on an empty vector;
    // CheckSound returns earlier for those. For 0, 100, 250, 120 the largest inner step is 150 and
    // the seam step is 120, so the loop passes.
    int largestStep = 0;
    for (std::size_t i = 1; i < samples.size(); ++i)
        largestStep = std::max(largestStep, std::abs(samples[i] - samples[i - 1]));
    return std::abs(samples.front() - samples.back()) <= largestStep;
}

// Order matters here: unreadable, mismatched or silent sounds return early, so the later steps can
// count on non-empty samples in the manifest's format. Clipping is noted without returning, so a
// clipped loop still has its seam and quiet stretches examined.
void CheckSound(const fs::path& folder, const SoundEntry& entry, std::vector<std::string>& problems) {
    const std::string path = (folder / entry.file).string();
    std::string error;
    const auto wav = entry.file.ends_with(".ogg") ? ReadOgg(path, error) : ReadWav(path, error);
    if (!wav) {
        problems.push_back(error);
        return;
    }
    // The manifest counts samples per channel while the decoded vector holds the values of all
    // channels: 1000 samples in stereo must give 2000 values.
    if (wav->sampleRate != entry.sampleRate || wav->channels != entry.channels ||
        static_cast<long long>(wav->samples.size()) != entry.samples * entry.channels) {
        problems.push_back(path + ": format or length differs from the manifest");
        return;
    }
    const auto& samples = wav->samples;
    if (samples.empty() || Rms(samples, 0, samples.size()) < kMinimumRms) {
        problems.push_back(path + ": is silent (RMS below " + std::to_string(kMinimumRms) + ")");
        return;
    }
    // Both extremes count, with -32768 caught by the <= comparison.
    if (std::any_of(samples.begin(), samples.end(), [](std::int16_t s) { return s == 32767 || s <= -32767; }))
        problems.push_back(path + ": clips");
    if (!entry.loop) return;
    if (!SeamIsSmooth(samples)) problems.push_back(path + ": the loop's end does not join its start");
    // Measured in vector values, so channels multiply in: 48000 Hz mono gives 12000.
    const auto window = static_cast<std::size_t>(kQuietWindowSeconds * wav->sampleRate * wav->channels);
    // Windows overlap by half, so a quiet stretch across a window's edge is still measured. With a
    // window of 12000 the starts are 0, 6000, 12000, and 18000 silent values in a row must hold
    // one whole window. A loop shorter than one window is not measured.
    for (std::size_t from = 0; from + window <= samples.size(); from += window / 2)
        if (Rms(samples, from, window) < kQuietWindowRms) {
            // Only the first quiet window is reported; a long gap would otherwise add a line for
            // each half window.
            problems.push_back(path + ": falls silent near sample " + std::to_string(from));
            return;
        }
}

// Indexes manifest entries for lookup by catalogue name. emplace keeps the first entry when a name
// occurs twice.
template <typename Entry>
std::map<std::string, Entry> ByName(const std::vector<Entry>& entries) {
    std::map<std::string, Entry> byName;
    for (const Entry& entry : entries) byName.emplace(entry.name, entry);
    return byName;
}

}  // namespace

std::vector<std::string> CheckAssets(const std::string& assetsFolder) {
    std::vector<std::string> problems;
    const fs::path pictures = fs::path(assetsFolder) / "pictures";
    const fs::path sounds = fs::path(assetsFolder) / "sounds";
    std::string error;

    // A failed read yields an empty map as well as an error, so the report then also lists each
    // catalogued picture as lacking.
    const auto pictureManifest = ByName(ReadPictureManifest(pictures.string(), error));
    if (!error.empty()) problems.push_back(error);
    // The catalogue drives the loop, so manifest entries it doesn't name are ignored.
    for (const PictureJob& job : AllPictures()) {
        const auto found = pictureManifest.find(job.name);
        if (found == pictureManifest.end()) {
            problems.push_back("picture manifest lacks " + job.name);
            continue;
        }
        if (found->second.width != job.width || found->second.height != job.height)
            problems.push_back("picture manifest gives " + job.name + " a size other than the generator's");
        CheckPicture(pictures, found->second, problems);
    }

    // The readers leave `error` untouched on success; without this, a picture manifest error would
    // be reported again for the sounds.
    error.clear();
    const auto soundManifest = ByName(ReadSoundManifest(sounds.string(), error));
    if (!error.empty()) problems.push_back(error);
    for (const SoundJob& job : AllSounds()) {
        const auto found = soundManifest.find(job.name);
        if (found == soundManifest.end()) {
            problems.push_back("sound manifest lacks " + job.name);
            continue;
        }
        CheckSound(sounds, found->second, problems);
    }
    return problems;
}

}  // namespace Assets
