// The browser's handler: a new tab, and only while the page has the player's tap (its user activation),
// so no address opens by itself and the browser's popup blocker never has to step in.
#include "platform/app/UrlOpener.h"

#include <emscripten.h>

#include "platform/log/Log.h"

namespace Engine {
namespace {

// 1 handed to the browser, 0 no tap to open it on. (With noopener window.open returns null either way.)
EM_JS(int, OpenInNewTab, (const char* url), {
    if (navigator.userActivation && !navigator.userActivation.isActive) return 0;
    window.open(UTF8ToString(url), "_blank", "noopener,noreferrer");
    return 1;
});

}  // namespace

// The server serves the packaged assets' pages beside the game.
std::string ShippedPageAddress(const std::string& relativePath) {
    if (relativePath.find("..") != std::string::npos) return {};
    return "assets/" + relativePath;
}

bool IsShippedPageAddress(const std::string& url) {
    return url.starts_with("assets/") && url.find("..") == std::string::npos && url.find(':') == std::string::npos;
}

bool OpenUrlWithPlatform(const std::string& url) {
    // A store's own scheme (market:, itms-apps:) would open a tab that shows nothing: the browser opens
    // only web addresses and mail.
    const bool web = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0 || url.rfind("mailto:", 0) == 0;
    if (!web) {
        Log::Warning("Application: the browser cannot open " + url);
        return false;
    }
    const int opened = OpenInNewTab(url.c_str());
    if (opened == 0) Log::Error("Application: an address opens only on a tap: " + url);
    return opened > 0;
}

}  // namespace Engine
