// The desktop's allocator tuning, video start-up and blocking event wait.
#include "platform/sdl/SdlPlatform.h"

#include <SDL.h>
#include <malloc.h>

#include <cstdlib>

namespace Engine::Sdl {
namespace {

bool EnvSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

}  // namespace

bool HasDisplay() { return EnvSet("DISPLAY") || EnvSet("WAYLAND_DISPLAY"); }

void TuneAllocator() {
    // Pictures, their scaled copies and decoded sounds are large blocks made and freed as screens change.
    // A fixed mmap threshold gives each its own mapping, returned when it is freed; glibc's sliding one
    // would soon put them on the heap, whose freed middle is never given back.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    mallopt(M_TRIM_THRESHOLD, 256 * 1024);
    // The worker threads' few allocations (decoding pictures) share the main arena instead of each
    // keeping an arena of its own resident for the rest of the run.
    mallopt(M_ARENA_MAX, 1);
}

// SDL opens an X input method at start-up, and Xlib's local one parses the locale's whole compose
// table for it (about a third of start-up). The game takes no typed text, so, unless the user names a
// compose file, SDL starts with an empty one; the variable is gone again before anything is launched.
int InitVideo() {
    const bool skipCompose = !std::getenv("XCOMPOSEFILE");
    if (skipCompose) setenv("XCOMPOSEFILE", "/dev/null", 0);
    const int result = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
    if (skipCompose) unsetenv("XCOMPOSEFILE");
    return result;
}

void WaitForEvent(int ms) {
    if (ms > 0) SDL_WaitEventTimeout(nullptr, ms);
}

bool FramesPacedByPlatform() { return false; }

}  // namespace Engine::Sdl
