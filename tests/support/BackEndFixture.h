// A world with the stores and a real HTTP client installed, for tests of the score back-end client and
// of what the game shows from it.
#pragma once

#include <chrono>
#include <string>
#include <thread>

#include "backend/BackEndManager.h"
#include "platform/app/Application.h"
#include "platform/net/CurlHttpClient.h"
#include "platform/registry/Services.h"
#include "platform/storage/PlayerPrefs.h"
#include "support/TempDir.h"
#include "support/WorldFixture.h"

namespace Testing {

class BackEndFixture : public WorldFixture {
  protected:
    Engine::Services Installed() {
        Engine::Services set = Engine::Services::Current();
        set.application = &application;
        set.playerPrefs = &prefs;
        set.http = &http;
        return set;
    }
    // A manager that starts (registering when `url` is an http address) in the next frame.
    Korvo::BackEndManager& StartedManager(const std::string& url) {
        auto& manager = world.CreateObject("BackEndManager").AddComponent<Korvo::BackEndManager>();
        manager.gameID = "tileloop";
        manager.serverURL = url;
        return manager;
    }
    // Steps frames until no request has been in flight for a few frames (bounded by wall time): a reply
    // may start another request in the frame it resumes in.
    void UntilAnswered() {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (int quiet = 0; quiet < 3 && std::chrono::steady_clock::now() < end;) {
            Frame();
            quiet = http.InFlight() == 0 ? quiet + 1 : 0;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    TestSupport::TempDir dir;
    Engine::Application application{dir.path()};
    Engine::PlayerPrefs prefs{dir / "PlayerPrefs.json"};
    Engine::CurlHttpClient http;
    Engine::ServicesScope scope{Installed()};
};

}  // namespace Testing
