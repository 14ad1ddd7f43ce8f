// Draws and renders the catalogue in order and records each result in its manifest.
#include "Generator.h"

#include <filesystem>

#include "Canvas.h"
#include "Manifest.h"
#include "Pictures.h"
#include "Sounds.h"
#include "Text.h"
#include "Wav.h"

namespace Assets {

// Renders each catalogued picture and sound to a file, then writes one manifest per folder from
// the entries gathered on the way. Problems with single items are collected and the run continues,
// so an empty result means no failure was recorded.
std::vector<std::string> GenerateAssets(const std::string& assetsFolder, const std::string& fontPath) {
    namespace fs = std::filesystem;
    std::vector<std::string> failures;
    const fs::path pictures = fs::path(assetsFolder) / "pictures";
    const fs::path sounds = fs::path(assetsFolder) / "sounds";
    std::error_code ec;
    fs::create_directories(pictures, ec);
    fs::create_directories(sounds, ec);
    if (ec) return {"cannot create folders under " + assetsFolder + ": " + ec.message()};

    const TextRenderer text(fontPath);
    // A missing font is only noted, and the pictures are still drawn with this renderer.
    if (!text.Ok()) failures.push_back("font not found: " + fontPath);

    std::string error;
    std::vector<PictureEntry> pictureEntries;
    for (const PictureJob& job : AllPictures()) {
        Canvas canvas(job.width, job.height);
        job.draw(canvas, text);
        if (!canvas.SavePng((pictures / (job.name + ".png")).string(), error))
            failures.push_back(job.name + ": " + error);
        // Recorded even when saving failed, so the manifest lists the full catalogue.
        pictureEntries.push_back({job.name, job.width, job.height});
    }
    if (!WritePictureManifest(pictures.string(), pictureEntries, error)) failures.push_back(error);

    std::vector<SoundEntry> soundEntries;
    for (const SoundJob& job : AllSounds()) {
        const Buffer samples = job.render();
        if (!WriteWav((sounds / (job.name + ".wav")).string(), samples, error)) failures.push_back(error);
        // With one channel, the buffer's size is also the sample count per channel that the
        // manifest needs.
        soundEntries.push_back({job.name, kSampleRate, 1, static_cast<long long>(samples.size()), job.loop});
    }
    if (!WriteSoundManifest(sounds.string(), soundEntries, error)) failures.push_back(error);
    return failures;
}

}  // namespace Assets
