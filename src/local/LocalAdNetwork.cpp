// Desktop ad network: load timers, the shown ad's countdown, the banner and event delivery.
#include "local/LocalAdNetwork.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "platform/log/Log.h"
#include "platform/objects/Component.h"
#include "platform/objects/Object.h"
#include "platform/storage/FileBackedPrefs.h"
#include "platform/world/World.h"

namespace Engine {
namespace {

// Takes each ad unit through loading, ready and shown on a clock that Tick advances, and reports
// the steps through a queue. Init records the units and starts the first rewarded load; later
// calls change state at once but only append their events to _events, which Tick runs after moving
// the loads and the countdown. Each unit has its own Pending record, while _showing lets one
// full-screen ad be up at a time. Init has to come first, because Has refuses every unit until
// then. The panel, banner and driver are world objects held through Refs and looked up again
// before use.
constexpr int kNoFillCode = 509;
constexpr int kNotReadyCode = 520;
constexpr int kBannerNoFillCode = 606;

// Runs the network's clock in the frame loop; survives scene changes.
class LocalAdNetworkDriver : public Component {
  public:
    // Cleared by the network's destructor; Update then does nothing.
    LocalAdNetwork* network = nullptr;
    void Update() override {
        if (!network) return;
        network->Tick(world().clock().unscaledDeltaTime());
        // Asked after Tick, so events that handlers have just queued give 0 and the next frame
        // comes without a sleep.
        world().WakeWithin(network->SecondsUntilDue());
    }
};

// Makes a quoted JSON string, putting a backslash before quotes and backslashes: a"b becomes
// "a\"b".
std::string Json(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

}  // namespace

LocalAdNetwork::LocalAdNetwork() : LocalAdNetwork(Options{}) {}

LocalAdNetwork::LocalAdNetwork(Options options) : _options(std::move(options)) {}

LocalAdNetwork::~LocalAdNetwork() {
    // The world owns the driver object, so it can still be there when the network goes.
    // EnsureDriver adds the component before it stores the Ref, so GetComponent finds it.
    if (Object* driver = _driver.get()) driver->GetComponent<LocalAdNetworkDriver>()->network = nullptr;
}

void LocalAdNetwork::SetConsent(bool consent) {
    Log::Info(std::string("LocalAdNetwork: consent ") + (consent ? "given" : "withheld"));
}

void LocalAdNetwork::SetUserId(const std::string& /*userId*/) {}

void LocalAdNetwork::Init(const std::string& /*appKey*/, const std::vector<AdUnit>& adUnits) {
    // A later Init replaces the unit list but leaves the remaining fill failures as they are.
    _units = adUnits;
    if (!std::exchange(_initialized, true)) {  // once per launch, as the setting promises
        const FileBackedPrefs* prefs = FileBackedPrefs::Current();
        // Without a prefs store, or with a negative setting, no load is made to fail.
        const int failures = prefs ? std::max(0, prefs->GetInt(kFillFailuresKey, 0)) : 0;
        for (Pending* unit : {&_interstitial, &_rewarded, &_banner}) unit->fillFailuresLeft = failures;
    }
    // Does nothing while there is no World; StartLoad tries again with each load it starts.
    EnsureDriver();
    // Rewarded videos load by themselves, as the network does.
    if (Has(AdUnit::RewardedVideo)) StartLoad(_rewarded);
}

void LocalAdNetwork::ValidateIntegration() {
    std::string units;
    for (const AdUnit unit : _units) units += std::string(units.empty() ? "" : ", ") + AdUnitIdentifier(unit);
    Log::Info(_initialized ? "LocalAdNetwork: integration valid; house ads for " + (units.empty() ? "no unit" : units)
                           : "LocalAdNetwork: integration not started (no Init)");
}

void LocalAdNetwork::SetAdaptersDebug(bool enabled) {
    Log::Info(std::string("LocalAdNetwork: adapter debugging ") + (enabled ? "on" : "off"));
}

IAdNetworkSdk::SubscriptionId LocalAdNetwork::Subscribe(AdNetworkEvents events) {
    // Ids count up from 1 and are not handed out again after Unsubscribe, so an old id cannot
    // remove a newer subscriber.
    _subscribers[++_lastId] = std::move(events);
    return _lastId;
}

void LocalAdNetwork::Unsubscribe(SubscriptionId id) { _subscribers.erase(id); }

void LocalAdNetwork::SubscribeImpressionSucceeded(Handler handler) {
    _impressionSucceeded.push_back(std::move(handler));
}

void LocalAdNetwork::SubscribeImpressionDataReady(Handler handler) {
    _impressionDataReady.push_back(std::move(handler));
}

bool LocalAdNetwork::Has(AdUnit unit) const {
    return _initialized && std::find(_units.begin(), _units.end(), unit) != _units.end();
}

void LocalAdNetwork::EnsureDriver() {
    // Init and StartLoad both come here. A second driver would run Tick twice a frame and double
    // the speed of loads and countdowns.
    if (_driver || !World::HasCurrent()) return;
    World& world = World::Current();
    Object& driver = world.CreateObject("LocalAdNetwork");
    driver.AddComponent<LocalAdNetworkDriver>().network = this;
    world.KeepAcrossScenes(driver);
    _driver = driver;
}

bool LocalAdNetwork::Fills(Pending& pending) {
    // With a setting of 2, the unit's first two loads return false (2 to 1, 1 to 0) and the third
    // fills.
    if (pending.fillFailuresLeft <= 0) return true;
    --pending.fillFailuresLeft;
    return false;
}

void LocalAdNetwork::StartLoad(Pending& pending) {
    // A load under way or an ad already waiting is left alone, so repeated requests neither
    // restart the timer nor discard the ad. Callers that want a fresh load must set the state to
    // None first.
    if (pending.state != Load::None) return;
    pending.state = Load::Loading;
    pending.secondsLeft = _options.loadSeconds;
    EnsureDriver();
}

// Interstitials

void LocalAdNetwork::LoadInterstitial() {
    // A unit that was not initialised is ignored without an event, unlike in LoadBanner.
    if (Has(AdUnit::Interstitial)) StartLoad(_interstitial);
}

bool LocalAdNetwork::IsInterstitialReady() { return _interstitial.state == Load::Ready; }

void LocalAdNetwork::ShowInterstitial(const std::string& placementName) {
    // Also refused while another full-screen ad is up; an interstitial that was loaded then stays
    // Ready for a later call.
    if (_interstitial.state != Load::Ready || showingFullScreenAd()) {
        Raise([](const AdNetworkEvents& e) {
            if (e.interstitialShowFailed) e.interstitialShowFailed({kNotReadyCode, "No interstitial is loaded"});
        });
        return;
    }
    // Showing uses the ad up. The next one has to be requested with LoadInterstitial, as
    // EndFullScreen reloads rewarded videos only.
    _interstitial.state = Load::None;
    ShowFullScreen(Showing::Interstitial, placementName);
    Raise([](const AdNetworkEvents& e) {
        if (e.interstitialShowSucceeded) e.interstitialShowSucceeded();
    });
    // Queued after the show event, so subscribers hear of the impression second.
    Impression("interstitial", placementName, _options.interstitialRevenue);
}

// Rewarded videos

bool LocalAdNetwork::IsRewardedVideoAvailable() { return _rewarded.state == Load::Ready; }

void LocalAdNetwork::ShowRewardedVideo() {
    if (_rewarded.state != Load::Ready || showingFullScreenAd()) {
        Raise([](const AdNetworkEvents& e) {
            if (e.rewardedVideoShowFailed) e.rewardedVideoShowFailed({kNotReadyCode, "No rewarded video is available"});
        });
        return;
    }
    // Must leave Ready here, or the StartLoad in EndFullScreen would return early and no further
    // video would load.
    _rewarded.state = Load::None;
    ShowFullScreen(Showing::Rewarded, _options.rewardedPlacement.placementName);
    Raise([](const AdNetworkEvents& e) {
        if (e.rewardedVideoOpened) e.rewardedVideoOpened();
    });
    Impression("rewarded_video", _options.rewardedPlacement.placementName, _options.rewardedRevenue);
}

void LocalAdNetwork::ShowFullScreen(Showing kind, const std::string& placement) {
    // The state is set before the World check, so an ad without a panel still counts down in Tick
    // and can be ended by CloseAd.
    _showing = kind;
    _showingPlacement = placement;
    _rewardPaid = false;
    _shownSeconds = 0;
    _countdown = kind == Showing::Rewarded ? _options.rewardedSeconds : _options.interstitialSeconds;
    if (!World::HasCurrent()) return;
    const bool rewarded = kind == Showing::Rewarded;
    std::function<void()> onAdButton;
    // Only the interstitial's button gets an action; a rewarded panel is passed an empty function.
    if (!rewarded) onAdButton = [this] { ClickInterstitial(); };
    _panel = LocalAdNetworkView::ShowPanel(
        World::Current(), rewarded ? "housead_rewarded" : "housead_interstitial",
        rewarded ? Text("ad.rewardedCaption", "Watch to the end for your reward") : Text("ad.caption", "Advertisement"),
        [this] { CloseAd(); }, std::move(onAdButton), _texts);
    // Sets the first label and the close button's state now instead of at the next tick.
    UpdatePanel();
}

std::string LocalAdNetwork::Text(std::string_view key, std::string_view english) const {
    return _texts ? _texts(key, english) : std::string(english);
}

// With the default times a rewarded video can be closed after 2 shown seconds, with 8 still on the
// countdown, while an interstitial waits out its full 5.
bool LocalAdNetwork::Closable() const {
    if (_countdown <= 0) return true;
    return _showing == Showing::Rewarded && _shownSeconds >= _options.rewardedCloseGraceSeconds;
}

void LocalAdNetwork::UpdatePanel() {
    Object* panel = _panel.get();
    if (!panel) return;
    // Rounded up, so 4.2 shows as 5 and 0 appears only when the countdown has really ended.
    const int secondsLeft = static_cast<int>(std::ceil(_countdown));
    std::string label =
        _showing == Showing::Rewarded ? Text("ad.rewardIn", "Reward in {0}") : Text("ad.closeIn", "Close in {0}");
    // A translated text without "{0}" is shown as it is.
    if (const std::size_t at = label.find("{0}"); at != std::string::npos)
        label.replace(at, 3, std::to_string(secondsLeft));
    LocalAdNetworkView::SetCountdown(*panel, secondsLeft > 0 ? label : std::string(), Closable());
}

void LocalAdNetwork::CloseAd() {
    // Checked here as well as in the panel, so a call that comes too early or with no ad up
    // changes nothing.
    if (!showingFullScreenAd() || !Closable()) return;
    // Only logs: the reward is queued by Tick when the countdown ends, so closing has nothing to
    // pay or take back.
    if (_showing == Showing::Rewarded && !_rewardPaid)
        Log::Info("LocalAdNetwork: rewarded video closed before its end; no reward");
    EndFullScreen();
}

void LocalAdNetwork::ClickInterstitial() {
    // Closable is not asked, so a click ends the interstitial even while its countdown runs.
    if (_showing != Showing::Interstitial) return;
    Log::Info("LocalAdNetwork: interstitial clicked (" + _showingPlacement + ")");
    Raise([](const AdNetworkEvents& e) {
        if (e.interstitialClicked) e.interstitialClicked();
    });
    EndFullScreen();
}

void LocalAdNetwork::ClickBanner() {
    if (!bannerVisible()) return;
    Log::Info("LocalAdNetwork: banner clicked (" + _bannerPlacement + ")");
    Raise([](const AdNetworkEvents& e) {
        if (e.bannerClicked) e.bannerClicked();
    });
}

void LocalAdNetwork::EndFullScreen() {
    // Clears _showing first, so the network already counts as free while the panel is destroyed;
    // the local copy still tells which closed event to raise.
    const Showing closed = std::exchange(_showing, Showing::None);
    if (Object* panel = _panel.get()) panel->world().Destroy(*panel);
    _panel.Reset();
    if (closed == Showing::Rewarded) {
        Raise([](const AdNetworkEvents& e) {
            if (e.rewardedVideoClosed) e.rewardedVideoClosed();
        });
        // Starts a full load time from the moment of closing, so the next video is not available
        // at once.
        if (Has(AdUnit::RewardedVideo)) StartLoad(_rewarded);
    } else {
        Raise([](const AdNetworkEvents& e) {
            if (e.interstitialClosed) e.interstitialClosed();
        });
    }
}

// Banner

void LocalAdNetwork::LoadBanner(const std::string& /*size*/, AdBannerPosition position,
                                const std::string& placementName) {
    if (!Has(AdUnit::Banner)) {
        Raise([](const AdNetworkEvents& e) {
            if (e.bannerLoadFailed) e.bannerLoadFailed({kBannerNoFillCode, "The banner unit was not initialised"});
        });
        return;
    }
    _bannerPosition = position;
    _bannerPlacement = placementName;
    // A new load undoes an earlier HideBanner. A HideBanner during the load still counts, because
    // FinishLoads applies this flag to the new strip.
    _bannerShown = true;
    _bannerLoaded = false;
    if (Object* old = _bannerObject.get()) old->world().Destroy(*old);
    _bannerObject.Reset();
    // Forces StartLoad to run even if a banner is loading or ready, so the newest request's
    // position and placement get a full load of their own.
    _banner.state = Load::None;
    StartLoad(_banner);
}

void LocalAdNetwork::DisplayBanner() {
    // Remembered even when no strip exists yet, for the one a running load will create.
    _bannerShown = true;
    if (Object* banner = _bannerObject.get()) banner->SetActive(true);
}

void LocalAdNetwork::HideBanner() {
    _bannerShown = false;
    if (Object* banner = _bannerObject.get()) banner->SetActive(false);
}

bool LocalAdNetwork::bannerVisible() const {
    const Object* banner = _bannerObject.get();
    return banner && banner->activeSelf();
}

// The strip's height as drawn, so the slot follows the canvas scale of any window.
AdBannerSlot LocalAdNetwork::BannerSlot() const {
    AdBannerSlot slot;
    slot.position = _bannerPosition;
    // With no visible strip the slot keeps its default height.
    if (bannerVisible()) slot.height = LocalAdNetworkView::BannerHeight(*_bannerObject.get());
    return slot;
}

// Clock and delivery

void LocalAdNetwork::OnApplicationPause(bool paused) { _paused = paused; }

void LocalAdNetwork::Tick(float realSeconds) {
    // A pause stops loads and the countdown only; events already queued are still delivered below.
    if (!_paused) {
        FinishLoads(realSeconds);
        if (showingFullScreenAd() && _countdown > 0) {
            // Stops at exactly 0: with 0.3 left, a 0.5 second frame gives 0, not -0.2.
            _countdown = std::max(0.0f, _countdown - realSeconds);
            _shownSeconds += realSeconds;
            UpdatePanel();
            // Runs in the tick that reaches 0; the outer check for a countdown above 0 keeps later
            // ticks out.
            if (_countdown <= 0 && _showing == Showing::Rewarded && !_rewardPaid) {
                _rewardPaid = true;
                Raise([placement = _options.rewardedPlacement](const AdNetworkEvents& e) {
                    if (e.rewardedVideoRewarded) e.rewardedVideoRewarded(placement);
                });
            }
        }
    }
    // Handlers may raise more events (a new load after a close): those wait for the next tick.
    std::deque<std::function<void()>> due;
    // The swap also keeps the loop valid, since handlers append to _events while the taken events
    // run.
    due.swap(_events);
    for (auto& event : due) event();
}

double LocalAdNetwork::SecondsUntilDue() const {
    // Tested before the pause, because Tick delivers events while paused too.
    if (!_events.empty()) return 0;
    double soonest = std::numeric_limits<double>::infinity();
    if (_paused) return soonest;
    for (const Pending* pending : {&_interstitial, &_rewarded, &_banner})
        if (pending->state == Load::Loading) soonest = std::min(soonest, double{std::max(0.0f, pending->secondsLeft)});
    // At 4.2 the label reads 5 and changes in 4.2 - 5 + 1 = 0.2 seconds; at exactly 4.0 the next
    // change is a full second away.
    if (showingFullScreenAd() && _countdown > 0) {
        // The label shows the countdown rounded up: it changes when the countdown crosses the next whole second.
        soonest = std::min(soonest, double{_countdown - std::ceil(_countdown) + 1.0f});
        // The close button can fall due between two label changes: with a grace of 2.5 it needs
        // its own wake at 2.5 shown seconds.
        if (_showing == Showing::Rewarded && !Closable())
            soonest = std::min(soonest, double{_options.rewardedCloseGraceSeconds - _shownSeconds});
    }
    return std::max(0.0, soonest);
}

void LocalAdNetwork::FinishLoads(float realSeconds) {
    // Returns true only in the tick where the load ends, filled or not, so each result is handled
    // once; the caller reads the state to tell which it was.
    const auto advance = [&](Pending& pending) {
        if (pending.state != Load::Loading) return false;
        pending.secondsLeft -= realSeconds;
        if (pending.secondsLeft > 0) return false;
        const bool filled = Fills(pending);
        pending.state = filled ? Load::Ready : Load::None;
        return true;
    };
    // A filled interstitial raises no event here; callers learn of it from IsInterstitialReady.
    if (advance(_interstitial) && _interstitial.state != Load::Ready)
        Raise([](const AdNetworkEvents& e) {
            if (e.interstitialLoadFailed) e.interstitialLoadFailed({kNoFillCode, "No ads to show"});
        });
    if (advance(_rewarded) && _rewarded.state != Load::Ready) StartLoad(_rewarded);  // the network retries itself
    if (advance(_banner)) {
        if (_banner.state != Load::Ready) {
            Raise([](const AdNetworkEvents& e) {
                if (e.bannerLoadFailed) e.bannerLoadFailed({kBannerNoFillCode, "No banner to show"});
            });
            // Leaves the whole method, which works because the banner is handled last; another
            // unit's step must go above it.
            return;
        }
        _bannerLoaded = true;
        if (World::HasCurrent())
            _bannerObject = LocalAdNetworkView::ShowBanner(
                World::Current(), _bannerPosition, [this] { ClickBanner(); }, _texts);
        if (Object* banner = _bannerObject.get()) banner->SetActive(_bannerShown);
        Raise([](const AdNetworkEvents& e) {
            if (e.bannerLoaded) e.bannerLoaded();
        });
        Impression("banner", _bannerPlacement, _options.bannerRevenue);
    }
}

void LocalAdNetwork::Impression(const char* adUnit, const std::string& placement, double revenue) {
    AdImpression impression;
    impression.revenue = revenue;
    impression.instanceId = "house-1";
    impression.instanceName = "Tileloop house ads";
    // Numbered across all units, "local-1", "local-2" and so on, so no two impressions of this
    // network share an id.
    impression.auctionId = "local-" + std::to_string(++_impressions);
    impression.adNetwork = "house";
    impression.placement = placement;
    impression.adUnit = adUnit;
    // Repeats the main fields as JSON text. std::to_string writes six decimals, so a revenue of
    // 0.0125 reads 0.012500.
    impression.allData = "{\"auctionId\":" + Json(impression.auctionId) + ",\"adUnit\":" + Json(adUnit) +
                         ",\"adNetwork\":\"house\",\"placement\":" + Json(placement) +
                         ",\"revenue\":" + std::to_string(revenue) + "}";
    Raise([impression](const AdNetworkEvents& e) {
        if (e.impressionSucceeded) e.impressionSucceeded(impression);
    });
    // Goes straight into the queue because these handlers are not AdNetworkEvents. They run after
    // the subscribers' impression event, and the Raise above has already asked for the wake.
    _events.push_back([this, impression] {
        // Loops over a copy, so a handler may add another one without breaking the loop; the new
        // one hears from the next impression on.
        for (const Handler& handler : std::vector<Handler>(_impressionSucceeded)) handler(impression);
        for (const Handler& handler : std::vector<Handler>(_impressionDataReady)) handler(impression);
    });
}

void LocalAdNetwork::Raise(std::function<void(const AdNetworkEvents&)> event) {
    // Raised from a tap or a call between ticks: the next tick delivers it, so the loop must not sleep first.
    if (World::HasCurrent()) World::Current().WakeWithin(0);
    // Subscribers are looked up at delivery, so one added after the event was raised but before
    // the tick still receives it.
    _events.push_back([this, event = std::move(event)] {
        // A copy: a handler may unsubscribe (an adapter destroyed by a reset) while being told.
        const std::map<SubscriptionId, AdNetworkEvents> subscribers = _subscribers;
        // The check skips a subscriber that an earlier handler has just removed, so nobody is told
        // after Unsubscribe.
        for (const auto& [id, events] : subscribers)
            if (_subscribers.contains(id)) event(events);
    });
}

}  // namespace Engine
