// Default operations: composed event names through the controller's own TrackEvent.
#include "analytics/controllers/BaseAnalyticsController.h"

#include <algorithm>

#include "analytics/controllers/IAnalyticsHost.h"
#include "framework/settings/KorvoSettings.h"
#include "platform/log/Log.h"
#include "platform/objects/Object.h"
#include "platform/objects/TypeName.h"

namespace Korvo {

// Gives controllers their default behaviour. Awake looks up the host above the object and
// registers the controller there; a subclass that overrides Awake must call this one to stay
// registered. The settings come from the same host and decide through Order whether the service is
// configured. The typed Track methods reduce their arguments to an event name and pass it to the
// virtual TrackEvent, so overriding that one method redirects them all except TrackAdView4LTV.
void BaseAnalyticsController::Awake() {
    if (IAnalyticsHost* host = object().GetComponentInParent<IAnalyticsHost>())
        host->RegisterAnalyticsController(*this);
}

const KorvoSettings* BaseAnalyticsController::settings() const {
    const IAnalyticsHost* host = object().GetComponentInParent<IAnalyticsHost>();
    return host ? host->settingsRecord() : nullptr;
}

int BaseAnalyticsController::Order() const {
    const KorvoSettings* record = settings();
    // Without a host or a settings record the answer is the same -1 as for a service that is not
    // listed.
    if (!record) return -1;
    const auto& providers = record->analyticsProviders;
    const auto it = std::find(providers.begin(), providers.end(), provider());
    // With the providers {Facebook, Singular}, a Singular controller gets 1 and a Tenjin
    // controller -1.
    return it == providers.end() ? -1 : static_cast<int>(it - providers.begin());
}

bool BaseAnalyticsController::CheckConfiguredProvider() {
    if (Order() >= 0) return true;
    // This switches off the whole object that carries the controller, not just this component, so
    // Init must return at once on false.
    object().SetActive(false);
    return false;
}

std::string BaseAnalyticsController::ClassName() const {
    // Takes the type from the object itself, so a base method logs the concrete class;
    // "Korvo::TenjinAnalyticsController" has its last "::" at 5 and is cut from 7.
    const std::string full = Engine::TypeName(*this);
    const auto colon = full.rfind("::");
    return colon == std::string::npos ? full : full.substr(colon + 2);
}

std::string BaseAnalyticsController::ComposedName(std::string_view base, const OptionalText& part) {
    std::string name(base);
    if (!part) return name;
    std::string tail = *part;
    // Only spaces in the part are replaced; the base name is used as it stands.
    std::replace(tail.begin(), tail.end(), ' ', '_');
    return name + "_" + tail;
}

void BaseAnalyticsController::Init() { throw NotImplementedError("Init not implemented in " + ClassName()); }

void BaseAnalyticsController::TrackScreen(const OptionalText& screenName) {
    // The parameters are nullopt rather than an empty map, because services may treat the two
    // differently.
    TrackEvent(ComposedName(Event::Show, screenName), std::nullopt);
}
void BaseAnalyticsController::TrackLogin(const OptionalText& socialNetwork) {
    TrackEvent(ComposedName(Event::Login, socialNetwork), std::nullopt);
}
// The amount is lost here; a service that needs it must override this method.
void BaseAnalyticsController::TrackInvite(int /*amount*/, const OptionalText& socialNetwork) {
    TrackEvent(ComposedName(Event::Invite, socialNetwork), std::nullopt);
}
void BaseAnalyticsController::TrackShare(const OptionalText& socialNetwork) {
    TrackEvent(ComposedName(Event::Share, socialNetwork), std::nullopt);
}
void BaseAnalyticsController::TrackLevelProgression(int /*currentLevel*/) { Send(Event::LevelCompleted); }
void BaseAnalyticsController::TrackMovesAdded() { Send(Event::AddMoves); }
void BaseAnalyticsController::TrackObtainedCoins(const OptionalText& /*origin*/, int /*coins*/) {
    Send(Event::CoinsAdded);
}
void BaseAnalyticsController::TrackRate(const OptionalText& /*origin*/) { Send(Event::Rated); }
void BaseAnalyticsController::TrackShowRatePopup(const OptionalText& /*origin*/) { Send(Event::RateShown); }
void BaseAnalyticsController::TrackInterstitial(int numAds) {
    // A numAds of 3 gives "Interstitial_3", so each milestone is an event name of its own.
    TrackEvent(std::string(Event::Interstitial) + "_" + std::to_string(numAds), std::nullopt);
}
void BaseAnalyticsController::TrackRewardedVideo(int numAds) {
    TrackEvent(std::string(Event::VideoReward) + "_" + std::to_string(numAds), std::nullopt);
}

// Last stop for the defaults above: a controller without its own TrackEvent only leaves a log
// line, with no exception to the caller.
void BaseAnalyticsController::TrackEvent(const std::string& /*eventName*/,
                                         const std::optional<EventParams>& /*eventParams*/) {
    Engine::Log::Info("[Korvo] TrackEvent not implemented in " + ClassName());
}

// Does not pass through TrackEvent, so a controller that wants ad views must override this method
// as well.
void BaseAnalyticsController::TrackAdView4LTV(const OptionalText&, const OptionalText&, const OptionalText&,
                                              const OptionalText&) {
    Engine::Log::Info("[Korvo] TrackAdView4LTV not implemented in " + ClassName());
}

}  // namespace Korvo
