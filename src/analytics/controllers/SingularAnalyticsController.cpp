// The attribution controller over IAttributionSdk.
#include "analytics/controllers/SingularAnalyticsController.h"

#include <string>

#include "analytics/controllers/AnalyticsUserId.h"
#include "analytics/controllers/ControllerClass.h"
#include "analytics/controllers/ServiceClients.h"
#include "framework/services/AdRevenueRoute.h"
#include "framework/services/GDPRManager.h"
#include "framework/settings/KorvoSettings.h"
#include "platform/objects/Object.h"
#include "platform/services/IAttributionSdk.h"
#include "platform/world/World.h"

namespace Korvo {

// Sends analytics events to the attribution client, which is looked up afresh through
// AttributionClient() on every call and may be absent. Init hands the client its keys, the
// player's consent and the user id before starting it, and opens the ad revenue route last. The
// typed events only pick a name and a parameter map; they all leave through TrackEvent.
void SingularAnalyticsController::Init() {
    if (!CheckConfiguredProvider()) return;
    // This build never runs inside an authoring editor, where the client would stay off.
    Engine::IAttributionSdk* client = AttributionClient();
    if (!client) return;

    Engine::Object& sdkObject = world().CreateObject(std::string(kSdkObjectName), &object());
    // Kept inactive until the client has its keys, consent and user id; switched on just before
    // Initialize.
    sdkObject.SetActive(false);
    const KorvoSettings* record = settings();
    // Null when the settings record or its analytics section is absent; key and secret are then
    // passed as empty strings.
    const AnalyticsSettings* analytics = record && record->analyticsSettings ? &*record->analyticsSettings : nullptr;
    client->Configure(analytics ? analytics->SingularAPIKey : std::string(),
                      analytics ? analytics->SingularAPISecret : std::string());
    const bool consent = GDPRManager::IsAnalyticsConsent();
    // Set before Initialize, so the client starts with the player's choice already in place.
    client->SetLimitDataSharing(!consent);
    if (consent) client->TrackingOptIn();
    client->SetCustomUserId(AnalyticsUserId());
    sdkObject.SetActive(true);
    client->Initialize();
    _initialized = true;
    AdRevenueRoute::Open(*this, *client);
}

void SingularAnalyticsController::TrackEvent(const std::string& eventName,
                                             const std::optional<EventParams>& eventParams) {
    Engine::IAttributionSdk* client = AttributionClient();
    if (!client) return;
    std::optional<nlohmann::ordered_json> arguments;
    // {"currentLevel": 7} becomes [{"currentLevel": 7}]; without parameters the list stays unset
    // instead of empty.
    if (eventParams) arguments = nlohmann::ordered_json::array({eventParams->ToJson()});
    client->Event(eventName, arguments);
}

void SingularAnalyticsController::TrackLevelProgression(int currentLevel) {
    TrackEvent(std::string(Event::LevelCompleted), EventParams{{"currentLevel", currentLevel}});
}

void SingularAnalyticsController::TrackRate(const OptionalText& origin) {
    TrackEvent(std::string(Event::Rated), TextParam("origin", origin));
}

}  // namespace Korvo

KORVO_CONTROLLER_CLASS(SingularAnalyticsController);
