// Rate prompt: start-up counting, the decision rules, the review task, the app's dialog and the flushes.
#include "framework/services/RateManager.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "framework/core/Dispatcher.h"
#include "framework/core/MessageManager.h"
#include "framework/settings/SettingsHolder.h"
#include "platform/app/Application.h"
#include "platform/assets/AssetCatalog.h"
#include "platform/assets/TemplateCatalog.h"
#include "platform/log/Log.h"
#include "platform/objects/Object.h"
#include "platform/registry/Services.h"
#include "platform/services/ICrossPromotionService.h"
#include "platform/storage/FileBackedPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/world/World.h"

namespace Korvo {
namespace {

// Start restores the counters and may try the prompt at once; TryToShowRate can try again later.
// Both reach tryToShowRate, where makeDecision applies the play-time and launch rules before a
// route is picked: ReviewTask for the store's flow, launchForm for the app's dialog. The dialog's
// buttons lead to closeEvent and rateEvent, and the latter stores the flag that stops later
// prompts in release builds. Play time and the next window stay in memory until quit writes them.
constexpr int kOldestAmazonApiWithReviewFlow = 21;  // Fire OS builds below this get the app's own dialog
constexpr double kSecondsPerMinute = 60.0;

bool DevelopmentBuild() { return Engine::Application::Current().isDevelopmentBuild(); }

void ReportReviewError(const std::string& error) { Engine::Log::Error("Korvo:> RateManager Error " + error); }

}  // namespace

// --- Registration and start -----------------------------------------------------------------------------

void RateManager::Awake() {
    if (instance && instance.get() != this) {
        world().Destroy(object());
        return;
    }
    instance = this;
}

const RateSettings& RateManager::rate() const {
    // Static, because the accessors hand out references into this record and those must outlive
    // the call.
    static const RateSettings kDefaults;
    return settings && settings->rateSettings ? *settings->rateSettings : kDefaults;
}

// Checks for a real record first, so the defaults alone cannot switch cross-promotion on.
bool RateManager::activateCrosspromo() const { return settings && settings->rateSettings && rate().activateCrosspromo; }

void RateManager::Start() {
    if (!settings) settings = SettingsFromParents(object());
    if (!LoadRateManager()) {
        object().SetActive(false);
        return;
    }
    if (!settings->rateSettings) {
        Engine::Log::Error("Korvo.RateManager: the settings record has no rateSettings; the rate prompt stays off");
        object().SetActive(false);
        return;
    }
    Engine::FileBackedPrefs* prefs = Engine::FileBackedPrefs::Current();
    _gameTime = prefs ? prefs->GetFloat(kGameTimeKey, 0.0f) : 0.0f;
    const int first = DevelopmentBuild() ? debugTriggerInMinutes() : firstTriggerInMinutes();
    const auto firstWindow = static_cast<float>(first * kSecondsPerMinute);
    // A window stored by an earlier run wins over the first trigger. With nothing stored, a first
    // trigger of 3 minutes gives 180 s of play.
    _showTime = prefs ? prefs->GetFloat(kShowTimeKey, firstWindow) : firstWindow;
    if (activateCrosspromo()) Engine::ICrossPromotionService::Current().Initialize();
    const int stored = prefs ? prefs->GetInt(kNumAppLaunchKey, 0) : 0;
    // The count stops at the largest int instead of overflowing, which would be undefined
    // behaviour.
    numAppLaunch = stored < INT32_MAX ? stored + 1 : stored;
    if (prefs) prefs->SetInt(kNumAppLaunchKey, numAppLaunch);
    Engine::Log::Info("Korvo.RateManager App Launch : " + std::to_string(numAppLaunch));
    // Comes after the count and the window are set, because makeDecision reads both; the launch in
    // progress therefore counts towards afterNumLaunches.
    if (launchAtStartup()) TryToShowRate();
}

// _gameTime keeps the value loaded at start, so this run's seconds are added once: 600 s stored
// and 45 s into the run give 645.
double RateManager::PlayTime() const { return static_cast<double>(_gameTime) + world().clock().preciseRealtime(); }

std::string RateManager::RateURL() const {
    // The platform is tested first, so the Amazon setting has no effect on iOS.
    if (Engine::Application::Current().platform() == Engine::RuntimePlatform::IPhonePlayer) return rateIOSURL();
    return isAmazonStore() ? rateAmazonURL() : rateGooglePlayURL();
}

// --- Deciding and prompting -----------------------------------------------------------------------------

bool RateManager::TryToShowRate(RateCallback callback) {
    RateManager* manager = Instance();
    return manager && manager->tryToShowRate(std::move(callback));
}

// True means that a prompt route was taken, not that the player rated.
bool RateManager::tryToShowRate(RateCallback callback) {
    if (!LoadRateManager()) return false;
    // Kept for closeEvent, which runs it when the app's dialog closes. It is replaced even when
    // the decision below is no.
    rateCallback = std::move(callback);
    if (!makeDecision()) return false;
    if (isAmazonStore() && Engine::Application::Current().androidApiLevel() < kOldestAmazonApiWithReviewFlow) {
        launchForm();
        return true;
    }
    _reviewManager = Engine::Services::Current().storeReview;
    if (!_reviewManager) {
        // No store review flow here (the desktop): the app's own dialog, and an address only after RATE.
        Engine::Log::Info("Korvo.RateManager: no store review flow; showing the rate dialog");
        launchForm();
        return true;
    }
    // The address is passed by value, so the coroutine keeps its own copy across its waits.
    StartTask(ReviewTask(_reviewManager, RateURL()));
    return true;
}

// Not a plain query: when the play-time rule is due, the call also moves the window on, so a
// second call straight after finds that rule closed.
bool RateManager::makeDecision() {
    const bool development = DevelopmentBuild();
    const Engine::FileBackedPrefs* prefs = Engine::FileBackedPrefs::Current();
    // A development build ignores the stored flag, so the prompt can be tried again after rating.
    if (prefs && prefs->GetInt(kRatedKey, 0) >= 1 && !development) return false;

    bool timeDue = false;
    const double played = PlayTime();
    // Play time exactly equal to the window counts as due.
    if (useFirstTrigger() && !(static_cast<double>(_showTime) > played)) {
        timeDue = true;
        // The next window opens one interval of play after now. Measured on the accumulated play time, so a
        // long history cannot leave the window behind the player and prompt at every try.
        const int interval = development ? debugTriggerInMinutes() : intervalMinutes();
        // With a window at 180 s, 200 s played and an interval of 10 minutes, the next window is
        // 200 + 600 = 800 s.
        _showTime = static_cast<float>(std::max(static_cast<double>(_showTime), played) + interval * kSecondsPerMinute);
    }
    const bool launchDue = useNumLaunches() && numAppLaunch >= afterNumLaunches();

    // With both rules on, both must hold; with one on, it decides alone; with neither, the prompt
    // is never due.
    if (useFirstTrigger() && useNumLaunches()) return timeDue && launchDue;
    if (useFirstTrigger()) return timeDue;
    if (useNumLaunches()) return launchDue;
    return false;
}

Engine::Task RateManager::ReviewTask(Engine::IStoreReviewService* service, std::string storeAddress) {
    struct Answer {
        bool done = false;
        Engine::ReviewFlowAnswer flow;
        std::string error;
    };
    auto answer = std::make_shared<Answer>();  // the service may answer after this task has gone
    service->RequestReviewFlow([answer](const Engine::ReviewFlowAnswer& flow) {
        answer->flow = flow;
        answer->done = true;
    });
    // The raw pointer is enough here because this coroutine holds the shared answer for as long as
    // it waits; the service's callback holds its own share.
    co_await Engine::Until{[a = answer.get()] { return a->done; }};
    if (!answer->flow.error.empty()) {
        ReportReviewError(answer->flow.error);
        co_return;
    }
    _playReviewInfo = answer->flow.info;
    // Cleared before the launch, not after: left set, the second wait would end at once, and
    // cleared later, it could wipe out an answer given during the call.
    answer->done = false;
    service->LaunchReviewFlow(*_playReviewInfo, storeAddress, [answer](const std::string& error) {
        answer->error = error;
        answer->done = true;
    });
    co_await Engine::Until{[a = answer.get()] { return a->done; }};
    _playReviewInfo.reset();
    if (!answer->error.empty()) ReportReviewError(answer->error);
}

// --- The app's own dialog -------------------------------------------------------------------------------

void RateManager::launchForm() {
    rated = false;
    // Looked up first, so a missing template leaves no dialog and sends no popup message.
    const Engine::Template* tmpl = Engine::TemplateCatalog::Current().Find(rateDialog().name);
    if (!tmpl) {
        Engine::Log::Error("Korvo.RateManager: no rate dialog template named \"" + rateDialog().name + "\"");
        return;
    }
    // Under the start-up controller ("LogoSceneManager"), which outlives scene changes.
    Engine::Object* host = nullptr;
    // Without a settings holder among the parents, host stays null and is passed on as it is.
    if (auto* holder = dynamic_cast<Engine::Component*>(SettingsHolderInParents(object()))) host = &holder->object();
    Engine::Object& created = world().Instantiate(*tmpl, rateDialog().name + "(Clone)", host);
    dialog = created;

    // The search runs over the world by name, so it must follow the instantiation that brings the
    // icon in.
    Engine::Object* iconObject = world().Find(kGameIconName);
    if (Engine::Image* icon = iconObject ? iconObject->GetComponent<Engine::Image>() : nullptr) {
        icon->preserveAspect = true;
        if (settings->androidIcon)
            icon->sprite = Engine::AssetCatalog::Current().GetSprite(settings->androidIcon.name);
        else
            icon->SetEnabled(false);
    } else {
        Engine::Log::Error("Korvo.RateManager: the rate dialog has no active \"GameIcon\" image");
    }

    std::vector<Engine::Button*> buttons;
    created.GetComponentsInChildren(buttons);
    // The listeners hold a Ref instead of a bare this, so a click after the manager has gone does
    // nothing.
    const Engine::Ref<RateManager> self(this);
    for (Engine::Button* button : buttons) {
        // closeEvent first, so the RATE button also closes (and reports false) before it rates.
        button->onClick.AddListener([self] {
            if (self) self->closeEvent();
        });
        if (button->object().tag == kRateButtonTag)
            button->onClick.AddListener([self] {
                if (self) self->rateEvent();
            });
    }
    MessageManager::main().PostNotification(kTrackShowRatePopupMessage);
}

void RateManager::closeEvent() {
    // Hidden before the callback runs, so the dialog is already off when the caller reacts. The
    // handle is tested again afterwards because the callback may have removed the dialog.
    if (dialog) dialog->SetActive(false);
    if (rateCallback) rateCallback(false);
    if (dialog) world().Destroy(*dialog);
    dialog.Reset();
}

// Reached from the dialog's rate button and from ButtonRateAction. It does not touch the dialog or
// rateCallback.
void RateManager::rateEvent() {
    rated = true;
    if (Engine::FileBackedPrefs* prefs = Engine::FileBackedPrefs::Current()) {
        prefs->SetInt(kRatedKey, 1);
        prefs->Flush();  // a crash before the next pause must not bring the prompt back
    }
    Engine::Application::Current().OpenURL(RateURL());
    MessageManager::main().PostNotification(kTrackRateMessage);
}

void RateManager::ButtonRateAction(const RateCallback& callback) {
    RateManager* manager = Instance();
    if (!manager) return;
    // The callback is this call's own argument and runs after the flag is stored and the page is
    // requested; rateCallback is left alone.
    manager->rateEvent();
    if (callback) callback(true);
}

// --- Pause and quit -------------------------------------------------------------------------------------

void RateManager::OnApplicationPause(bool /*paused*/) {
    Dispatcher::InvokeAsync([] {
        if (Engine::FileBackedPrefs* prefs = Engine::FileBackedPrefs::Current()) prefs->Flush();
    });
}

void RateManager::OnApplicationQuit() {
    // Both values are read now and captured by copy, so the queued work does not need the manager
    // to exist when it runs.
    const auto played = static_cast<float>(PlayTime());
    const float showTime = _showTime;
    Dispatcher::InvokeAsync([played, showTime] {
        Engine::FileBackedPrefs* prefs = Engine::FileBackedPrefs::Current();
        if (!prefs) return;
        prefs->SetFloat(kGameTimeKey, played);
        prefs->SetFloat(kShowTimeKey, showTime);
        // Flushed after both values are set, so they are written together.
        prefs->Flush();
    });
}

}  // namespace Korvo
