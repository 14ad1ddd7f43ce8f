// tileloop-assets: regenerates the game's pictures and sounds, or checks an existing assets folder.
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Checker.h"
#include "Generator.h"

namespace {

// Turns the command line into one folder and one mode, then runs generation and checking, passing
// both problem lists through Report. The exit status is 0 when all went well, 1 for problems or a
// failed library start, and 2 for bad arguments.
void Usage() {
    std::fprintf(stderr,
                 "usage: tileloop-assets [--out DIR]   generate into DIR/pictures and DIR/sounds, then check them\n"
                 "                                     (DIR defaults to the source tree's assets folder)\n"
                 "       tileloop-assets --check DIR   only check DIR\n");
}

int Report(const std::vector<std::string>& problems, const char* what, const std::string& folder) {
    for (const auto& problem : problems) std::fprintf(stderr, "%s\n", problem.c_str());
    if (!problems.empty()) {
        std::fprintf(stderr, "%s %s: %zu problem(s)\n", what, folder.c_str(), problems.size());
        return 1;
    }
    std::printf("%s %s: ok\n", what, folder.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string folder = TILELOOP_ASSETS_DIR;
    bool checkOnly = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--out" || arg == "--check") && i + 1 < argc) {
            // The last option wins for both mode and folder: "--out a --check b" only checks b. An
            // option without a value falls through to the usage text.
            checkOnly = arg == "--check";
            folder = argv[++i];
        } else {
            Usage();
            return 2;
        }
    }

    // IMG_Init returns a mask of loaded formats, so the PNG bit is tested rather than the whole
    // value.
    if (TTF_Init() != 0 || (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
        std::fprintf(stderr, "cannot start SDL_ttf or SDL_image\n");
        return 1;
    }
    int status = 0;
    if (!checkOnly) status = Report(Assets::GenerateAssets(folder, TILELOOP_ASSET_FONT), "generate", folder);
    // A failed generation keeps its status and skips the check.
    if (status == 0) status = Report(Assets::CheckAssets(folder), "check", folder);
    IMG_Quit();
    TTF_Quit();
    return status;
}
