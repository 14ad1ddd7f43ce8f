// What the SDL driver does differently in the browser: the desktop's in SdlPlatform.cpp, the browser's in
// SdlPlatform.web.cpp (the build takes one).
#pragma once

namespace Engine::Sdl {

// True when there is a screen to open a window on: an X11 or Wayland display named in the environment;
// always in the browser (the page's canvas).
bool HasDisplay();

// Sets up the allocator for the run's large, short-lived blocks (pictures, sounds); before SDL starts.
void TuneAllocator();
// SDL_Init of video, events and timer; SDL's result.
int InitVideo();
// Blocks until an event arrives or ms pass. The browser never blocks: its page paces the frames.
void WaitForEvent(int ms);
// True when the platform paces frames itself (the browser's animation frames), whatever the renderer says.
bool FramesPacedByPlatform();

}  // namespace Engine::Sdl
