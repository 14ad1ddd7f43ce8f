// The app's frame loop and the set-up and shutdown around it.
#include "app/AppRunner.h"

#include <algorithm>
#include <chrono>
#include <system_error>
#include <thread>
#include <utility>

#include "app/Scenes.h"
#include "framework/services/LocalizationManager.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioListener.h"
#include "platform/log/Log.h"
#include "platform/ui/FontMetrics.h"
#include "platform/ui/Renderer.h"

namespace App {
namespace {

// Taken during static initialisation, as close to the process start as the program can see.
const auto kProcessStart = std::chrono::steady_clock::now();

// The frame length Pace fills up to, and the shortest wait for which Idle sleeps on events.
constexpr double kWindowedFrameSeconds = 1.0 / 60.0;
// Passed to WaitForEvents on each suspended pass, so the loop does not spin while the app is in
// the background.
constexpr double kSuspendedWaitSeconds = 0.1;

// Called while _resources is being initialised, ahead of the stores, so the user data folder is
// created before they are given paths in it. A folder that cannot be created is logged and the
// start goes on.
Engine::Resources::Roots RootsFor(const Options& options) {
    Engine::Resources::Roots roots = Engine::Resources::DefaultRoots();
    if (!options.assets.empty()) {
        // One option moves both roots: packaged assets and the data folder are then the same
        // place.
        roots.assets = options.assets;
        roots.dataFolder = options.assets;
    }
    roots.userDataFolder = UserDataFolder(options);
    std::error_code error;
    std::filesystem::create_directories(roots.userDataFolder, error);
    if (error)
        Engine::Log::Error("Could not create the user data folder " + roots.userDataFolder.string() + ": " +
                           error.message());
    return roots;
}

}  // namespace

std::filesystem::path UserDataFolder(const Options& options) {
    return options.dataDir.empty() ? Engine::Resources::DefaultRoots().userDataFolder
                                   : std::filesystem::path(options.dataDir);
}

// Members are initialised in the header's order: _resources first, since the stores take their
// paths from its roots, and _servicesScope after everything OwnServices points at. The world comes
// last, so its objects find the services installed from their creation to their destruction.
AppRunner::AppRunner(const Options& options, Engine::FrameHost& host)
    : _options(options),
      _host(host),
      _resources(RootsFor(options)),
      _application(_resources.roots().userDataFolder),
      _playerPrefs(_resources.roots().userDataFolder / kPlayerPrefsFile),
      _filePrefs(_resources.roots().userDataFolder / kFilePrefsFile),
      _assets(_resources.roots().assets),
      _consentDialog(&_filePrefs),
      _trackingAuthorization(&_filePrefs),
      _notifications(_resources.roots().userDataFolder / Engine::LocalNotificationService::kFileName),
      _analyticsSdks(_resources.roots().userDataFolder),
      _servicesScope(OwnServices()) {
    Engine::AudioListener::Apply();
    if (options.dev) _application.SetDevelopmentBuildForTests(true);
    // Both listeners capture this, which is why the destructor takes them off again.
    _application.SetQualityListener([this](int level, bool) {
        _host.SetQualityLevel(level, static_cast<int>(_application.qualityNames().size()));
    });
    _application.SetScreenSleepListener([this](bool neverSleep) { _host.SetScreenSleep(neverSleep); });
    // Hands the host the level already in force, without waiting for a change to trigger the
    // listener.
    _host.SetQualityLevel(_application.qualityLevel(), static_cast<int>(_application.qualityNames().size()));
    // The house ads speak the player's language, from the texts the game has loaded.
    _adNetwork.SetTexts([](std::string_view key, std::string_view english) {
        return Korvo::LocalizationManager::FindLocalizedValue(key).value_or(std::string(english));
    });
}

// Clears the listeners before the members go, so nothing that happens while the world is destroyed
// can call back into a half-destroyed runner.
AppRunner::~AppRunner() {
    _application.SetQualityListener({});
    _application.SetScreenSleepListener({});
}

// Collects plain pointers to the runner's own members and the host's parts; nothing changes owner.
// It runs during construction, so it may only touch members declared above _servicesScope.
Engine::Services AppRunner::OwnServices() {
    Engine::Services services;
    services.application = &_application;
    services.resources = &_resources;
    services.assets = &_assets;
    services.templates = &_templates;
    services.fonts = &_host.renderer().fontMetrics();
    services.audio = &_host.audio();
    services.playerPrefs = &_playerPrefs;
    services.korvoPrefs = &_filePrefs;
    services.consentDialog = &_consentDialog;
    services.trackingAuthorization = &_trackingAuthorization;
    services.crossPromotion = &_crossPromotion;
    services.adNetwork = &_adNetwork;
    services.adImpressions = &_adNetwork;
    // No store review flow without the real SDKs: the rate manager opens the game's own dialog instead.
    services.localNotifications = &_notifications;
    services.share = &_share;
    _analyticsSdks.Install(services);
    services.http = _http.get();
    return services;
}

// Finish runs even when Start fails, because it is the one place that picks the exit code.
int AppRunner::Run() {
    if (!Start()) return Finish();
    while (Frame()) {
    }
    return Finish();
}

// Returns false in three cases. A bad script or an absent first scene sets _startFailed, which
// Finish turns into exit code 2; a quit during the scene load sets _quitAtStart and keeps the
// application's own code.
bool AppRunner::Start() {
    if (!_options.script.empty()) {
        InputScript::ParseOutcome loaded = InputScript::Load(_options.script);
        if (!loaded) {
            Engine::Log::Error("Bad input script: " + loaded.error);
            _startFailed = true;
            return false;
        }
        _script = std::move(loaded.script);
    }
    RegisterScenes(_world);
    if (!_world.HasScene(kFirstScene)) {
        Engine::Log::Error(std::string("No scene named ") + kFirstScene);
        _startFailed = true;
        return false;
    }
    _world.LoadSceneNow(kFirstScene);
    // A quit asked for while the first scene was built (an unusable settings record) ends the run here:
    // no frame, no quit message and nothing written; the stores never learnt their mode.
    _quitAtStart = _application.quitRequested();
    return !_quitAtStart;
}

// Returns false when the run is over. A quit event ends it before the world is stepped, while a
// suspended pass returns true without raising _frame, so it does not count towards the frame
// limit.
bool AppRunner::Frame() {
    const Engine::FrameHost::Events events = _host.PumpEvents(_world);
    if (events.quit) return false;
    // Noted before the suspended check, so both flags survive until the next frame that really
    // runs.
    if (events.resumed) _zeroNextStep = true;
    if (events.resumed || events.redraw) _forceDraw = true;
    if (events.suspended) {
        // The exchange makes the flush happen once on entering suspension, not on every waiting
        // pass.
        if (!std::exchange(_suspended, true)) _analyticsSdks.Flush();
        _host.WaitForEvents(kSuspendedWaitSeconds);
        return true;
    }
    _suspended = false;
    const double frameStart = _host.Now();
    // Fed by frame number and ahead of Update, so recorded touches meet the same frame in each
    // replay.
    _script.Feed(_frame, _world.input(), _world.screenSize);
    _world.clock().SetPreviousFrameDrawn(_drewLastFrame);
    const Step step = NextStep(frameStart);
    _world.BeginFrame(step.seconds, step.slept);
    _world.Update();
    // Asked after Update, so a quit requested during this frame's updates still makes it the last
    // one and gets its screenshot.
    const bool last = IsLastFrame();
    const bool shoot = last && !_options.screenshot.empty();
    // Nothing visible changed: nothing drawn, nothing presented.
    _drewLastFrame = _renderSystem.RenderIfChanged(_world, _host.renderer(), std::exchange(_forceDraw, false) || shoot);
    if (shoot) _screenshotTaken = _host.SaveScreenshot(_options.screenshot);
    if (_drewLastFrame) _host.Present();
    if (_frame == 0) {
        const auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - kProcessStart);
        Engine::Log::Info("First frame presented " + std::to_string(ms.count()) + " ms after start");
    }
    _world.EndFrame();
    ++_frame;
    // A quit requested after last was worked out is caught here; Finish then draws and saves the
    // screenshot.
    if (last || _application.quitRequested()) return false;
    if (_drewLastFrame)
        Pace(frameStart);
    else
        Idle(frameStart);
    return true;
}

int AppRunner::Finish() {
    if (_startFailed) return 2;
    if (_quitAtStart) return _application.exitCode();
    // A close or a quit at the end of a frame leaves the last frame unsaved: draw it once more.
    if (!_options.screenshot.empty() && !_screenshotTaken) {
        Draw();
        _host.SaveScreenshot(_options.screenshot);
    }
    // Sent before the stores are saved, so whatever objects write in answer to the quit is kept.
    _world.SendApplicationQuit();
    _playerPrefs.Save();
    _filePrefs.Flush();
    _analyticsSdks.Flush();
    return _application.quitRequested() ? _application.exitCode() : 0;
}

// Real time since the previous frame, capped at kMaxStep plus the sleep just taken. A 2 s stall
// gives 0.25 s; a 3 s idle sleep with 3.02 s elapsed gives the full 3.02 s.
AppRunner::Step AppRunner::NextStep(double now) {
    const double previous = _lastFrameTime;
    _lastFrameTime = now;
    // Taken before the early returns, so a sleep can lengthen one step at most.
    const double slept = std::exchange(_sleptFor, 0.0);
    // _lastFrameTime is already updated, so the time spent away is dropped rather than deferred to
    // the next step.
    if (std::exchange(_zeroNextStep, false)) return {};
    if (_options.headless || !_options.script.empty() || previous < 0) return {kFixedStep};
    const double seconds = std::min(now - previous, kMaxStep + slept);
    // An event can end a sleep early: 5 s asked for but 1 s elapsed reports 1 s slept.
    return {static_cast<float>(seconds), static_cast<float>(std::min(slept, seconds))};
}

bool AppRunner::IsLastFrame() const {
    // _frame counts from 0: with a limit of 3, the frame numbered 2 is the last.
    return (_options.frames > 0 && _frame + 1 >= _options.frames) || _application.quitRequested();
}

void AppRunner::Draw() { _renderSystem.Render(_world, _host.renderer()); }

void AppRunner::Idle(double frameStart) {
    // Fixed-step runs replay frame by frame; they never wait for the clock.
    if (_options.headless || !_options.script.empty()) return;
    // The time this frame has already used comes off the wait: work due in 2 s after a 0.01 s
    // frame leaves 1.99 s.
    const double wait = std::min(_world.SecondsUntilNextWork(), kLongestIdleSleep) - (_host.Now() - frameStart);
    if (wait > kWindowedFrameSeconds) {
        _host.WaitForEvents(wait);
        // The length asked for, not the time really slept; NextStep limits it to the elapsed time.
        _sleptFor = wait;
    } else {
        Pace(frameStart);
    }
}

// Headless runs go as fast as they can, and with vsync presenting already sets the rate. Otherwise
// a frame that took 6 ms sleeps for about 10.7 ms.
void AppRunner::Pace(double frameStart) const {
    if (_options.headless || _host.vsync()) return;
    const double left = kWindowedFrameSeconds - (_host.Now() - frameStart);
    if (left > 0.001) std::this_thread::sleep_for(std::chrono::duration<double>(left));
}

}  // namespace App
