// The activity-analytics controller over IActivityAnalyticsSdk and the ad network's impression feed.
#include "analytics/controllers/IronsourceAnalyticsController.h"

#include <string>

#include "analytics/controllers/AnalyticsUserId.h"
#include "analytics/controllers/ControllerClass.h"
#include "analytics/controllers/ServiceClients.h"
#include "framework/services/GDPRManager.h"
#include "framework/settings/KorvoSettings.h"
#include "platform/objects/Handle.h"
#include "platform/services/IActivityAnalyticsSdk.h"
#include "platform/services/IAdImpressionFeed.h"

namespace Korvo {

// Passes custom activities, level progress, coins and ad impressions to the activity-analytics
// client, looked up at each use; without a client nothing is sent. Init hands over the privacy
// flag, user id and resources before it starts the client, then raises the flag that the inherited
// IsInitialized reports. Events not overridden here reach TrackEvent through the base class and go
// out as custom activities.
void IronsourceAnalyticsController::Init() {
    if (!CheckConfiguredProvider()) return;
    // Lowered before the client check, so leaving for want of a client keeps IsInitialized false
    // and the consent watcher calls Init again.
    _initialized = false;
    Engine::IActivityAnalyticsSdk* client = ActivityAnalyticsClient();
    if (!client) return;

    // The feed is optional: without one, impressions are not forwarded but the client is still
    // started.
    if (Engine::IAdImpressionFeed* feed = AdImpressionFeed()) {
        // The feed keeps its handlers for good; a removed controller (consent withdrawn) forwards nothing.
        const auto forward = [self = Engine::Ref<IronsourceAnalyticsController>(this)](const Engine::AdImpression& i) {
            if (!self) return;
            if (Engine::IActivityAnalyticsSdk* sdk = ActivityAnalyticsClient())
                sdk->ImpressionDataUpdate(std::string(kMediation), i.allData);
        };
        feed->SubscribeImpressionSucceeded(forward);
        feed->SubscribeImpressionDataReady(forward);
    }
    client->SetPrivacyRestriction(GDPRManager::IsAnalyticsConsent(), std::string(kPrivacyReason));
    // With no stored id, AnalyticsUserId makes a new GUID at each call, so running Init again sets
    // a different id.
    client->SetAppUserId(AnalyticsUserId());
    client->SetAppResources({std::string(kCurrency)}, {std::string(kUnknown)}, {std::string(kUnknown)});
    const KorvoSettings* record = settings();
    // settings() is nullptr when no analytics manager is on this object or above it, hence the
    // guard before the key is read.
    client->Initialize(record ? record->Ironsource_AppKeyAndroid : std::string());
    // Tells that Init ran to its end; it does not wait for any answer from the client.
    _initialized = true;
}

// Keys are dropped, so position alone identifies a value: {"origin": "Rate", "coins": 10} gives
// "|Rate|10|".
std::string IronsourceAnalyticsController::AttributeText(const EventParams& params) {
    std::string text = "|";
    for (const auto& [key, value] : params) text += ParamValueText(value) + "|";
    return text;
}

void IronsourceAnalyticsController::TrackEvent(const std::string& eventName,
                                               const std::optional<EventParams>& eventParams) {
    Engine::IActivityAnalyticsSdk* client = ActivityAnalyticsClient();
    if (!client) return;
    std::optional<std::string> attribute;
    // An empty map is treated like an absent one; AttributeText would otherwise turn it into a
    // lone "|".
    if (eventParams && !eventParams->empty()) attribute = AttributeText(*eventParams);
    client->SendCustomActivity(eventName, attribute);
}

void IronsourceAnalyticsController::TrackLevelProgression(int currentLevel) {
    // Replaces the base class's named event: level 7 goes out as progress on "level_7", not as a
    // custom activity.
    if (Engine::IActivityAnalyticsSdk* client = ActivityAnalyticsClient())
        client->UpdateUserProgress("level_" + std::to_string(currentLevel), "complete", 0, 1);
}

void IronsourceAnalyticsController::TrackObtainedCoins(const OptionalText& /*origin*/, int coins) {
    Engine::IActivityAnalyticsSdk* client = ActivityAnalyticsClient();
    if (!client) return;
    Engine::ResourceUpdate update;
    // The same currency name that Init lists in SetAppResources; change both together through
    // kCurrency.
    update.currency = kCurrency;
    update.consumed = coins;
    update.placement = kUnknown;
    update.userAction = kUnknown;
    client->UpdateResource(update);
}

}  // namespace Korvo

KORVO_CONTROLLER_CLASS(IronsourceAnalyticsController);
