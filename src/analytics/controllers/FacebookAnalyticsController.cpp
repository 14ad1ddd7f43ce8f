// The app-events controller over IAppEventsSdk.
#include "analytics/controllers/FacebookAnalyticsController.h"

#include <string>

#include "analytics/controllers/ControllerClass.h"
#include "analytics/controllers/ServiceClients.h"
#include "platform/log/Log.h"
#include "platform/services/IAppEventsSdk.h"

namespace Korvo {

// Sends the app's events to the app-events client, which is looked up at each use; without a
// client the call does nothing. Init activates the app at once when the client is ready, otherwise
// from the client's ready callback. Named events, inherited ones included, go through TrackEvent,
// while invitations call the client directly.
void FacebookAnalyticsController::Init() {
    if (!CheckConfiguredProvider()) return;
    Engine::IAppEventsSdk* client = AppEventsClient();
    if (!client) return;
    if (client->IsInitialized()) {
        client->ActivateApp();
        return;
    }
    // The client may finish later: it is looked up again then.
    client->Init(
        [] {
            // Captures nothing of the controller, so the callback stays valid even if the
            // controller is removed before the client finishes.
            if (Engine::IAppEventsSdk* ready = AppEventsClient()) ready->ActivateApp();
        },
        [](bool /*isGameShown*/) {});
    Engine::Log::Info("Initialize Facebook from Analytics");
}

// Readiness is the client's alone: Init here never sets the base class's _initialized, so that
// flag says nothing about this controller.
bool FacebookAnalyticsController::IsInitialized() const {
    const Engine::IAppEventsSdk* client = AppEventsClient();
    return client && client->IsInitialized();
}

void FacebookAnalyticsController::TrackEvent(const std::string& eventName,
                                             const std::optional<EventParams>& eventParams) {
    Engine::IAppEventsSdk* client = AppEventsClient();
    if (!client) return;
    // Stays nullopt for an absent map, which keeps it distinct from an empty one; TrackRate
    // without an origin, for instance, passes an empty map.
    std::optional<nlohmann::ordered_json> parameters;
    if (eventParams) parameters = eventParams->ToJson();
    client->LogAppEvent(eventName, 1.0, parameters);
}

void FacebookAnalyticsController::TrackLogin(const OptionalText& /*socialNetwork*/) { Send(Event::Login); }

void FacebookAnalyticsController::TrackInvite(int amount, const OptionalText& /*socialNetwork*/) {
    // Bypasses TrackEvent because that fixes the value to sum at 1.0; an amount of 5 is logged as
    // one event with 5.0.
    if (Engine::IAppEventsSdk* client = AppEventsClient())
        client->LogAppEvent(std::string(kFriendsInvited), static_cast<double>(amount), std::nullopt);
}

void FacebookAnalyticsController::TrackShare(const OptionalText& /*socialNetwork*/) { Send(Event::Share); }

void FacebookAnalyticsController::TrackLevelProgression(int currentLevel) {
    TrackEvent(std::string(kLevelAchieved), EventParams{{"fb_level", currentLevel}});
}

void FacebookAnalyticsController::TrackRate(const OptionalText& origin) {
    TrackEvent(std::string(kRate), TextParam("origin", origin));
}

}  // namespace Korvo

KORVO_CONTROLLER_CLASS(FacebookAnalyticsController);
