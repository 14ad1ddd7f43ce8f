// The SDL2 driver: window, renderer choice, event pump, app lifecycle, audio device and screenshots.
#pragma once

#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/sdl/FrameHost.h"
#include "platform/sdl/Letterbox.h"
#include "platform/sdl/PauseTracker.h"
#include "platform/sdl/RendererChoice.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace Engine::Sdl {

class SdlRenderer;
class SdlAudio;

struct SdlOptions {
    bool headless = false;  // dummy video and audio drivers; the window is the logical size
    RendererRequest renderer = RendererRequest::Auto;
    int windowWidth = 540;  // window points when not headless
    int windowHeight = 960;
    std::string title = "Tileloop";
    // Open the audio device once the first frame is presented rather than before it; voices asked for
    // meanwhile start then (SdlAudio).
    bool audioAfterFirstFrame = true;
};

class SdlApp final : public FrameHost {
  public:
    // The headless window's size. A real window's logical screen is its own size in points, so the
    // screens lay out for its shape and size (World::screenSize follows every resize).
    static constexpr Vec2 kLogicalSize{1080, 1920};

    // nullptr (with a logged error) when SDL, the window or every renderer failed. One at a time.
    static std::unique_ptr<SdlApp> Create(const SdlOptions& options);
    ~SdlApp() override;
    SdlApp(const SdlApp&) = delete;
    SdlApp& operator=(const SdlApp&) = delete;

    // FrameHost
    Events PumpEvents(World& world) override;
    void WaitForEvents(double seconds) override;
    double Now() const override;
    Renderer& renderer() override;
    AudioBackend& audio() override;
    bool SaveScreenshot(const std::filesystem::path& file) override;
    void Present() override;
    void SetQualityLevel(int level, int levelCount) override;
    void SetScreenSleep(bool neverSleep) override;
    bool vsync() const override { return _vsync; }

    RendererKind rendererKind() const { return _rendererKind; }
    const Letterbox& inputLetterbox() const { return _inputBox; }

  private:
    SdlApp() = default;
    bool Open(const SdlOptions& options);
    bool CreateWindowAndRenderer(const SdlOptions& options, RendererKind kind);
    void DestroyWindowAndRenderer();
    void OpenAudio();
    void Handle(const SDL_Event& event, World& world, Events& events);
    void Signal(LifecycleSignal signal, World& world, Events& events);
    void UpdateInputLetterbox();
    Vec2 WindowToLogical(float x, float y) const { return _inputBox.ToLogical({x, y}); }
    static int FilterEvent(void* self, SDL_Event* event);

    SDL_Window* _window = nullptr;
    SDL_Renderer* _sdlRenderer = nullptr;
    std::unique_ptr<SdlRenderer> _renderer;
    std::unique_ptr<SdlAudio> _audio;
    RendererKind _rendererKind = RendererKind::Software;
    bool _vsync = false;
    bool _sdlStarted = false;
    bool _audioTried = false;
    // No sound device: the audio subsystem (and its hot-plug thread, which polls) goes at the first long
    // idle wait, where waiting for that thread to stop costs nothing visible.
    bool _audioToQuit = false;

    Letterbox _inputBox;
    Vec2 _logicalSize = kLogicalSize;
    PauseTracker _pause;
    std::optional<long long> _finger;  // the SDL finger that acts as the first touch
    bool _mouseDown = false;
    // Set by the event filter, possibly on the OS's thread, before the pump sees the event.
    std::atomic<bool> _inBackground{false};
    double _ticksPerSecond = 1;
};

}  // namespace Engine::Sdl
