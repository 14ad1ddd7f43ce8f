// The app's frame loop on every platform (the desktop, and the browser through main.web.cpp): stores and app
// facts set up, scenes registered, frames run until done.
#pragma once

#include <filesystem>
#include <memory>

#include "app/CommandLine.h"
#include "app/InputScript.h"
#include "local/LocalAdNetwork.h"
#include "local/LocalAnalyticsSdks.h"
#include "local/LocalConsentDialogService.h"
#include "local/LocalCrossPromotionService.h"
#include "local/LocalNotificationService.h"
#include "local/LocalTrackingAuthorizationService.h"
#include "platform/sdl/SdlShareService.h"
#include "platform/app/Application.h"
#include "platform/assets/AssetCatalog.h"
#include "platform/assets/Resources.h"
#include "platform/assets/TemplateCatalog.h"
#include "platform/net/HttpClientFactory.h"
#include "platform/registry/Services.h"
#include "platform/sdl/FrameHost.h"
#include "platform/storage/FileBackedPrefs.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/ui/RenderSystem.h"
#include "platform/world/World.h"

namespace App {

// One frame: pump events, feed the script, BeginFrame/Update, draw and present if anything visible changed
// (or the window needs it), (screenshot), EndFrame; an idle window then sleeps until its next work.
// Headless and scripted runs step a fixed 1/60 s so a script replays the same way every time; a
// windowed run steps real time, clamped, and zero after coming back from a pause.
class AppRunner {
  public:
    static constexpr float kFixedStep = 1.0f / 60.0f;
    static constexpr float kMaxStep = 0.25f;
    // Longest sleep of an idle window (events, due times, HTTP replies and work from other threads end it
    // sooner): per-frame Updates still run now and then. The step after a sleep may be as long as the
    // sleep, so game time keeps up with real time.
    static constexpr double kLongestIdleSleep = 10.0;
    // The stores' files in the user data folder.
    static constexpr char kPlayerPrefsFile[] = "PlayerPrefs.json";
    static constexpr char kFilePrefsFile[] = "KorvoPrefs.json";

    AppRunner(const Options& options, Engine::FrameHost& host);
    ~AppRunner();
    AppRunner(const AppRunner&) = delete;
    AppRunner& operator=(const AppRunner&) = delete;

    // Runs every frame and the shutdown; returns the process exit code.
    int Run();

    // The pieces of Run, for the frame benchmark: Start once, Frame until false, Finish once.
    bool Start();
    bool Frame();
    int Finish();

    Engine::World& world() { return _world; }
    int framesRun() const { return _frame; }

  private:
    struct Step {
        float seconds = 0;
        float slept = 0;  // of seconds, the idle sleep the loop took on purpose
    };
    Step NextStep(double now);
    bool IsLastFrame() const;
    void Draw();
    void Pace(double frameStart) const;
    void Idle(double frameStart);
    Engine::Services OwnServices();

    const Options _options;
    Engine::FrameHost& _host;
    Engine::Resources _resources;
    Engine::Application _application;
    Engine::PlayerPrefs _playerPrefs;
    Engine::FileBackedPrefs _filePrefs;
    Engine::AssetCatalog _assets;
    Engine::TemplateCatalog _templates;
    Engine::LocalConsentDialogService _consentDialog;
    Engine::LocalTrackingAuthorizationService _trackingAuthorization;
    Engine::LocalCrossPromotionService _crossPromotion;
    Engine::LocalAdNetwork _adNetwork;
    Engine::LocalNotificationService _notifications;
    Engine::SdlShareService _share;
    Engine::LocalAnalyticsSdks _analyticsSdks;  // JSON-line files under the user data folder
    std::unique_ptr<Engine::IHttpClient> _http = Engine::CreatePlatformHttpClient();
    // Installed for the runner's life; declared before the world so every object goes while it is in place.
    Engine::ServicesScope _servicesScope;
    Engine::RenderSystem _renderSystem;
    InputScript _script;
    Engine::World _world;

    int _frame = 0;
    double _lastFrameTime = -1;
    bool _zeroNextStep = false;
    double _sleptFor = 0;  // the idle sleep just taken
    bool _forceDraw = false;
    bool _drewLastFrame = true;
    bool _screenshotTaken = false;
    bool _startFailed = false;
    bool _quitAtStart = false;
    bool _suspended = false;
};

// The user data folder for these options: --data-dir, else the platform default.
std::filesystem::path UserDataFolder(const Options& options);

// The exit code of a game started on a data folder another game is using: it reads and writes nothing.
inline constexpr int kDataFolderInUseExitCode = 3;

}  // namespace App
