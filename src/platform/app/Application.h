// App and device facts: platform, build kind, names and versions, device id, quality levels, URLs, quit.
#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class RuntimePlatform { LinuxPlayer, WindowsPlayer, OSXPlayer, Android, IPhonePlayer, WebGLPlayer };

// Members may be called from any thread; listeners run on the thread that made the change.
class Application {
  public:
    // userDataFolder holds the device id file.
    explicit Application(std::filesystem::path userDataFolder);
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    RuntimePlatform platform() const;
    std::string platformName() const;  // "LinuxPlayer"

    // From the build (TILELOOP_DEV_BUILD); tests switch it per instance.
    bool isDevelopmentBuild() const { return _developmentBuild.load(); }
    void SetDevelopmentBuildForTests(bool on) { _developmentBuild.store(on); }

    std::string productName() const { return "Tileloop"; }
    std::string version() const;  // TILELOOP_VERSION, "1.0.0"
    // major * 10000 + minor * 100 + patch, as a store build number would be.
    int versionCode() const;
    int androidApiLevel() const { return 0; }

    // 32 lower-case hex digits, random per install, kept in "<user data>/device_id".
    std::string deviceUniqueIdentifier() const;

    // Quality levels, 0 = lowest; the renderer listens and applies a level when it changes.
    using QualityListener = std::function<void(int level, bool applyExpensiveChanges)>;
    const std::vector<std::string>& qualityNames() const { return _qualityNames; }
    int qualityLevel() const { return _qualityLevel.load(); }
    void SetQualityLevel(int level, bool applyExpensiveChanges = true);  // clamped to the list
    void IncreaseQualityLevel(bool applyExpensiveChanges = true);
    void DecreaseQualityLevel(bool applyExpensiveChanges = true);
    void SetQualityListener(QualityListener listener);

    // Recorded here; the window driver listens and applies it.
    void SetScreenSleep(bool neverSleep);
    bool screenNeverSleeps() const { return _neverSleep.load(); }
    void SetScreenSleepListener(std::function<void(bool neverSleep)> listener);

    // Opens url with the desktop's handler (xdg-open, started directly, no shell) when its scheme is
    // http, https, mailto or market and it holds no control characters or spaces; otherwise refuses
    // with a logged error. True when the handler was started (or, in tests, recorded).
    bool OpenURL(std::string_view url);
    // Tests: receive the URL instead of starting a process; an empty function restores the default.
    void SetUrlOpenerForTests(std::function<void(const std::string& url)> opener);

    // The frame loop ends after the frame in which Quit was called and exits with the code.
    void Quit(int exitCode);
    bool quitRequested() const { return _quitRequested.load(); }
    int exitCode() const { return _exitCode.load(); }

    // The instance the app (or a test fixture) installed; a default one (default user data folder) until then.
    static Application& Current();

  private:
    void NotifyQuality(int level, bool applyExpensiveChanges);

    const std::filesystem::path _userDataFolder;
    const std::vector<std::string> _qualityNames;
    std::atomic<bool> _developmentBuild;
    std::atomic<int> _qualityLevel;
    std::atomic<bool> _neverSleep{false};
    std::atomic<bool> _quitRequested{false};
    std::atomic<int> _exitCode{0};

    mutable std::mutex _mutex;  // guards the members below
    mutable std::string _deviceId;
    QualityListener _qualityListener;
    std::function<void(bool)> _screenSleepListener;
    std::function<void(const std::string&)> _urlOpener;
};

}  // namespace Engine
