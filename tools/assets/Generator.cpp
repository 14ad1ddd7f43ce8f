// Draws and renders the catalogue in order and records each result in its manifest.
#include "Generator.h"

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "Canvas.h"
#include "Manifest.h"
#include "Pictures.h"
#include "Sounds.h"
#include "Text.h"
#include "Wav.h"

namespace Assets {
namespace {

// Ogg Vorbis through Debian's oggenc (vorbis-tools), started without a shell. A fixed stream serial keeps
// the output the same from run to run.
bool EncodeVorbis(const std::string& wav, const std::string& ogg, std::string& error) {
    const pid_t child = fork();
    if (child == 0) {
        const char* args[] = {"oggenc", "--quiet", "--quality=4", "--serial=1", "--output", ogg.c_str(), wav.c_str(),
                              nullptr};
        execvp("oggenc", const_cast<char* const*>(args));
        _exit(127);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = ogg + ": oggenc failed (Debian's vorbis-tools installed?)";
        return false;
    }
    return true;
}

}  // namespace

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
    if (!text.Ok()) failures.push_back("font not found: " + fontPath);

    std::string error;
    std::vector<PictureEntry> pictureEntries;
    for (const PictureJob& job : AllPictures()) {
        Canvas canvas(job.width, job.height);
        job.draw(canvas, text);
        if (!canvas.SavePng((pictures / (job.name + ".png")).string(), error))
            failures.push_back(job.name + ": " + error);
        pictureEntries.push_back({job.name, job.width, job.height});
    }
    if (!WritePictureManifest(pictures.string(), pictureEntries, error)) failures.push_back(error);

    std::vector<SoundEntry> soundEntries;
    for (const SoundJob& job : AllSounds()) {
        const Buffer samples = job.render();
        // Every sound ships as Ogg Vorbis, a tenth of the bytes of its PCM, through a WAV for the encoder.
        const std::string file = job.name + ".ogg";
        const fs::path wav = sounds / (job.name + ".tmp.wav");
        if (!WriteWav(wav.string(), samples, error))
            failures.push_back(error);
        else if (!EncodeVorbis(wav.string(), (sounds / file).string(), error))
            failures.push_back(error);
        fs::remove(wav, ec);
        soundEntries.push_back({job.name, file, kSampleRate, 1, static_cast<long long>(samples.size()), job.loop});
    }
    if (!WriteSoundManifest(sounds.string(), soundEntries, error)) failures.push_back(error);
    return failures;
}

}  // namespace Assets
