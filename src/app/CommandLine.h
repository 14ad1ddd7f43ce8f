// The app runner's command line: what to show, how long to run, where the data lives.
#pragma once

#include <optional>
#include <string>

#include "platform/log/Log.h"

namespace App {

enum class RendererOption { Auto, Software, Accelerated };

struct Options {
    bool headless = false;   // SDL's dummy video and audio drivers, fixed 1/60 s steps
    int frames = 0;          // stop after this many presented frames; 0 runs until the window closes
    std::string dataDir;     // user data folder for the stores; empty: the default folder
    bool dev = false;        // development build behaviour, whatever the build kind
    std::string screenshot;  // PNG of the last frame
    std::string script;      // recorded touches (see InputScript.h)
    std::string assets;      // packaged assets folder; empty: the default one
    RendererOption renderer = RendererOption::Auto;
    std::optional<Engine::LogLevel> logLevel;  // the console's lowest level; unset: the build's default
};

struct CommandLineOutcome {
    std::optional<Options> options;  // set when the program should run
    int exitCode = 0;                // when not: 0 after --help, non-zero after a usage error
};

// Prints help or the usage error itself.
CommandLineOutcome ParseCommandLine(int argc, const char* const* argv);

}  // namespace App
