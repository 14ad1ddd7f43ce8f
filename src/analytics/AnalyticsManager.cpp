// The analytics manager: lifecycle, gates, fan-out, milestone counters, retention and the consent watcher.
#include "analytics/AnalyticsManager.h"

#include <algorithm>
#include <array>
#include <exception>
#include <utility>

#include "analytics/Payload.h"
#include "analytics/Retention.h"
#include "analytics/controllers/BaseAnalyticsController.h"
#include "analytics/controllers/ControllerCatalog.h"
#include "framework/core/Dispatcher.h"
#include "framework/core/MessageManager.h"
#include "framework/services/GDPRManager.h"
#include "framework/settings/SettingsHolder.h"
#include "platform/app/Application.h"
#include "platform/log/Log.h"
#include "platform/objects/Object.h"
#include "platform/storage/FileBackedPrefs.h"
#include "platform/world/World.h"

namespace Korvo {

// ---- lifecycle ----

void AnalyticsManager::Awake() {
    if (_instance && _instance.get() != this) {
        // The first manager to wake keeps its place. A later one marks itself and has its whole
        // object destroyed, and the mark keeps Start idle should Start still run on it before the
        // destruction takes effect.
        _duplicate = true;
        world().Destroy(object());
        return;
    }
    // From here the static entry points can find this manager, even before Start has run.
    _instance = this;
}

void AnalyticsManager::Start() {
    if (_duplicate) return;
    // A record set on the component beforehand wins; the parents are searched only when there is
    // none.
    if (!settings) settings = SettingsFromParents(object());
    if (!settings || !settings->LoadAnalyticsModule) return;
    // An empty provider list is accepted when the Kochava template is present. Any of the early
    // returns in Start leaves the tasks and subscriptions out, yet Instance() still gives this
    // component.
    if (settings->analyticsProviders.empty() && !settings->KochavaConfigurationTemplate) {
        Engine::Log::Error("No Analytics Providers selected on Settings file!");
        return;
    }
    if (!settings->analyticsSettings) {
        // A configuration gap: the module stays idle rather than failing on every event.
        Engine::Log::Error("[Korvo] AnalyticsManager: the settings record has no analyticsSettings; analytics is off");
        return;
    }
    // The consent task goes first because its first pass creates the controllers. With the
    // subscriptions last, a bus message handled by this manager finds them already registered,
    // provided consent allows them.
    StartTask(CheckGDPRConsentChange());
    StartTask(CheckRetentionTracking());
    Subscribe();
}

void AnalyticsManager::Update() {
    // The flag is cleared before the call, so a controller that throws does not make the next
    // Update repeat the same request. A flag holds no number: reports that arrive between two
    // Updates are counted as one ad.
    if (mustTrackInterstitial) {
        mustTrackInterstitial = false;
        TrackInterstitial_();
    }
    if (mustTrackRewarded) {
        mustTrackRewarded = false;
        TrackRewarded_();
    }
}

// Takes the flag by reference so that both ad kinds share the wake-up; Update picks the counter by
// looking at which flag is set.
void AnalyticsManager::MustTrack(bool& flag) {
    flag = true;
    world().WakeWithin(0);  // the next Update sends it; an idle loop must not sleep on first
}

void AnalyticsManager::FlushPrefs() {
    // The lambda captures nothing and looks the store up when it runs, not when it is queued, so
    // it depends neither on this manager still being alive nor on the store that was current
    // earlier.
    Dispatcher::InvokeAsync([] {
        if (Engine::FileBackedPrefs* prefs = Engine::FileBackedPrefs::Current()) prefs->Flush();
    });
}

// The argument is ignored: going into the pause and coming out of it both flush.
void AnalyticsManager::OnApplicationPause(bool /*paused*/) { FlushPrefs(); }
void AnalyticsManager::OnApplicationQuit() { FlushPrefs(); }

void AnalyticsManager::OnDestroy() {
    // The observers are members that hold a pointer to this component, so they have to leave the
    // bus before the component is gone.
    Unsubscribe();
    // A duplicate also passes through here when it is destroyed, and it must not clear the
    // reference to the live manager.
    if (_instance.get() == this) _instance.Reset();
}

void AddAnalyticsManager(Engine::Object& bundleRoot) {
    // The object is created under the bundle root, which gives Start a chain of parents in which
    // to look for the settings.
    bundleRoot.world().CreateObject("AnalyticsManager", &bundleRoot).AddComponent<AnalyticsManager>();
}

// ---- controllers ----

void AnalyticsManager::RegisterAnalyticsController(IAnalyticsController& controller) {
    // Only a live entry counts as already registered. A new controller may be allocated at the
    // address of a destroyed one, and the stale entry must not keep it out.
    for (const Registered& r : _analyticsControllers)
        if (r.controller == &controller && r.lifetime) return;
    // Dead entries are dropped before the new one is appended, so the list does not grow as
    // consent is withdrawn and given again. The order of the remaining entries, and so of the
    // fan-out, is kept.
    std::erase_if(_analyticsControllers, [](const Registered& r) { return !r.lifetime; });
    // The cast goes sideways from the interface to the entity that implements it, because the
    // handle can only follow an entity's lifetime. A controller that is no entity would get a null
    // handle and be skipped by the fan-out.
    _analyticsControllers.push_back(
        {Engine::Ref<Engine::Entity>(dynamic_cast<Engine::Entity*>(&controller)), &controller});
}

void AnalyticsManager::RemoveController(const IAnalyticsController& controller) {
    // Compares addresses only and does nothing when the controller is not in the list.
    std::erase_if(_analyticsControllers, [&](const Registered& r) { return r.controller == &controller; });
}

std::vector<IAnalyticsController*> AnalyticsManager::controllers() const {
    // The result is a snapshot of plain pointers: use it at once, since it does not follow a
    // controller that is destroyed later.
    std::vector<IAnalyticsController*> live;
    for (const Registered& r : _analyticsControllers)
        if (r.lifetime) live.push_back(r.controller);
    return live;
}

// The list does not change during a fan-out (controllers register only when created); a controller
// destroyed meanwhile by other means is skipped.
template <class F>
void AnalyticsManager::ForEachController(F&& call) {
    // Iterates over the vector itself, so a call that registered or removed a controller would
    // invalidate the loop.
    for (const Registered& r : _analyticsControllers)
        if (r.lifetime) call(*r.controller);
}

const AnalyticsSettings* AnalyticsManager::analyticsSettings() const {
    return settings && settings->analyticsSettings ? &*settings->analyticsSettings : nullptr;
}

AnalyticsManager* AnalyticsManager::Ready() {
    AnalyticsManager* manager = _instance.get();
    // Having settings does not mean that Start has finished. Calls made before controllers exist
    // pass this test and simply reach nobody.
    return manager && manager->settings ? manager : nullptr;
}

// ---- static entry points ----

namespace {

// The manager when the gate read from its analytics settings holds, else nullptr.
template <class Gate>
AnalyticsManager* Gated(AnalyticsManager* manager, Gate gate) {
    // Accepts a null manager so that callers can pass Ready() straight in. A missing analytics
    // record closes the gate just as a switched-off setting does.
    if (!manager) return nullptr;
    const AnalyticsSettings* analytics = manager->analyticsSettings();
    return analytics && gate(*analytics) ? manager : nullptr;
}

}  // namespace

void AnalyticsManager::TrackBase(const std::string& eventName, const std::optional<EventParams>& data) {
    // No gate beyond Ready(), so these events go out even when the analytics sub-record is
    // missing.
    if (AnalyticsManager* m = Ready())
        m->ForEachController([&](IAnalyticsController& c) { c.TrackEvent(eventName, data); });
}

void AnalyticsManager::TrackScreen(const OptionalText& screenName) {
    if (AnalyticsManager* m = Gated(Ready(), [](const AnalyticsSettings& a) { return a.homeScreen; }))
        m->ForEachController([&](IAnalyticsController& c) { c.TrackScreen(screenName); });
}

void AnalyticsManager::TrackLogin(const OptionalText& socialNetwork) {
    if (AnalyticsManager* m = Gated(Ready(), [](const AnalyticsSettings& a) { return a.login; }))
        m->ForEachController([&](IAnalyticsController& c) { c.TrackLogin(socialNetwork); });
}

void AnalyticsManager::TrackInvite(int amount, const OptionalText& socialNetwork) {
    if (AnalyticsManager* m = Gated(Ready(), [](const AnalyticsSettings& a) { return a.invite; }))
        m->ForEachController([&](IAnalyticsController& c) { c.TrackInvite(amount, socialNetwork); });
}

void AnalyticsManager::TrackShare(const OptionalText& socialNetwork) {
    if (AnalyticsManager* m = Gated(Ready(), [](const AnalyticsSettings& a) { return a.share; }))
        m->ForEachController([&](IAnalyticsController& c) { c.TrackShare(socialNetwork); });
}

void AnalyticsManager::TrackLevelProgression(int currentLevel) {
    const auto listed = [currentLevel](const AnalyticsSettings& a) {
        // With levelsToTrack {5, 10}, level 5 is sent and level 6 is dropped.
        return std::find(a.levelsToTrack.begin(), a.levelsToTrack.end(), currentLevel) != a.levelsToTrack.end();
    };
    if (AnalyticsManager* m = Gated(Ready(), listed))
        m->ForEachController([&](IAnalyticsController& c) { c.TrackLevelProgression(currentLevel); });
}

void AnalyticsManager::TrackMovesAdded() {
    if (AnalyticsManager* m = Gated(Ready(), [](const AnalyticsSettings& a) { return a.movesAdded; }))
        m->ForEachController([](IAnalyticsController& c) { c.TrackMovesAdded(); });
}

void AnalyticsManager::TrackObtainedCoins(const OptionalText& origin, int coins) {
    if (AnalyticsManager* m = Gated(Ready(), [](const AnalyticsSettings& a) { return a.coinsAdded; }))
        m->ForEachController([&](IAnalyticsController& c) { c.TrackObtainedCoins(origin, coins); });
}

void AnalyticsManager::TrackRate(const OptionalText& origin) {
    if (AnalyticsManager* m = Gated(Ready(), [](const AnalyticsSettings& a) { return a.rate; }))
        m->ForEachController([&](IAnalyticsController& c) { c.TrackRate(origin); });
}

void AnalyticsManager::TrackShowRatePopup(const OptionalText& origin) {
    if (AnalyticsManager* m = Gated(Ready(), [](const AnalyticsSettings& a) { return a.rate; }))
        m->ForEachController([&](IAnalyticsController& c) { c.TrackShowRatePopup(origin); });
}

void AnalyticsManager::TrackInterstitial() {
    // Only an empty list closes this gate; the milestones are compared later, in CountAd. While
    // the list is empty the stored counter stands still, so ads shown in that time do not count
    // towards milestones configured later.
    if (AnalyticsManager* m =
            Gated(Ready(), [](const AnalyticsSettings& a) { return !a.numberOfInterstitialsToTrack.empty(); }))
        m->MustTrack(m->mustTrackInterstitial);
}

void AnalyticsManager::TrackRewardedVideo() {
    if (AnalyticsManager* m =
            Gated(Ready(), [](const AnalyticsSettings& a) { return !a.numberOfRewardedToTrack.empty(); }))
        m->MustTrack(m->mustTrackRewarded);
}

void AnalyticsManager::TrackAdView4LTV(const OptionalText& networkName, const OptionalText& adType,
                                       const OptionalText& placement, const OptionalText& size) {
    AnalyticsManager* m = Gated(Ready(), [](const AnalyticsSettings& a) { return a.trackAdView4LTV; });
    if (!m) return;
    // The number comes from controllers(), so it leaves out destroyed ones, as the fan-out does.
    Engine::Log::Info("[Korvo] Calling " + std::to_string(m->controllers().size()) + " controllers for analytics.");
    m->ForEachController([&](IAnalyticsController& c) { c.TrackAdView4LTV(networkName, adType, placement, size); });
}

void AnalyticsManager::TrackCrossPromo(CrossPromoEvent promoEvent, const OptionalText& bundle) {
    AnalyticsManager* m = Ready();
    if (!m) return;
    // The names are indexed by the enum's numeric values, so both must keep the same order. Shown
    // is 1 and gives "CrossPromo_Shown"; a value outside the table falls back to "NotAvailable".
    static constexpr std::array<std::string_view, 3> kNames{"NotAvailable", "Shown", "Downloaded"};
    const auto index = static_cast<std::size_t>(promoEvent);
    const std::string name = "CrossPromo_" + std::string(index < kNames.size() ? kNames[index] : "NotAvailable");
    EventParams params;
    if (bundle) params.Set("bundle", *bundle);
    m->ForEachController([&](IAnalyticsController& c) { c.TrackEvent(name, params); });
}

void AnalyticsManager::TrackRetentionDay(int day) {
    const std::string name = RetentionEventName(day, Engine::Application::Current().platform());
    // Sent without any parameters, where TrackCrossPromo passes a map that may be empty; a
    // controller can tell the two apart.
    ForEachController([&](IAnalyticsController& c) { c.TrackEvent(name, std::nullopt); });
}

// ---- milestones ----

void AnalyticsManager::CountAd(std::string_view key, const std::vector<int>& milestones, std::string_view logText,
                               void (IAnalyticsController::*send)(int)) {
    Engine::FileBackedPrefs* prefs = Engine::FileBackedPrefs::Current();
    // Without a store the count reads as 0 and is not kept, so each ad is then treated as the
    // first.
    const int count = prefs ? prefs->GetInt(key, 0) : 0;
    // Development builds reach each milestone ten times sooner, but report the configured number.
    const bool development = Engine::Application::Current().isDevelopmentBuild();
    for (const int milestone : milestones) {
        // Integer division: milestone 50 gives 5 in a development build, so the fifth ad reports
        // 50. A milestone below 10 gives 0, which a count starting at 1 does not meet.
        const int threshold = development ? milestone / 10 : milestone;
        // The test is for equality, not for having passed the threshold. With 49 ads stored, the
        // next one makes 50 and fires milestone 50; a milestone added later below the current
        // count is not made up for.
        if (count + 1 != threshold) continue;
        Engine::Log::Info(std::string(logText) + std::to_string(milestone));
        ForEachController([&](IAnalyticsController& c) { (c.*send)(milestone); });
        // One ad reports one milestone at most. In a development build 50 and 55 both come down to
        // 5, and the one listed first is sent.
        break;
    }
    // Not reached when a controller failed: the same milestone comes round with the next ad.
    if (prefs) prefs->SetInt(key, count + 1);
}

void AnalyticsManager::TrackInterstitial_() {
    // The settings are read again because the gate was passed before this Update. If they are gone
    // by now, the ad is not counted.
    if (const AnalyticsSettings* a = analyticsSettings())
        CountAd(kInterstitialsKey, a->numberOfInterstitialsToTrack, "Dravel: Interstitial Event ",
                &IAnalyticsController::TrackInterstitial);
}

void AnalyticsManager::TrackRewarded_() {
    if (const AnalyticsSettings* a = analyticsSettings())
        CountAd(kRewardedKey, a->numberOfRewardedToTrack, "Dravel: Rewarded Event ",
                &IAnalyticsController::TrackRewardedVideo);
}

// ---- tasks ----

Engine::Task AnalyticsManager::CheckRetentionTracking() {
    // There is no loop, so the check runs once for each start of the manager. Settings, store and
    // clock are read after the wait and reflect that later moment.
    co_await Engine::Seconds{kRetentionDelaySeconds};
    try {
        const AnalyticsSettings* a = analyticsSettings();
        Engine::FileBackedPrefs* prefs = Engine::FileBackedPrefs::Current();
        if (!a || !prefs) co_return;
        if (const std::optional<int> day = CheckRetentionDays(*prefs, a->dayToTrackRetention, localClock()))
            TrackRetentionDay(*day);
    } catch (const std::exception& e) {
        // A failure in the check or in a controller ends here as a log line; it does not leave the
        // task.
        Engine::Log::Info(e.what());
    }
}

Engine::Task AnalyticsManager::CheckGDPRConsentChange() {
    while (true) {
        // The pass comes before the wait, so the first one runs as soon as the task does, and a
        // change of consent takes effect within about one interval.
        ConsentPass();
        co_await Engine::RealSeconds{kConsentCheckSeconds};
    }
}

void AnalyticsManager::ConsentPass() {
    // A copy, so the loop does not rest on the settings' own list while controllers are created
    // and destroyed. The settings pointer needs no test, since Start begins this task only after
    // checking it.
    const std::vector<AnalyticsProviders> providers = settings->analyticsProviders;
    // Read once, so that all providers in a pass get the same answer. Where GDPR does not apply,
    // the consent value plays no part.
    const bool allowed = !GDPRManager::IsGDPRApplicable() || GDPRManager::IsAnalyticsConsent();
    for (const AnalyticsProviders provider : providers) {
        if (!HasControllerFor(provider)) continue;
        BaseAnalyticsController* controller = FindController(object(), provider);
        if (!allowed) {
            if (!controller) continue;
            // Off the list first, while the controller is still alive to be compared; destroying
            // it first would leave this call with a dangling reference.
            RemoveController(*controller);
            world().DestroyImmediate(*controller);
        } else if (!controller) {
            // A controller created in this pass is not checked for initialization until the next
            // one.
            AddController(object(), provider);
        } else if (!controller->IsInitialized()) {
            // A retry: a controller that is still not initialized gets another Init on each pass
            // until it reports success.
            controller->Init();
        }
    }
}

// ---- messages ----

std::array<std::pair<std::string_view, MessageObserver*>, 12> AnalyticsManager::Observers() {
    // A new message needs its observer member, a pair here and a larger array size in both
    // declaration and definition. Subscribe and Unsubscribe both walk this table, which keeps them
    // matched.
    return {{{TrackScreenMessageID, &homeObserver},
             {TrackLoginMessageID, &loginObserver},
             {TrackShareMessageID, &shareObserver},
             {TrackInviteMessageID, &inviteObserver},
             {TrackRateMessageID, &rateObserver},
             {TrackLevelProgressionMessageID, &levelProgressionObserver},
             {TrackMovesAddedMessageID, &movesAddedObserver},
             {TrackObtainedCoinsMessageID, &coinsAddedObserver},
             {TrackInterstitialMessageID, &interstitialObserver},
             {TrackRewardedVideoMessageID, &rewardedObserver},
             {TrackAdView4LTVMessageID, &adViewObserver},
             {TrackAdClickMessageID, &adClickObserver}}};
}

void AnalyticsManager::Subscribe() {
    for (const auto& [id, observer] : Observers()) MessageManager::main().AddObserver(id, *observer);
    _subscribed = true;
}

void AnalyticsManager::Unsubscribe() {
    // Clears the flag as it reads it, so a second call does nothing, and neither does a call for a
    // manager whose Start returned before subscribing.
    if (!std::exchange(_subscribed, false)) return;
    for (const auto& [id, observer] : Observers()) MessageManager::main().RemoveObserver(id, *observer);
}

void AnalyticsManager::OnTrackScreen(const Message& message) {
    if (message.ID != TrackScreenMessageID) return;
    TrackScreen(TextOrAbsent(message.data, "screenName", "ScreenName"));
}

void AnalyticsManager::OnTrackLogin(const Message& message) {
    if (message.ID != TrackLoginMessageID) return;
    TrackLogin(TextOrAbsent(message.data, "socialNetwork", "Facebook"));
}

void AnalyticsManager::OnTrackShare(const Message& message) {
    if (message.ID != TrackShareMessageID) return;
    TrackShare(TextOrAbsent(message.data, "socialNetwork", "SocialNetwork"));
}

void AnalyticsManager::OnTrackInvite(const Message& message) {
    if (message.ID != TrackInviteMessageID) return;
    // An amount that cannot be read as an integer counts as one invitation, without a warning.
    TrackInvite(IntegerUnder(message.data, "amount").value_or(1),
                TextOr(message.data, "socialNetwork", "SocialNetwork"));
}

void AnalyticsManager::OnTrackRate(const Message& message) {
    if (message.ID != TrackRateMessageID) return;
    TrackRate(TextOrAbsent(message.data, "origin", "Rate"));
}

void AnalyticsManager::OnTrackLevelProgression(const Message& message) {
    if (message.ID != TrackLevelProgressionMessageID) return;
    const AnalyticsSettings* a = analyticsSettings();
    if (!message.data || !a || a->levelsToTrack.empty()) return;
    // A missing level key leaves 0 silently, and a value of the wrong format leaves 0 with a
    // warning. In both cases the event goes out only if level 0 is itself listed.
    int level = 0;
    if (const auto it = message.data->find(AnalyticsMessages::kLevelProgressionLevelKey); it != message.data->end()) {
        if (const std::optional<int> value = IntegerValue(it->second))
            level = *value;
        else
            Engine::Log::Warning("AnalyticsManager.TrackLevelProgression: Incorrect level format");
    }
    if (std::find(a->levelsToTrack.begin(), a->levelsToTrack.end(), level) != a->levelsToTrack.end())
        TrackLevelProgression(level);
}

void AnalyticsManager::OnTrackMovesAdded(const Message& message) {
    if (message.ID == TrackMovesAddedMessageID) TrackMovesAdded();
}

void AnalyticsManager::OnTrackObtainedCoins(const Message& message) {
    if (message.ID != TrackObtainedCoinsMessageID || !message.data) return;
    const auto origin = message.data->find("origin");
    // Without a readable origin the event is dropped silently, before the coins are looked at.
    if (origin == message.data->end()) return;
    const std::optional<std::string> originText = TextValue(origin->second);
    if (!originText) return;
    const std::optional<int> coins = IntegerUnder(message.data, "coins");
    // An unreadable coin amount does not stop the event: it is sent with 0 coins after the
    // warning.
    if (!coins) Engine::Log::Warning("AnalyticsManager.TrackObtainedCoins: Incorrect obtained coins format");
    TrackObtainedCoins(originText, coins.value_or(0));
}

void AnalyticsManager::OnTrackInterstitial(const Message& message) {
    if (message.ID == TrackInterstitialMessageID) TrackInterstitial();
}

void AnalyticsManager::OnTrackRewardedVideo(const Message& message) {
    if (message.ID == TrackRewardedVideoMessageID) TrackRewardedVideo();
}

void AnalyticsManager::OnTrackAdView4LTV(const Message& message) {
    if (message.ID != TrackAdView4LTVMessageID) return;
    // No data, a missing key and a value that is not text all come out as absent, with no default.
    // The four fields are independent, and the event is sent even when all of them are absent.
    const auto text = [&message](std::string_view key) -> OptionalText {
        const std::optional<ParamMap>& data = message.data;
        if (!data) return std::nullopt;
        const auto it = data->find(key);
        return it == data->end() ? std::nullopt : TextValue(it->second);
    };
    TrackAdView4LTV(text("networkName"), text("adType"), text("placement"), text("size"));
}

// An ad's click callback: one "ad_click" event with the network, the ad type and the placement.
void AnalyticsManager::OnTrackAdClick(const Message& message) {
    if (message.ID != TrackAdClickMessageID) return;
    EventParams params;
    for (const char* key : {"networkName", "adType", "placement"}) {
        // Without data there is nothing to look up for any key, but the event still goes out with
        // an empty map. A missing key skips just that parameter.
        if (!message.data) break;
        const auto it = message.data->find(key);
        if (it == message.data->end()) continue;
        if (const OptionalText text = TextValue(it->second)) params.Set(key, *text);
    }
    // Goes through TrackBase, so clicks are not subject to any switch in the analytics settings.
    TrackBase(std::string(kAdClickEventName), params);
}

}  // namespace Korvo
