// SDL start-up, the window and renderer choice, the event pump, the lifecycle filter and screenshots.
#include "platform/sdl/SdlApp.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <optional>

#include "platform/input/Key.h"
#include "platform/log/Log.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlPlatform.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/storage/FileBackedPrefs.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/threads/MainThread.h"
#include "platform/world/World.h"

namespace Engine::Sdl {
namespace {

// One wake event in the queue at a time, however many threads queue work. Cleared after a frame's
// events are read and before its Update runs what was queued, so work queued later pushes a new one.
std::atomic<bool> g_wakePending{false};

void WakeFromOtherThread() {
    // exchange returns the old value, so of several threads arriving together only one pushes an
    // event.
    if (g_wakePending.exchange(true)) return;
    SDL_Event event{};
    // Handle has no case for this event: its arrival is all that matters, and the queued work
    // travels separately.
    event.type = SDL_USEREVENT;
    SDL_PushEvent(&event);
}

constexpr int kAudioRate = 48000;
constexpr int kAudioChannels = 2;
constexpr int kAudioChunk = 1024;

// Call it straight after the failure, as a later SDL call may replace the error text.
std::string SdlError(const char* what) { return std::string(what) + ": " + SDL_GetError(); }

// Stores are written here because on phones the app may be killed soon after these events.
void FlushStores() {
    // Either store may not exist yet or any more, so each is checked on its own.
    if (PlayerPrefs* prefs = PlayerPrefs::Current()) prefs->Save();
    if (FileBackedPrefs* prefs = FileBackedPrefs::Current()) prefs->Flush();
}

// The keys the game reads; the others are not passed on.
std::optional<Key> KeyOf(SDL_Keycode code) {
    // These are key codes, which follow the keyboard layout, not physical key positions.
    switch (code) {
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_AC_BACK:
            return Key::Back;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_u:
            return Key::U;
        case SDLK_y:
            return Key::Y;
        case SDLK_r:
            return Key::R;
        case SDLK_h:
            return Key::H;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Enter;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_d:
            return Key::D;
        case SDLK_e:
            return Key::E;
        case SDLK_m:
            return Key::M;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        default:
            // Relies on the digits being consecutive both in SDL's codes and in Key: SDLK_7
            // becomes Digit0 + 7.
            if (code >= SDLK_0 && code <= SDLK_9)
                return static_cast<Key>(static_cast<int>(Key::Digit0) + (code - SDLK_0));
            // SDL numbers keypad 1 to 9 in a row with 0 after the 9, so the range starts from
            // Digit1 and keypad 0 has its own test below.
            if (code >= SDLK_KP_1 && code <= SDLK_KP_9)
                return static_cast<Key>(static_cast<int>(Key::Digit1) + (code - SDLK_KP_1));
            if (code == SDLK_KP_0) return Key::Digit0;
            return std::nullopt;
    }
}

}  // namespace

std::unique_ptr<SdlApp> SdlApp::Create(const SdlOptions& options) {
    TuneAllocator();
    std::unique_ptr<SdlApp> app(new SdlApp());
    // A failed Open may leave some parts made. Dropping the app runs the destructor, which copes
    // with any of them being absent.
    if (!app->Open(options)) return nullptr;
    return app;
}

// The order matters: hints before SDL starts, the window and raw renderer before the objects that
// use them, and the audio object last. Missing PNG or font support only logs a warning; failing to
// start video or to get any renderer ends the start-up.
bool SdlApp::Open(const SdlOptions& options) {
    // One physical touch must be one touch: no mouse events made from touches and no touches from the mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // SDL picks its drivers when a subsystem starts, so these must be set before InitVideo and
    // OpenAudio.
    if (options.headless) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    }
    if (InitVideo() != 0) {
        Log::Error(SdlError("SDL could not start"));
        return false;
    }
    // Set before anything below can fail, so that the destructor shuts SDL down on those paths
    // too.
    _sdlStarted = true;
    MainThread::SetWaker(&WakeFromOtherThread);
    _ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
    // SDL keeps this raw pointer, so the filter has to be removed before the app is destroyed.
    SDL_SetEventFilter(&SdlApp::FilterEvent, this);
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0)
        Log::Warning(std::string("SDL_image without PNG: ") + IMG_GetError());
    if (TTF_Init() != 0) Log::Warning(std::string("SDL_ttf could not start: ") + TTF_GetError());

    // The dummy driver can also be selected from outside, by SDL's environment variable, and then
    // counts as headless here.
    const bool dummyVideo = options.headless || std::string_view(SDL_GetCurrentVideoDriver()) == "dummy";
    const bool gpu = HasGpuDevice();
    // The probe makes a window and an OpenGL context, so it runs only for an Auto request with a
    // real display and a GPU device.
    const bool probe = options.renderer == RendererRequest::Auto && !dummyVideo && gpu;
    const RendererDecision decision =
        ChooseRenderer(options.renderer, dummyVideo, gpu, probe ? ProbeGlRenderer() : std::nullopt);
    bool ok = CreateWindowAndRenderer(options, decision.kind);
    if (!ok && decision.kind == RendererKind::Accelerated) {
        Log::Warning("Accelerated renderer failed, falling back to the software renderer");
        // The failed attempt may have left a window open; it is closed first, or the second
        // attempt would overwrite the pointer to it.
        DestroyWindowAndRenderer();
        ok = CreateWindowAndRenderer(options, RendererKind::Software);
    }
    if (!ok) return false;
    Log::Info(std::string("Renderer: ") + (_rendererKind == RendererKind::Software ? "software" : "accelerated") +
              " (" + decision.reason + ")" + (_vsync ? ", vsync" : ""));
    UpdateInputLetterbox();
    _renderer = std::make_unique<SdlRenderer>(_sdlRenderer);
    // Made even when the device opens later or not at all, so audio() has an object to return from
    // the start.
    _audio = std::make_unique<SdlAudio>();
    if (!options.audioAfterFirstFrame) OpenAudio();
    return true;
}

// On failure the window may already exist and is left in place: the caller's fallback or the
// destructor removes it.
bool SdlApp::CreateWindowAndRenderer(const SdlOptions& options, RendererKind kind) {
    const bool software = kind == RendererKind::Software;
    // The software renderer draws into the window surface; with acceleration on, SDL would present
    // that surface through an OpenGL context, which is what costs the memory.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, software ? "0" : "1");
    // Without a real display the requested window size is ignored and the window is 1080 x 1920.
    const bool dummy = std::string_view(SDL_GetCurrentVideoDriver()) == "dummy";
    const int width = dummy ? static_cast<int>(kLogicalSize.x) : options.windowWidth;
    const int height = dummy ? static_cast<int>(kLogicalSize.y) : options.windowHeight;
    // With high DPI allowed, the output can have more pixels than the window has points. Window
    // sizes and mouse positions here are in points.
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    _window =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!_window) {
        Log::Error(SdlError("Could not open the window"));
        return false;
    }
    const Uint32 rendererFlags =
        SDL_RENDERER_TARGETTEXTURE |
        (software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    _sdlRenderer = SDL_CreateRenderer(_window, -1, rendererFlags);
    if (!_sdlRenderer) {
        Log::Error(SdlError(software ? "Software renderer failed" : "Accelerated renderer failed"));
        return false;
    }
    // Records what SDL really created rather than what was asked for, since the flags are only a
    // request.
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(_sdlRenderer, &info);
    _rendererKind = (info.flags & SDL_RENDERER_SOFTWARE) ? RendererKind::Software : RendererKind::Accelerated;
    // The software renderer may report vsync, but its window-surface updates are not paced by the display.
    _vsync = FramesPacedByPlatform() ||
             (_rendererKind == RendererKind::Accelerated && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0);
    return true;
}

// The renderer goes before the window it draws to. Clearing both pointers lets this run again, as
// it does when the destructor follows a fallback.
void SdlApp::DestroyWindowAndRenderer() {
    if (_sdlRenderer) SDL_DestroyRenderer(_sdlRenderer);
    if (_window) SDL_DestroyWindow(_window);
    _sdlRenderer = nullptr;
    _window = nullptr;
}

void SdlApp::OpenAudio() {
    // Set before the attempt, so that a failure is not tried again at every Present.
    _audioTried = true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(SdlError("No audio device, playing silently"));
        // The subsystem did not start, so there is nothing to quit later and _audioToQuit stays
        // false.
        _audio->DeviceFailed();
        return;
    }
    // Here the subsystem runs but may have no device; WaitForEvents then shuts it down at a long
    // enough wait.
    _audioToQuit = !_audio->OpenDevice(kAudioRate, kAudioChannels, kAudioChunk);
}

SdlApp::~SdlApp() {
    _audio.reset();     // closes the device before the audio subsystem goes
    _renderer.reset();  // textures and fonts before their renderer
    DestroyWindowAndRenderer();
    if (_sdlStarted) {
        // Other threads may still queue work, and FilterEvent holds a pointer to this app, so both
        // hooks are removed before SDL quits.
        MainThread::SetWaker(nullptr);
        SDL_SetEventFilter(nullptr, nullptr);
        TTF_Quit();
        IMG_Quit();
        SDL_Quit();
    }
}

// SDL calls this as an event is added to the queue, before PumpEvents reads it. On phones the
// system may suspend the app before the next pump, so saving and the background flag cannot wait
// for Handle.
int SdlApp::FilterEvent(void* self, SDL_Event* event) {
    auto* app = static_cast<SdlApp*>(self);
    switch (event->type) {
        case SDL_APP_WILLENTERBACKGROUND:
            app->_inBackground.store(true);
            FlushStores();
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            app->_inBackground.store(false);
            break;
        case SDL_APP_TERMINATING:
            FlushStores();
            break;
        default:
            break;
    }
    return 1;  // every event still reaches the pump
}

FrameHost::Events SdlApp::PumpEvents(World& world) {
    Events events;
    SDL_Event event;
    while (SDL_PollEvent(&event)) Handle(event, world, events);
    g_wakePending.store(false);
    // Compared once after the whole queue is read, so several resizes in one frame reach the world
    // as one change. The first pump also hands over the initial size this way.
    if (world.screenSize != _logicalSize) {
        world.screenSize = _logicalSize;
        events.redraw = true;
    }
    // The tracker knows only the events already handled; the flag also covers a move to the
    // background that the filter saw after the queue was emptied.
    events.suspended = _pause.suspended() || _inBackground.load();
    return events;
}

// The time spent quitting audio comes out of the wait: if a 0.5 s wait loses 0.1 s to it, 0.4 s
// remain. Should quitting take longer than the wait, the remainder is passed on as 0.
void SdlApp::WaitForEvents(double seconds) {
    constexpr double kLongEnoughToQuitAudio = 0.2;  // the hot-plug thread sleeps 0.1 s at a time
    if (_audioToQuit && seconds >= kLongEnoughToQuitAudio) {
        const double start = Now();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        _audioToQuit = false;
        seconds -= Now() - start;
    }
    WaitForEvent(seconds > 0 ? static_cast<int>(seconds * 1000) : 0);
}

// The counter starts at an arbitrary point, so only differences between two readings mean
// anything.
double SdlApp::Now() const { return static_cast<double>(SDL_GetPerformanceCounter()) / _ticksPerSecond; }

// Apply answers nullopt when there is nothing to tell the world. Otherwise true pauses it, while
// false resumes it and is reported to the frame loop as well.
void SdlApp::Signal(LifecycleSignal signal, World& world, Events& events) {
    const std::optional<bool> paused = _pause.Apply(signal);
    if (!paused) return;
    world.SendApplicationPause(*paused);
    if (!*paused) events.resumed = true;
}

// Flags in events are only ever set here, never cleared, so the results of all events in one pump
// add up whatever their order.
void SdlApp::Handle(const SDL_Event& event, World& world, Events& events) {
    Input& input = world.input();
    switch (event.type) {
        case SDL_QUIT:
        // FilterEvent has already saved the stores for the terminating event; here it only ends
        // the loop.
        case SDL_APP_TERMINATING:
            events.quit = true;
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            Signal(LifecycleSignal::EnteredBackground, world, events);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            Signal(LifecycleSignal::EnteredForeground, world, events);
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    events.quit = true;
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    Signal(LifecycleSignal::Minimized, world, events);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    Signal(LifecycleSignal::Restored, world, events);
                    events.redraw = true;
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                    events.redraw = true;
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    input.ShiftUp();  // its release goes to another window
                    Signal(LifecycleSignal::FocusLost, world, events);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    Signal(LifecycleSignal::FocusGained, world, events);
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    // Done at once rather than after the pump, so pointer events later in the same
                    // queue are mapped with the new size.
                    UpdateInputLetterbox();
                    events.redraw = true;
                    break;
                default:
                    break;
            }
            break;
        // Typed characters arrive here with layout and input method applied, while SDL_KEYDOWN
        // reports the key itself, so one press can deliver both.
        case SDL_TEXTINPUT:
            input.TextTyped(event.text.text);
            break;
        case SDL_KEYUP:
            if (event.key.keysym.sym == SDLK_LSHIFT || event.key.keysym.sym == SDLK_RSHIFT) {
                // The other Shift key may still be down.
                if ((event.key.keysym.mod & KMOD_SHIFT) == 0) input.ShiftUp();
            }
            break;
        case SDL_KEYDOWN:
            if (event.key.keysym.sym == SDLK_LSHIFT || event.key.keysym.sym == SDLK_RSHIFT) input.ShiftDown();
            // A held key counts as one press: the repeats the system generates are dropped.
            if (event.key.repeat) break;
            if (const std::optional<Key> key = KeyOf(event.key.keysym.sym))
                input.KeyDown(*key, (event.key.keysym.mod & KMOD_SHIFT) != 0);
            break;
        // Mouse events that SDL made from touches carry SDL_TOUCH_MOUSEID; the finger events feed those.
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
            // Remembered so that a release whose press was never taken here is ignored.
            _mouseDown = true;
            input.PointerDown(WindowToLogical(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
            break;
        case SDL_MOUSEMOTION:
            // While a finger is down it owns the pointer, and mouse movement must not drag it
            // elsewhere. With no finger down, movement is passed on even when no button is held.
            if (event.motion.which == SDL_TOUCH_MOUSEID || _finger) break;
            input.PointerMove(WindowToLogical(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || !_mouseDown) break;
            _mouseDown = false;
            input.PointerUp(WindowToLogical(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const SDL_TouchFingerEvent& finger = event.tfinger;
            if (finger.touchId == SDL_MOUSE_TOUCHID) break;  // touches SDL made from the mouse
            // Only a finger going down can claim the touch. If a second finger is still resting
            // when the first lifts, its movements stay ignored until it is lifted and put down
            // again.
            if (event.type == SDL_FINGERDOWN && !_finger) _finger = finger.fingerId;
            if (!_finger || *_finger != finger.fingerId) break;  // only the first finger is the touch
            int w = 0, h = 0;
            SDL_GetWindowSize(_window, &w, &h);
            // SDL gives finger positions as fractions of the window: x = 0.25 in a window 540
            // points wide is 135 points, which then maps like a mouse position.
            const Vec2 p = WindowToLogical(finger.x * static_cast<float>(w), finger.y * static_cast<float>(h));
            if (event.type == SDL_FINGERDOWN)
                input.PointerDown(p);
            else if (event.type == SDL_FINGERMOTION)
                input.PointerMove(p);
            else {
                input.PointerUp(p);
                // Released after the position was passed on, so the next finger to go down can
                // become the touch.
                _finger.reset();
            }
            break;
        }
        default:
            break;
    }
}

void SdlApp::UpdateInputLetterbox() {
    int w = 0, h = 0;
    SDL_GetWindowSize(_window, &w, &h);
    // Each side is kept at 1 or more, so Fit is not given an empty size when the window reports 0.
    const Vec2 window{static_cast<float>(std::max(w, 1)), static_cast<float>(std::max(h, 1))};
    // The logical size is the window's own size, so Fit gets the same size twice: a 540 x 960
    // window has a 540 x 960 logical screen. PumpEvents passes it to the world.
    _logicalSize = window;
    _inputBox = Letterbox::Fit(_logicalSize, window);
}

Renderer& SdlApp::renderer() { return *_renderer; }
AudioBackend& SdlApp::audio() { return *_audio; }

// Reads back what has been drawn to the current render target, so it belongs after drawing and
// before Present: SDL does not promise the contents once they are presented.
bool SdlApp::SaveScreenshot(const std::filesystem::path& file) {
    if (_inBackground.load()) {
        Log::Error("No screenshot while the app is in the background: " + file.string());
        return false;
    }
    const AreaRect canvas = _renderer->canvas();
    // Rounded to the nearest pixel, as a plain cast would cut 10.6 down to 10.
    SDL_Rect rect{static_cast<int>(std::lround(canvas.x)), static_cast<int>(std::lround(canvas.y)),
                  static_cast<int>(std::lround(canvas.width)), static_cast<int>(std::lround(canvas.height))};
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, rect.w, rect.h, 32, SDL_PIXELFORMAT_RGBA32);
    // Each step runs only if the one before it worked, so a surface that could not be made is
    // never read into. SDL_FreeSurface below accepts null.
    bool ok = surface &&
              SDL_RenderReadPixels(_sdlRenderer, &rect, SDL_PIXELFORMAT_RGBA32, surface->pixels, surface->pitch) == 0 &&
              IMG_SavePNG(surface, file.string().c_str()) == 0;
    if (ok)
        Log::Info("Screenshot written to " + file.string());
    else
        Log::Error("Could not write the screenshot " + file.string() + ": " + SDL_GetError());
    SDL_FreeSurface(surface);
    return ok;
}

// In the background this returns before the audio step too, so a device not yet tried is opened at
// the first frame really presented.
void SdlApp::Present() {
    if (_inBackground.load()) return;  // the renderer must not be used once the app is going to the background
    SDL_RenderPresent(_sdlRenderer);
    // Probing sound servers and devices takes a while: the first frame is not kept waiting for it.
    if (!_audioTried) OpenAudio();
}

void SdlApp::SetQualityLevel(int level, int levelCount) {
    // Goes to the drawing wrapper alone; the window and the SDL renderer stay as they are, so the
    // level can change while running.
    _renderer->SetQuality(RenderQuality::ForLevel(level, levelCount));
}

void SdlApp::SetScreenSleep(bool neverSleep) {
    // Start-up allows the screen saver by hint, so the screen may sleep until this is called with
    // true.
    if (neverSleep)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

}  // namespace Engine::Sdl
