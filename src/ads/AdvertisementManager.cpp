// The ad mediation manager: set-up, registration, pacing, selection and the result handler.
#include "ads/AdvertisementManager.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <utility>

#include "framework/core/Dispatcher.h"
#include "framework/core/MessageManager.h"
#include "framework/settings/SettingsHolder.h"
#include "platform/app/Application.h"
#include "platform/log/Log.h"
#include "platform/objects/Object.h"
#include "platform/services/ICrossPromotionService.h"
#include "platform/storage/FileBackedPrefs.h"
#include "platform/world/World.h"

namespace Korvo {
namespace {

// Reward type passed, with an amount of 1.0, for the rewarded results this manager makes itself: a
// refusal, a failed selection and the simulated reward of development builds.
constexpr char kVirtualCurrency[] = "virtual_currency";

void Post(std::string_view id) { MessageManager::main().PostNotification(id); }

bool IsDevelopmentBuild() { return Engine::Application::Current().isDevelopmentBuild(); }

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

}  // namespace

// One ad request on its way from the public Show methods through Select to Start. It lives only on
// the caller's stack. What must outlast the call is the AdState, which the result handler and the
// music timeout share with it.
struct AdvertisementManager::Request {
    AdKind kind = AdKind::Interstitial;
    std::shared_ptr<AdState> state = std::make_shared<AdState>();
    InterstitialKind interstitialKind = InterstitialKind::Any;
    // Not owned: it points at the caller's string, which holds because Select and Start use it
    // before the Show call returns.
    const std::string* zone = nullptr;  // set for a request by zone
    InterstitialCallback interstitialHandler;
    RewardedAdCallback rewardedHandler;
};

// Lifecycle

void AdvertisementManager::Awake() {
    // Only one manager may be live. A second one destroys its own object and leaves _instance
    // alone, and the checks against _instance in the other lifecycle methods keep it from
    // observing messages or installing adapters in the meantime.
    if (_instance && _instance.get() != this) {
        world().Destroy(object());
        return;
    }
    _instance = this;
}

void AdvertisementManager::OnEnable() {
    // A duplicate must not observe the request messages, or each message would be answered twice.
    if (_instance.get() != this) return;
    MessageManager::main().AddObserver(ShowInterstitialMessageID, showInterstitialMessageObserver);
    MessageManager::main().AddObserver(ShowRewardedMessageID, showRewardedMessageObserver);
}

void AdvertisementManager::OnDisable() {
    // The same test as in OnEnable, so exactly the instance that added the observers removes them.
    // It has to run while _instance still refers to this object, that is, before OnDestroy resets
    // it.
    if (_instance.get() != this) return;
    MessageManager::main().RemoveObserver(ShowInterstitialMessageID, showInterstitialMessageObserver);
    MessageManager::main().RemoveObserver(ShowRewardedMessageID, showRewardedMessageObserver);
}

void AdvertisementManager::OnDestroy() {
    // A duplicate being destroyed must not clear the reference to the manager that stays.
    if (_instance.get() == this) _instance.Reset();
}

void AdvertisementManager::Start() {
    if (_instance.get() != this) return;
    // Settings assigned beforehand win; the parents are searched only when none were given.
    if (!settings) settings = SettingsFromParents(object());
    SetUp();
}

// Turns each provider listed in the settings into an adapter component on this object, through
// adapterInstallers. A provider without an installer is logged and passed over, so the rest of the
// list is still set up.
void AdvertisementManager::SetUp() {
    const KorvoSettings& record = Settings();
    if (record.advertisementProviders.empty()) {
        Engine::Log::Warning("No Advertisement Providers selected on Settings file!");
        return;
    }
    for (const AdvertisementProviders provider : record.advertisementProviders) {
        const auto installer = adapterInstallers.find(provider);
        if (installer != adapterInstallers.end()) {
            Engine::Log::Info("Provider: " + std::string(EnumMemberName(provider)));
            installer->second(object()).SetEnabled(true);
        } else {
            Engine::Log::Error("The selected Provider has no associated Manager.");
        }
        Engine::Log::Info(std::string("Korvo.AdvertisementManager test enabled : ") + TrueFalse(IsDevelopmentBuild()));
    }
}

const KorvoSettings& AdvertisementManager::Settings() const {
    // Stands in when no settings were found, so callers can read the record without a null check.
    // It is static because a reference to it is returned.
    static const KorvoSettings kNoRecord{};
    return settings ? *settings : kNoRecord;
}

void AdvertisementManager::OnApplicationPause(bool paused) {
    // Read by RefusedWhilePaused: while it is set, Select starts no ad. The preferences are
    // flushed on both changes, going into the pause and coming out of it.
    _appPaused = paused;
    FlushPrefs();
}

void AdvertisementManager::OnApplicationQuit() { FlushPrefs(); }

void AdvertisementManager::FlushPrefs() {
    Dispatcher::InvokeAsync([] {
        // The preferences are looked up when the queued work runs, not when it is queued, so a
        // store that has gone by then is simply not flushed.
        if (Engine::FileBackedPrefs* prefs = Engine::FileBackedPrefs::Current()) prefs->Flush();
    });
}

// Registration

void AdvertisementManager::RegisterAdManager(IAdManager& adManager) {
    // Order() is the wanted position, limited to the end of the list: with two adapters
    // registered, 5 becomes 2 and appends, while 0 goes in front and shifts the others back. A
    // negative order does not enter the list but makes the adapter the fallback, replacing an
    // earlier one.
    const int position = std::min(adManager.Order(), static_cast<int>(_adManagers.size()));
    if (position < 0) {
        _fallbackManager = &adManager;
        return;
    }
    // The list holds plain pointers and owns nothing, so an adapter must unregister before it is
    // destroyed.
    _adManagers.insert(_adManagers.begin() + position, &adManager);
}

void AdvertisementManager::UnregisterAdManager(IAdManager& adManager) {
    // The rotation's start indexes are not adjusted when the list shrinks. Select copes with that
    // by wrapping a position at or past the end to 0.
    std::erase(_adManagers, &adManager);
    if (_fallbackManager == &adManager) _fallbackManager = nullptr;
}

// Pacing

bool AdvertisementManager::IsPrimeNumber(int number) {
    // Everything below 4 counts as prime here, 1, 0 and negative numbers included. With the primes
    // selector this keeps levels 1 to 3 free of interstitials.
    if (number < 4) return true;
    // A composite number has a divisor no larger than its square root, so the search can stop
    // there. The bound is rounded up and included in the loop: for 9 it is 3, and 9 % 3 finds the
    // divisor.
    const int limit = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(number))));
    for (int d = 2; d <= limit; ++d)
        if (number % d == 0) return false;
    return true;
}

// Decides by level alone whether an interstitial is due. With a level of 0 or less it is not a
// pure question: every such call adds one to the stored count, so asking twice counts twice.
bool AdvertisementManager::WillShowInterstitial(int currentLevel) {
    AdvertisementManager* manager = Instance();
    if (!manager || !manager->EnableInterstitial()) return false;
    if (currentLevel <= 0) {
        // Without a level, the requests themselves are counted across sessions. With Level() at 3
        // and nothing stored, the first two calls give false and the third true; the count is not
        // reset here, so later calls pass as well. Without a preferences store the count is 1 on
        // every call.
        Engine::FileBackedPrefs* prefs = Engine::FileBackedPrefs::Current();
        const int stored = prefs ? prefs->GetInt(kLevelsKey, 0) : 0;
        const int count = stored < std::numeric_limits<int>::max() ? stored + 1 : stored;  // held at its bound
        if (prefs) prefs->SetInt(kLevelsKey, count);
        return count >= manager->Level();
    }
    // The selector replaces the Level() threshold: levels 4, 6, 8 and 9 are due, 5 and 7 are not.
    if (manager->usePrimesSelector) return !IsPrimeNumber(currentLevel);
    return currentLevel >= manager->Level();
}

// Keeps a minimum time between two interstitials. A cap of 0 or less switches it off, and a
// negative _lastInterstitialAt means there is no earlier interstitial to measure from.
bool AdvertisementManager::HeldBackByTheTimeCap() const {
    const int cap = InterstitialMinSeconds();
    if (cap <= 0 || _lastInterstitialAt < 0) return false;
    // The same clock that Select stamps with. With a cap of 60 and the last ad at 100 s, a request
    // at 130 s is held back and one at 160 s passes.
    const double since = world().clock().preciseRealtime() - _lastInterstitialAt;
    if (since >= cap) return false;
    Engine::Log::Info("KORVO: interstitial held back, " + std::to_string(static_cast<int>(since)) +
                      " s since the last one (interstitialMinSeconds " + std::to_string(cap) + ")");
    return true;
}

// Interstitials

bool AdvertisementManager::ShowInterstitial(int currentLevel, InterstitialCallback callback, InterstitialKind kind) {
    // Tested before the pacing, so a request refused because an ad is on screen does not raise the
    // stored level count. This refusal reports Failed to the callback, whereas one by pacing or
    // the time cap only returns false.
    if (const AdvertisementManager* manager = Instance(); manager && manager->RefusedWhileAnAdShows()) {
        if (callback) Dispatcher::InvokeAsync([callback] { callback(AdResult::Failed); });
        return false;
    }
    const bool paced = WillShowInterstitial(currentLevel);
    // A null Instance() makes WillShowInterstitial return false, so the && protects this
    // dereference and the one below. The pacing runs first, so a request held back by the time cap
    // has still been counted.
    const bool decision = paced && !Instance()->HeldBackByTheTimeCap();
    Engine::Log::Info(std::string("WILL SHOW INTERSTITIAL = ") + TrueFalse(decision));
    if (!decision) return false;
    AdvertisementManager& manager = *Instance();
    // A cross-promotion popup takes the place of the ad. It bypasses Select, so it neither pauses
    // the music nor moves the time cap, and the caller gets true.
    if (manager.OfferCrossPromotion(callback)) return true;
    Request request;
    request.kind = AdKind::Interstitial;
    request.interstitialKind = kind;
    request.interstitialHandler = InterstitialHandler(std::move(callback), request.state);
    return manager.Select(request);
}

// The variant for a named zone: the caller's permission object takes the place of the level
// pacing, while the on-screen check, the time cap and the cross promotion apply as in the other
// overload.
bool AdvertisementManager::ShowInterstitial(IAdPermission& adPermission, InterstitialCallback callback,
                                            const std::string& zone) {
    AdvertisementManager* manager = Instance();
    if (!manager || !manager->EnableInterstitial()) return false;
    if (manager->RefusedWhileAnAdShows()) {
        if (callback) Dispatcher::InvokeAsync([callback] { callback(AdResult::Failed); });
        return false;
    }
    if (manager->HeldBackByTheTimeCap()) return false;
    if (manager->OfferCrossPromotion(callback)) return true;
    // Asked only after the cross promotion has declined. A refusal returns false without calling
    // the callback.
    if (!adPermission.CanShow(zone)) return false;
    Request request;
    request.kind = AdKind::Interstitial;
    request.zone = &zone;
    request.interstitialHandler = InterstitialHandler(std::move(callback), request.state);
    return manager->Select(request);
}

bool AdvertisementManager::OfferCrossPromotion(const InterstitialCallback& callback) const {
    // The inner function reports Skipped through the Dispatcher, so the caller's callback is
    // answered even though no ad network was involved.
    return Engine::ICrossPromotionService::Current().ShowPopupIfAllowed([callback] {
        if (callback) Dispatcher::InvokeAsync([callback] { callback(AdResult::Skipped); });
    });
}

// Tells only whether an adapter has an ad loaded. Pacing, the time cap, an app pause and an ad
// already on screen are not considered, so a Show call can still refuse after a true here.
bool AdvertisementManager::IsInterstitialReady() {
    const AdvertisementManager* manager = Instance();
    if (!manager || !manager->EnableInterstitial()) return false;
    return manager->FirstReady(AdKind::Interstitial) != nullptr;
}

// Rewarded videos

bool AdvertisementManager::ShowRewardedVideo(RewardedAdCallback callback) {
    AdvertisementManager* manager = Instance();
    if (!manager || !manager->EnableRewardedVideo()) return false;
    if (manager->RefusedWhileAnAdShows()) {
        if (callback) Dispatcher::InvokeAsync([callback] { callback(AdResult::Failed, kVirtualCurrency, 1.0); });
        return false;
    }
    Request request;
    request.kind = AdKind::Rewarded;
    request.rewardedHandler = RewardedHandler(std::move(callback), request.state);
    // Select reports a failed start itself only for interstitials; for rewarded videos that is
    // left to the lines below.
    if (manager->Select(request)) return true;
    Engine::Log::Info("KORVO: Rewarded Video not shown ");
    if (IsDevelopmentBuild()) {
        // Development builds reward as if a video had played, so reward flows can be tried without ads.
        request.rewardedHandler(AdResult::Rewarded, kVirtualCurrency, 1.0);
        // Closed follows Rewarded, as the end of the simulated video. The method still returns
        // false, since no ad was started.
        request.rewardedHandler(AdResult::Closed, kVirtualCurrency, 1.0);
    } else {
        request.rewardedHandler(AdResult::Failed, kVirtualCurrency, 1.0);
    }
    return false;
}

bool AdvertisementManager::IsRewardedVideoReady() {
    const AdvertisementManager* manager = Instance();
    if (!manager || !manager->EnableRewardedVideo()) return false;
    // Matches the simulated reward in ShowRewardedVideo: in a development build a request leads to
    // a reward even with no adapter ready.
    if (IsDevelopmentBuild()) return true;
    return manager->FirstReady(AdKind::Rewarded) != nullptr;
}

// Banners

AdvertisementManager* AdvertisementManager::BannerManager() {
    AdvertisementManager* manager = Instance();
    if (!manager) {
        Engine::Log::Warning("Korvo.AdvertisementManager has not been initialized.");
        return nullptr;
    }
    if (!manager->EnableBanner()) {
        Engine::Log::Warning("Banner are not enabled in " + manager->object().name());
        return nullptr;
    }
    return manager;
}

bool AdvertisementManager::ShowBanner() {
    AdvertisementManager* manager = BannerManager();
    if (!manager) return false;
    Request request;
    request.kind = AdKind::Banner;
    // Unlike the full-screen kinds, a banner is not refused while another ad is on screen.
    return manager->Select(request);
}

void AdvertisementManager::HideBanner() {
    AdvertisementManager* manager = BannerManager();
    if (!manager) return;
    // A copy: an adapter may register or leave while being told.
    const std::vector<IAdManager*> adapters = manager->_adManagers;
    for (IAdManager* adapter : adapters) adapter->HideBanner();
}

Engine::AdBannerSlot AdvertisementManager::BannerSlot() {
    const AdvertisementManager* manager = Instance();
    Engine::AdBannerSlot tallest;
    if (!manager || !manager->EnableBanner()) return tallest;
    // The strict comparison keeps the earlier adapter on equal heights. If no slot is taller than
    // a default one, the default slot is returned.
    for (const IAdManager* adapter : manager->_adManagers)
        if (const Engine::AdBannerSlot slot = adapter->BannerSlot(); slot.height > tallest.height) tallest = slot;
    return tallest;
}

bool AdvertisementManager::IsBannerReady() {
    const AdvertisementManager* manager = Instance();
    if (!manager || !manager->EnableBanner()) return false;
    return manager->FirstReady(AdKind::Banner) != nullptr;
}

// Test tools

IAdManager* AdvertisementManager::AdapterAt(int index, const char* operation) {
    // Without a manager the result is null and the callers do nothing, but a position outside the
    // list throws: with two adapters registered, 0 and 1 are valid and 2 is not.
    AdvertisementManager* manager = Instance();
    if (!manager) return nullptr;
    const auto& adapters = manager->_adManagers;
    if (index < 0 || index >= static_cast<int>(adapters.size()))
        throw std::out_of_range(std::string(operation) + ": no ad adapter at position " + std::to_string(index) + " (" +
                                std::to_string(adapters.size()) + " registered)");
    return adapters[static_cast<size_t>(index)];
}

void AdvertisementManager::ShowConsentWindow(int index) {
    if (IAdManager* adapter = AdapterAt(index, "ShowConsentWindow")) adapter->ShowConsentWindow();
}

void AdvertisementManager::ShowAdvertisementTest(int index) {
    if (IAdManager* adapter = AdapterAt(index, "ShowAdvertisementTest")) adapter->ShowMediationTest();
}

// Selection

bool AdvertisementManager::IsReady(IAdManager& adapter, AdKind kind) {
    switch (kind) {
        case AdKind::Interstitial:
            return adapter.isInterstitialReady();
        case AdKind::Rewarded:
            return adapter.IsRewardedVideoReady();
        case AdKind::Banner:
            return adapter.IsBannerReady();
    }
    return false;
}

// Scans from the front of the list whatever the rotation says, so this need not be the adapter
// Select would pick. The fallback is asked only when no listed adapter is ready.
IAdManager* AdvertisementManager::FirstReady(AdKind kind) const {
    for (IAdManager* adapter : _adManagers)
        if (IsReady(*adapter, kind)) return adapter;
    if (_fallbackManager && IsReady(*_fallbackManager, kind)) return _fallbackManager;
    return nullptr;
}

// Picks an adapter and starts the ad. The search begins at the start index of the request's kind,
// goes once round the list and then tries the fallback. With three adapters, a start of 1 and only
// adapter 0 ready, it tries 1, 2 and 0. Returns whether an ad was started; an exception from the
// adapter passes through.
bool AdvertisementManager::Select(const Request& request) {
    static constexpr const char* kFromProvider[] = {
        "KORVO: Interstitial from provider ", "KORVO: Rewarded Video from provider ", "KORVO: Banner from provider "};
    static constexpr const char* kFromFallback[] = {"KORVO: Interstitial from fallback provider",
                                                    "KORVO: Rewarded Video from fallback provider ",
                                                    "KORVO: Banner from fallback provider "};
    // Used as an index into both text tables, so their order has to follow the values of AdKind.
    const int kind = static_cast<int>(request.kind);
    // Each kind rotates on its own, so showing banners does not shift the turn of interstitials.
    // It is a reference because AdvanceStart writes the new value back.
    int& startIndex = request.kind == AdKind::Interstitial ? nextIndexForInterstitial
                      : request.kind == AdKind::Rewarded   ? nextIndexForRewarded
                                                           : nextIndexForBanner;
    bool started = false;
    if (RefusedWhilePaused()) {
        // A request refused during a pause still uses up its turn in the rotation.
        AdvanceStart(startIndex);
    } else {
        const int count = static_cast<int>(_adManagers.size());
        int position = startIndex;
        IAdManager* chosen = nullptr;
        for (int i = 0; i < count; ++i) {
            // Covers both running past the end and a start index left too large by an adapter that
            // has unregistered.
            if (position >= count) position = 0;
            if (IsReady(*_adManagers[static_cast<size_t>(position)], request.kind)) {
                chosen = _adManagers[static_cast<size_t>(position)];
                break;
            }
            ++position;
        }
        if (chosen) {
            Engine::Log::Info(kFromProvider[kind] + std::to_string(position));
        } else if (_fallbackManager && IsReady(*_fallbackManager, request.kind)) {
            chosen = _fallbackManager;
            Engine::Log::Info(kFromFallback[kind]);
        }
        // The start position moves before the ad starts: an adapter may report (and a caller request
        // again) from inside its show call.
        AdvanceStart(startIndex);
        if (chosen) {
            Start(request, *chosen);
            started = true;
        }
    }
    if (started) {
        if (request.kind == AdKind::Banner) Post(BannerShownMessageID);
        // Stamped once the show call has returned, so the time cap counts from the start of the ad
        // and not from its closing. A failed request leaves the earlier stamp in place.
        if (request.kind == AdKind::Interstitial) _lastInterstitialAt = world().clock().preciseRealtime();
    } else if (request.kind == AdKind::Interstitial) {
        Engine::Log::Info("KORVO: NO Interstitial ready");
        // Goes through the wrapped handler, so the caller's callback receives Failed the same way
        // as a report from an adapter.
        request.interstitialHandler(AdResult::Failed);
    } else if (request.kind == AdKind::Banner) {
        Engine::Log::Info("KORVO: Banner not shown ");
    }
    return started;
}

void AdvertisementManager::Start(const Request& request, IAdManager& adapter) {
    if (request.kind == AdKind::Banner) {
        // Banners leave the music playing and have no result handler, so none of the full-screen
        // bookkeeping below applies.
        adapter.ShowBanner(bannerPosition());
        return;
    }
    // The pause goes out before the ad starts, so an adapter that reports its outcome from inside the show
    // call resumes the music after it, not before; an error from the adapter resumes it too.
    request.state->onScreen = true;
    // Replaces the state of the previous ad. Since each request has its own, a late report from an
    // older ad changes only that older state and cannot mark this one as finished.
    _fullScreenAd = request.state;
    Post(PauseMusicMessageID);
    try {
        if (request.kind == AdKind::Rewarded)
            adapter.ShowRewardedVideo(request.rewardedHandler);
        else if (request.zone)
            adapter.ShowInterstitialByZone(*request.zone, request.interstitialHandler);
        else
            adapter.ShowInterstitialByKind(request.interstitialKind, request.interstitialHandler);
    } catch (...) {
        // Without this every later full-screen request would be refused, as no report or timeout
        // follows a failed show call.
        request.state->onScreen = false;
        Post(UnpauseMusicMessageID);
        throw;
    }
    // Starts the timeout only if no report has been handled yet.
    if (!request.state->reported) StartTask(ResumeMusicIfUnreported(request.state));
}

// True from Start until the ad reports an end, its show call throws or the report timeout expires.
// Each of these clears onScreen, and the state object itself may stay behind.
bool AdvertisementManager::RefusedWhileAnAdShows() const {
    if (!_fullScreenAd || !_fullScreenAd->onScreen) return false;
    Engine::Log::Info("KORVO: a full-screen ad is on screen; the request is refused");
    return true;
}

// The state is taken by value so that the suspended task keeps it alive after the request is gone.
Engine::Task AdvertisementManager::ResumeMusicIfUnreported(std::shared_ptr<AdState> state) {
    co_await Engine::RealSeconds{kReportTimeoutSeconds};
    // Any report sets this, Shown included. After Shown the ad counts as on screen until a closing
    // or failing result arrives, however long that takes.
    if (state->reported) co_return;
    // Also lets new full-screen requests through again.
    state->onScreen = false;
    // An adapter that never reports (a placeholder network, a lost SDK event) must not leave the game silent.
    Engine::Log::Warning("KORVO: the ad network reported nothing for 10 s; music resumed");
    Post(UnpauseMusicMessageID);
}

// Sets where the next search begins, not which adapter must serve it; Select still moves on to the
// next ready one.
void AdvertisementManager::AdvanceStart(int& index) {
    const int count = static_cast<int>(_adManagers.size());
    switch (mediationType) {
        case MediationType::FirstServed:
            index = 0;
            break;
        case MediationType::Sequential:
            // Steps from the old start, not from the adapter that served. With three adapters 0,
            // 1, 2 and 0 follow each other; an empty list gives 0.
            index = index + 1 >= count ? 0 : index + 1;
            break;
        case MediationType::Random:
            // Both bounds of the distribution are inclusive, hence count - 1. An empty list is
            // handled apart because a range from 0 to -1 is not allowed.
            index = count == 0 ? 0 : std::uniform_int_distribution<int>(0, count - 1)(_random);
            break;
    }
}

bool AdvertisementManager::RefusedWhilePaused() const {
    if (!_appPaused) return false;
    Engine::Log::Info("KORVO: the app is paused; no ad is started");
    return true;
}

// Result handler: every report is handled on the main thread, in the order the adapter made them.

InterstitialCallback AdvertisementManager::InterstitialHandler(InterstitialCallback callback,
                                                               std::shared_ptr<AdState> state) {
    // Wraps the caller's callback with the bookkeeping of the ad. An adapter may call the handler
    // several times for one ad, such as Shown and then Closed, so the callback is copied into each
    // queued piece of work and not moved out.
    return [callback = std::move(callback), state = std::move(state)](AdResult result) {
        Dispatcher::InvokeAsync([callback, state, result] {
            state->reported = true;
            switch (result) {
                case AdResult::Skipped:
                case AdResult::Failed:
                case AdResult::NotReady:
                    state->onScreen = false;
                    Post(UnpauseMusicMessageID);
                    break;
                case AdResult::Closed:
                    state->onScreen = false;
                    // Only a closed interstitial is tracked as a view; skipped, failed and
                    // not-ready ones just resume the music.
                    Post(kTrackInterstitialMessageID);
                    Post(UnpauseMusicMessageID);
                    break;
                case AdResult::Rewarded:
                // The ad is still up, so the music stays paused and onScreen stays set until a
                // later report.
                case AdResult::Shown:
                    break;
            }
            // Runs last, when onScreen is already cleared for a finished ad, so the callback may
            // request the next full-screen ad without being refused.
            if (callback) callback(result);
        });
    };
}

RewardedAdCallback AdvertisementManager::RewardedHandler(RewardedAdCallback callback, std::shared_ptr<AdState> state) {
    return [callback = std::move(callback), state = std::move(state)](AdResult result, const std::string& type,
                                                                      double amount) {
        // The type text is copied into the queued work, as the adapter's string may be gone by the
        // time it runs.
        Dispatcher::InvokeAsync([callback, state, result, type, amount] {
            state->reported = true;
            switch (result) {
                case AdResult::Skipped:
                case AdResult::Failed:
                case AdResult::NotReady:
                case AdResult::Closed:
                    state->onScreen = false;
                    Post(UnpauseMusicMessageID);
                    break;
                case AdResult::Rewarded:
                    // The reward is what gets tracked here, not the closing. The music stays
                    // paused, because the video ends with a separate Closed.
                    Post(kTrackRewardedVideoMessageID);
                    break;
                case AdResult::Shown:
                    break;
            }
            if (callback) callback(result, type, amount);
        });
    };
}

// Request messages

void AdvertisementManager::OnShowInterstitialMessage(const Message& message) {
    InterstitialCallback callback;
    // A message without a level keeps 0, which sends the request down the counting path of
    // WillShowInterstitial.
    int level = 0;
    if (message.data) {
        if (auto given = ParamAs<InterstitialCallback>(*message.data, kRequestCallbackKey)) callback = *given;
        const auto entry = message.data->find(kRequestLevelKey);
        if (entry != message.data->end()) {
            // any_cast matches the exact type, so a level stored as long or as text throws instead
            // of being converted.
            const int* value = std::any_cast<int>(&entry->second);
            if (!value) throw std::invalid_argument("AdvertisementManager.ShowInterstitial: \"level\" must be an int");
            level = *value;
        }
    }
    ShowInterstitial(level, std::move(callback), InterstitialKind::Any);
}

// Message data is optional: without it, or without a callback entry, the video is requested with
// an empty callback.
void AdvertisementManager::OnShowRewardedMessage(const Message& message) {
    RewardedAdCallback callback;
    if (message.data)
        if (auto given = ParamAs<RewardedAdCallback>(*message.data, kRequestCallbackKey)) callback = *given;
    ShowRewardedVideo(std::move(callback));
}

}  // namespace Korvo
