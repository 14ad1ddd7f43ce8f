// The browser's side of the SDL driver: the page's canvas is the window, animation frames pace the loop,
// and an idle page stops its frame loop until input, a resize, a change of visibility or the next due time.
#include "platform/sdl/SdlPlatform.h"

#include <SDL.h>
#include <emscripten.h>

namespace {

bool stopped = false;

// Wakes the frame loop once: at the due time (ms) or at the first input, resize or visibility change,
// whichever comes first. The events themselves reach SDL's own handlers as ever.
EM_JS(void, WakeOnEventOrAfter, (int ms), {
    const wake = function() {
        clearTimeout(Module.tileloopWakeTimer);
        for (const type of Module.tileloopWakeEvents) window.removeEventListener(type, wake, true);
        _tileloop_wake();
    };
    Module.tileloopWakeEvents = Module.tileloopWakeEvents ||
        ["pointerdown", "pointermove", "pointerup", "touchstart", "touchmove", "touchend", "mousedown",
         "mousemove", "mouseup", "wheel", "keydown", "keyup", "beforeinput", "input", "resize", "visibilitychange",
         "focus", "blur", "popstate", "pagehide", "pageshow"];
    for (const type of Module.tileloopWakeEvents) window.addEventListener(type, wake, {capture: true, passive: true});
    Module.tileloopWakeTimer = setTimeout(wake, ms);
});

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void tileloop_wake() {
    if (!stopped) return;
    stopped = false;
    emscripten_resume_main_loop();
}

namespace Engine::Sdl {

bool HasDisplay() { return true; }

void TuneAllocator() {}

// The canvas follows its CSS size (the page's viewport): SDL keeps the window at that size in points.
int InitVideo() { return SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER); }

// Nothing blocks in a frame. An idle frame loop (AppRunner::Idle, from World::SecondsUntilNextWork)
// stops instead of running a frame on every animation frame, and the next event or due time restarts it.
void WaitForEvent(int ms) {
    if (ms <= 0 || stopped) return;
    stopped = true;
    emscripten_pause_main_loop();
    WakeOnEventOrAfter(ms);
}

bool FramesPacedByPlatform() { return true; }

}  // namespace Engine::Sdl
