// tileloop: the desktop game. Parses the command line, opens the SDL driver and runs the frame loop.
#include "app/CommandLine.h"
#include "app/AppRunner.h"
#include "platform/log/Log.h"
#include "platform/sdl/SdlApp.h"
#include "platform/sdl/SdlPlatform.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/FolderLock.h"

namespace App {
namespace {

Engine::Sdl::SdlOptions SdlOptionsFor(const Options& options) {
    Engine::Sdl::SdlOptions sdl;
    sdl.headless = options.headless;
    sdl.renderer = options.renderer == RendererOption::Software      ? Engine::Sdl::RendererRequest::Software
                   : options.renderer == RendererOption::Accelerated ? Engine::Sdl::RendererRequest::Accelerated
                                                                     : Engine::Sdl::RendererRequest::Auto;
    return sdl;
}

}  // namespace
}  // namespace App

int main(int argc, char** argv) {
    App::CommandLineOutcome parsed = App::ParseCommandLine(argc, argv);
    if (!parsed.options) return parsed.exitCode;
    App::Options& options = *parsed.options;
    if (options.logLevel) Engine::Log::SetConsoleLevel(*options.logLevel);
    // Held for the whole run, before any store is read: a second game on the folder would save its old
    // copy of the progress over this one's.
    const std::filesystem::path folder = App::UserDataFolder(options);
    const Engine::FolderLock lock = Engine::FolderLock::Acquire(folder);
    if (lock.outcome() == Engine::FolderLock::Outcome::Busy) {
        Engine::Log::Error("Another Tileloop is already running on the data folder " + folder.string() +
                           "; this one quits without reading or writing it (close the other one first)");
        return App::kDataFolderInUseExitCode;
    }
    if (lock.outcome() == Engine::FolderLock::Outcome::Unavailable)
        Engine::Log::Warning("The data folder cannot be locked (" + lock.why() + "); a second game on it goes unseen");
    // Only with the folder held: then no other game is in the middle of a save there.
    if (lock.outcome() == Engine::FolderLock::Outcome::Held) Engine::AtomicFile::RemoveOrphanedTemps(folder);
    options.headless = options.headless || !Engine::Sdl::HasDisplay();
    const auto sdl = Engine::Sdl::SdlApp::Create(App::SdlOptionsFor(options));
    if (!sdl) return 1;
    return App::AppRunner(options, *sdl).Run();
}
