// What a frame loop needs from a window driver. Free of SDL, so the loop builds and is tested without it.
#pragma once

#include <filesystem>

namespace Engine {

class World;
class Renderer;
class AudioBackend;

class FrameHost {
  public:
    struct Events {
        bool quit = false;       // the window was closed or the OS asked the app to end
        bool suspended = false;  // minimised or in the background: draw nothing this frame
        bool resumed = false;    // the app came back from a pause since the last pump
        bool redraw = false;     // the window's pixels were lost or resized: draw even if nothing changed
    };

    virtual ~FrameHost() = default;

    // Feeds this frame's pointer events into world.input(), sends OnApplicationPause on each change
    // of the paused state; a close does not send OnApplicationQuit (the loop does, once).
    virtual Events PumpEvents(World& world) = 0;
    // Blocks until an event arrives or `seconds` pass (used while suspended and while idle).
    virtual void WaitForEvents(double seconds) = 0;
    // Monotonic seconds.
    virtual double Now() const = 0;

    virtual Renderer& renderer() = 0;
    virtual AudioBackend& audio() = 0;
    // PNG of the canvas as the renderer drew it since its last Begin (before Present: after it the
    // back buffer is undefined).
    virtual bool SaveScreenshot(const std::filesystem::path& file) = 0;
    virtual void Present() = 0;

    virtual void SetQualityLevel(int level, int levelCount) = 0;
    virtual void SetScreenSleep(bool neverSleep) = 0;
    // True when frames are paced by the display (vsync); otherwise the loop paces them itself.
    virtual bool vsync() const = 0;
};

}  // namespace Engine
