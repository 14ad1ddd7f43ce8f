// The browser's side of the SDL driver: the page's canvas is the window, animation frames pace the loop.
#include "platform/sdl/SdlPlatform.h"

#include <SDL.h>

namespace Engine::Sdl {

bool HasDisplay() { return true; }

void TuneAllocator() {}

// The canvas follows its CSS size (the page's viewport): SDL keeps the window at that size in points.
int InitVideo() { return SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER); }

// Nothing blocks in a frame: the next animation frame comes when the browser gives it.
void WaitForEvent(int) {}

bool FramesPacedByPlatform() { return true; }

}  // namespace Engine::Sdl
