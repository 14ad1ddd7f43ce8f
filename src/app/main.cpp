// tileloop: the desktop game. Parses the command line, opens the SDL driver and runs the frame loop.
#include "app/CommandLine.h"
#include "app/DesktopRunner.h"
#include "platform/sdl/SdlApp.h"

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
    options.headless = options.headless || !Engine::Sdl::HasDisplay();
    const auto sdl = Engine::Sdl::SdlApp::Create(App::SdlOptionsFor(options));
    if (!sdl) return 1;
    return App::DesktopRunner(options, *sdl).Run();
}
