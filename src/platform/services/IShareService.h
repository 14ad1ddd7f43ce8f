// Hands a short text (a result to brag about) to the player's own apps: the system's share sheet where
// the platform has one, else the clipboard, where the player pastes it.
//
// Main thread only. The answer comes on the main thread, at once or on a later frame (the browser asks
// the player first); the caller must tolerate an answer after it has gone (hold a weak handle).
#pragma once

#include <functional>
#include <string>

namespace Engine {

enum class ShareOutcome {
    Shared,     // the share sheet took it
    Copied,     // it is on the clipboard
    Cancelled,  // the player closed the share sheet
    Failed,     // neither could take it
};

class IShareService {
  public:
    virtual ~IShareService() = default;

    virtual void ShareText(const std::string& text, std::function<void(ShareOutcome)> done) = 0;
    // Where a friend plays too, for the end of a shared text: the page's address in the browser; empty
    // where the game has none of its own (the desktop).
    virtual std::string PlayAddress() const { return {}; }

    // The installed service; without one every share fails.
    static IShareService& Current();
};

}  // namespace Engine
