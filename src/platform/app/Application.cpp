// App facts, quality levels, URL checks before the platform opens them (UrlOpener) and the quit request.
#include "platform/app/Application.h"

#include "platform/app/UrlOpener.h"
#include "platform/assets/Resources.h"
#include "platform/log/Log.h"
#include "platform/registry/Services.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/Crypto.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>

#ifndef TILELOOP_VERSION
// Holds the running app's facts and its quality, sleep, link and quit state. Plain flags live in
// atomics, while the device id and the installed callbacks share one mutex. Code that calls a
// callback copies it under that mutex and runs it after unlocking, so the callback may use this
// object again. Links pass a character check and then a scheme check before they reach an
// installed opener or the platform.
#define TILELOOP_VERSION "0.0.0"
#endif

namespace Engine {
namespace {

constexpr std::string_view kDeviceIdFile = "device_id";
constexpr std::size_t kDeviceIdBytes = 16;

#ifdef TILELOOP_DEV_BUILD
constexpr bool kDevelopmentBuild = true;
#else
constexpr bool kDevelopmentBuild = false;
#endif

const std::vector<std::string>& DefaultQualityNames() {
    static const std::vector<std::string> names = {"Very Low", "Low", "Medium", "High", "Very High", "Ultra"};
    return names;
}

// Exactly 32 characters of 0-9 and a-f pass. A trailing newline or a capital letter makes the
// stored id invalid, and deviceUniqueIdentifier then creates a new one.
bool IsDeviceId(std::string_view text) {
    return text.size() == kDeviceIdBytes * 2 && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

std::string LowerScheme(std::string_view url) {
    const std::size_t colon = url.find(':');
    if (colon == std::string_view::npos) return {};
    std::string scheme(url.substr(0, colon));
    // std::tolower is undefined for negative values, so the character is taken as unsigned.
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return scheme;
}

bool HasControlOrSpace(std::string_view url) {
    // The unsigned type matters: as a negative char, a UTF-8 byte of 0x80 or above would pass the
    // <= 0x20 test and be refused.
    return std::any_of(url.begin(), url.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7f; });
}

}  // namespace

// Starts at the highest level: six names give index 5.
Application::Application(std::filesystem::path userDataFolder)
    : _userDataFolder(std::move(userDataFolder)),
      _qualityNames(DefaultQualityNames()),
      _developmentBuild(kDevelopmentBuild),
      _qualityLevel(static_cast<int>(DefaultQualityNames().size()) - 1) {}

RuntimePlatform Application::platform() const {
#if defined(__ANDROID__)
    return RuntimePlatform::Android;
#elif defined(__APPLE__)
    return RuntimePlatform::OSXPlayer;
#elif defined(_WIN32)
    return RuntimePlatform::WindowsPlayer;
#elif defined(__EMSCRIPTEN__)
    return RuntimePlatform::WebGLPlayer;
#else
    return RuntimePlatform::LinuxPlayer;
#endif
}

std::string Application::platformName() const {
    switch (platform()) {
        case RuntimePlatform::LinuxPlayer:
            return "LinuxPlayer";
        case RuntimePlatform::WindowsPlayer:
            return "WindowsPlayer";
        case RuntimePlatform::OSXPlayer:
            return "OSXPlayer";
        case RuntimePlatform::Android:
            return "Android";
        case RuntimePlatform::IPhonePlayer:
            return "IPhonePlayer";
        case RuntimePlatform::WebGLPlayer:
            return "WebGLPlayer";
    }
    // Reached just for a value outside the enum. Leaving out a default case lets compilers warn
    // when a new platform has no name here.
    return "Unknown";
}

std::string Application::version() const { return TILELOOP_VERSION; }

int Application::versionCode() const {
    int major = 0, minor = 0, patch = 0;
    // Parts that cannot be parsed stay zero: "1.2.3" gives 10203 and "1.2" gives 10200. Minor and
    // patch must stay below 100, or codes collide: 1.0.100 and 1.1.0 both give 10100.
    std::sscanf(TILELOOP_VERSION, "%d.%d.%d", &major, &minor, &patch);
    return major * 10000 + minor * 100 + patch;
}

// Tries the cached id, then the file, then random bytes. The lock is held throughout, so two
// threads asking first at the same time cannot create two different ids.
std::string Application::deviceUniqueIdentifier() const {
    std::lock_guard lock(_mutex);
    if (!_deviceId.empty()) return _deviceId;
    const std::optional<std::filesystem::path> file = Resources::SafeJoin(_userDataFolder, kDeviceIdFile);
    if (std::optional<std::string> stored = AtomicFile::Read(*file); stored && IsDeviceId(*stored)) {
        _deviceId = *stored;
        return _deviceId;
    }
    const std::optional<std::string> bytes = RandomBytes(kDeviceIdBytes);
    // Nothing is cached on this path, so the next call tries again; callers must expect an empty
    // id.
    if (!bytes) {
        Log::Error("Application: no random source for the device id");
        return {};
    }
    _deviceId = HexEncode(*bytes);
    if (!AtomicFile::Write(*file, _deviceId)) Log::Warning("Application: device id not stored; it lasts this run only");
    return _deviceId;
}

void Application::SetQualityLevel(int level, bool applyExpensiveChanges) {
    const int clamped = std::clamp(level, 0, static_cast<int>(_qualityNames.size()) - 1);
    // The exchange returns the previous level, so the listener hears real changes only: with six
    // levels a request for 9 becomes 5, and repeating it notifies nobody.
    if (_qualityLevel.exchange(clamped) != clamped) NotifyQuality(clamped, applyExpensiveChanges);
}

void Application::IncreaseQualityLevel(bool applyExpensiveChanges) {
    SetQualityLevel(qualityLevel() + 1, applyExpensiveChanges);
}

void Application::DecreaseQualityLevel(bool applyExpensiveChanges) {
    SetQualityLevel(qualityLevel() - 1, applyExpensiveChanges);
}

void Application::SetQualityListener(QualityListener listener) {
    std::lock_guard lock(_mutex);
    _qualityListener = std::move(listener);
}

// The listener runs on a copy with the mutex released. The mutex is not recursive, so a listener
// that called SetQualityListener under the lock would deadlock.
void Application::NotifyQuality(int level, bool applyExpensiveChanges) {
    QualityListener listener;
    {
        std::lock_guard lock(_mutex);
        listener = _qualityListener;
    }
    if (listener) listener(level, applyExpensiveChanges);
}

void Application::SetScreenSleep(bool neverSleep) {
    // Stored before the listener runs, so a listener that reads screenNeverSleeps() sees the new
    // value. Repeated calls with the same value notify again, unlike quality levels.
    _neverSleep.store(neverSleep);
    std::function<void(bool)> listener;
    {
        std::lock_guard lock(_mutex);
        listener = _screenSleepListener;
    }
    if (listener) listener(neverSleep);
}

void Application::SetScreenSleepListener(std::function<void(bool neverSleep)> listener) {
    std::lock_guard lock(_mutex);
    _screenSleepListener = std::move(listener);
}

bool Application::OpenURL(std::string_view url) {
    static constexpr std::array<std::string_view, 4> kAllowedSchemes = {"http", "https", "mailto", "market"};
    if (HasControlOrSpace(url)) {
        Log::Error("Application: refused to open a URL with control characters or spaces");
        return false;
    }
    const std::string scheme = LowerScheme(url);
    // The game's own pages (terms, privacy) open from the packaged assets; no other local file does.
    const bool shippedPage = IsShippedPageAddress(std::string(url));
    if (!shippedPage && std::find(kAllowedSchemes.begin(), kAllowedSchemes.end(), scheme) == kAllowedSchemes.end()) {
        Log::Error("Application: refused to open URL \"" + std::string(url) + "\": scheme not allowed");
        return false;
    }
    std::function<void(const std::string&)> opener;
    {
        std::lock_guard lock(_mutex);
        opener = _urlOpener;
    }
    const std::string text(url);
    // Without an installed opener the platform's own result is returned; an installed one counts
    // as success whatever it does.
    if (!opener) return OpenUrlWithPlatform(text);
    opener(text);
    return true;
}

void Application::SetUrlOpenerForTests(std::function<void(const std::string& url)> opener) {
    std::lock_guard lock(_mutex);
    _urlOpener = std::move(opener);
}

void Application::Quit(int exitCode) {
    // The first request wins, so a later ordinary quit cannot hide an error exit code.
    std::lock_guard lock(_mutex);
    if (_quitRequested.load()) return;
    // The code is stored before the flag, so a thread that sees quitRequested() already reads the
    // right exitCode().
    _exitCode.store(exitCode);
    _quitRequested.store(true);
}

Application& Application::Current() {
    // Looked up on each call, so an instance installed later takes over from the fallback, which
    // is built only when first needed.
    if (Application* current = Services::Current().application) return *current;
    static Application fallback(Resources::DefaultRoots().userDataFolder);
    return fallback;
}

}  // namespace Engine
