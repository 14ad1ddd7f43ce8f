// Share in the browser: the Web Share sheet where the browser has one (phones), else the clipboard. Both
// answer later, from a promise; the answer then wakes an idle frame loop so its toast shows.
#include "platform/sdl/SdlShareService.h"

#include <emscripten.h>

#include <cstdlib>
#include <map>
#include <utility>

#include "platform/log/Log.h"

namespace Engine {
namespace {

// Keep in step with the numbers ShareInBrowser answers.
constexpr int kShared = 0, kCopied = 1, kCancelled = 2;

std::map<int, std::function<void(ShareOutcome)>>& Pending() {
    static std::map<int, std::function<void(ShareOutcome)>> pending;
    return pending;
}

// A share sheet the player closes is not a failure; one that cannot take text falls back to the clipboard,
// which needs the page in focus (a tap) and, outside a tap, the clipboard permission.
EM_JS(void, ShareInBrowser, (int id, const char* text), {
    const t = UTF8ToString(text);
    const answer = function(outcome) {
        _tileloop_share_done(id, outcome);
        _tileloop_wake();
    };
    const copy = function() {
        if (navigator.clipboard && navigator.clipboard.writeText)
            navigator.clipboard.writeText(t).then(
                function() { answer(1); }, function() { answer(3); });
        else
            answer(3);
    };
    if (navigator.share && (!navigator.canShare || navigator.canShare({text : t}))) {
        navigator.share({text : t})
            .then(
                function() { answer(0); },
                function(e) {
                    if (e&& e.name == "AbortError")
                        answer(2);
                    else
                        copy();
                });
    } else {
        copy();
    }
});

// The page without its query or fragment: what a friend opens to play.
EM_JS(char*, PageAddress, (), {
    const address = location.origin + location.pathname;
    const size = lengthBytesUTF8(address) + 1;
    const copy = _malloc(size);
    stringToUTF8(address, copy, size);
    return copy;
});

}  // namespace

std::string SdlShareService::PlayAddress() const {
    char* address = PageAddress();
    std::string text = address ? address : "";
    free(address);
    return text;
}

void SdlShareService::ShareText(const std::string& text, std::function<void(ShareOutcome)> done) {
    static int next = 0;
    const int id = ++next;
    Pending()[id] = std::move(done);
    ShareInBrowser(id, text.c_str());
}

}  // namespace Engine

extern "C" EMSCRIPTEN_KEEPALIVE void tileloop_share_done(int id, int outcome) {
    auto& pending = Engine::Pending();
    const auto found = pending.find(id);
    if (found == pending.end()) return;
    std::function<void(Engine::ShareOutcome)> done = std::move(found->second);
    pending.erase(found);
    const Engine::ShareOutcome result = outcome == Engine::kShared      ? Engine::ShareOutcome::Shared
                                        : outcome == Engine::kCopied    ? Engine::ShareOutcome::Copied
                                        : outcome == Engine::kCancelled ? Engine::ShareOutcome::Cancelled
                                                                        : Engine::ShareOutcome::Failed;
    if (result == Engine::ShareOutcome::Failed)
        Engine::Log::Error("Share: the browser took neither the share nor the clipboard");
    if (done) done(result);
}
