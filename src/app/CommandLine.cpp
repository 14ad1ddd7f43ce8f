// Parses the app runner's options with CLI11.
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>

#include <map>

namespace App {

// Turns the arguments into an Options value, or into an exit code when the program should not run.
// Each option is bound by reference to a field of the local options, which parse then fills;
// options not given keep the defaults of the struct. Checks and name lookups run inside parse, so
// a bad value ends in the same catch as an unknown option.
CommandLineOutcome ParseCommandLine(int argc, const char* const* argv) {
    Options options;
    CLI::App cli{"Tileloop: drag rows and columns of tiles until the board matches the picture.", "tileloop"};
    cli.add_flag("--headless", options.headless, "no window: SDL's dummy video and audio drivers, fixed 1/60 s steps");
    cli.add_option("--frames", options.frames, "stop after N frames (0: run until the window closes)")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--data-dir", options.dataDir, "user data folder for the stores (default: ~/.local/share/tileloop)");
    cli.add_flag("--dev", options.dev, "development build behaviour");
    cli.add_option("--screenshot", options.screenshot, "write a PNG of the last frame to FILE");
    // Only the file's existence is checked here; its content is parsed later, in AppRunner::Start.
    cli.add_option("--script", options.script, "feed recorded touches from FILE")->check(CLI::ExistingFile);
    cli.add_option("--assets", options.assets, "packaged assets folder")->check(CLI::ExistingDirectory);
    // Maps the typed word to the enum, ignoring case: "Software" gives RendererOption::Software,
    // and an unlisted word is a usage error.
    const std::map<std::string, RendererOption> renderers{{"auto", RendererOption::Auto},
                                                          {"software", RendererOption::Software},
                                                          {"accelerated", RendererOption::Accelerated}};
    cli.add_option("--renderer", options.renderer, "auto (default), software or accelerated")
        ->transform(CLI::CheckedTransformer(renderers, CLI::ignore_case));
    const std::map<std::string, Engine::LogLevel> levels{{"debug", Engine::LogLevel::Debug},
                                                         {"info", Engine::LogLevel::Info},
                                                         {"warning", Engine::LogLevel::Warning},
                                                         {"error", Engine::LogLevel::Error}};
    // Stays unset when not given, so the caller can tell the build's default from a chosen level.
    cli.add_option("--log-level", options.logLevel,
                   "lowest level shown on the console: debug, info, warning or error (default: info in a release "
                   "build, debug in a development one)")
        ->transform(CLI::CheckedTransformer(levels, CLI::ignore_case));
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 reports --help by exception too; exit prints the text and returns 0 for help,
        // non-zero for errors.
        return {std::nullopt, cli.exit(e)};
    }
    return {options, 0};
}

}  // namespace App
