// Consent manager over the consent-dialog service.
#include "framework/services/GDPRManager.h"

#include <memory>

#include "framework/core/MessageManager.h"
#include "framework/services/LocalizationManager.h"
#include "platform/app/Application.h"
#include "platform/app/UrlOpener.h"
#include "platform/log/Log.h"
#include "platform/net/UrlEncode.h"
#include "platform/objects/Object.h"
#include "platform/services/IConsentDialogService.h"
#include "platform/world/World.h"

namespace Korvo {
namespace {

using Engine::ConsentState;

// Fetched anew on each call, so nothing here holds a service that has since been replaced, and the
// static queries below work without a manager object.
Engine::IConsentDialogService& Service() { return Engine::IConsentDialogService::Current(); }

}  // namespace

// The first manager to wake registers itself. A later one destroys its own object and returns
// before it reaches the assignment, so the registered manager and its stored callback stay in use.
void GDPRManager::Awake() {
    if (_instance && _instance.get() != this) {
        world().Destroy(object());
        return;
    }
    _instance = this;
}

void GDPRManager::OnDestroy() {
    // The test keeps a duplicate that Awake turned away from clearing the registration of the
    // manager still in use.
    if (_instance.get() == this) _instance.Reset();
}

// Tries three sources in order. FindLocalizedValue gives nullopt both while the texts are not
// loaded and when the key is absent, so either case falls through to the early texts and then to
// the English wording.
std::string GDPRManager::Localized(std::string_view key, std::string_view english) const {
    if (std::optional<std::string> loaded = LocalizationManager::FindLocalizedValue(key)) return *loaded;
    if (const auto it = _earlyTexts.find(key); it != _earlyTexts.end()) return it->second;
    return std::string(english);
}

bool GDPRManager::IsGDPRApplicable() { return Service().IsGDPRApplicable(); }
bool GDPRManager::IsTermsOfServiceAccepted() { return Service().IsTermsOfServiceAccepted(); }
// Undecided counts as no consent here and in the analytics query: anything but an explicit Yes
// gives false.
bool GDPRManager::IsAdsConsent() { return Service().GetConsentState(ADS_CONSENT) == ConsentState::Yes; }
bool GDPRManager::IsAnalyticsConsent() { return Service().GetConsentState(ANALYTICS_CONSENT) == ConsentState::Yes; }

void GDPRManager::TryShowGDPRConsent(GDPRDialogClosedDelegate resultCallback) {
    const ConsentState analytics = Service().GetConsentState(ANALYTICS_CONSENT);
    const ConsentState ads = Service().GetConsentState(ADS_CONSENT);
    // Both consents must be settled. With analytics at Yes and ads still Undecided this is false,
    // so the terms are shown again where regulation applies.
    const bool decided = analytics != ConsentState::Undecided && ads != ConsentState::Undecided;
    if (!IsGDPRApplicable() || decided) {
        // With nothing to ask, the callback runs before this call returns, so a caller must have
        // its own state ready first. No consent is stored and no change message is posted on this
        // path.
        ShowGDPRConsentCallback = std::move(resultCallback);
        if (ShowGDPRConsentCallback) ShowGDPRConsentCallback();
        return;
    }
    ShowGDPRConsent(std::move(resultCallback));
}

void GDPRManager::ShowGDPRConsent(GDPRDialogClosedDelegate resultCallback) {
    ShowGDPRConsentCallback = std::move(resultCallback);
    const LocalizationManager* texts = LocalizationManager::Instance();
    // The early source is asked just before TermsDialog reads the texts below. If it gives
    // nothing, the early texts from a previous call stay in place.
    if ((!texts || !texts->IsReady()) && _earlyTextsSource)
        if (std::optional<Texts> early = _earlyTextsSource()) _earlyTexts = std::move(*early);
    // The dialog can outlive this manager, so the callback holds a Ref and tests it. If the
    // manager is gone when the dialog closes, no consent is written and the result callback does
    // not run.
    Service().ShowTermsOfServiceDialog(TermsDialog(), [self = Engine::Ref<GDPRManager>(this)] {
        if (self) self->TermsOfServiceDialogClosed();
    });
}

Engine::TermsOfServiceDialog GDPRManager::TermsDialog() const {
    Engine::TermsOfServiceDialog dialog{TermsOfServiceURL(), PrivacyPolicyURL()};
    // Each field's built-in wording is passed as its own fallback, so a key without a text leaves
    // the field as it was.
    dialog.title = Localized("consent.title", dialog.title);
    dialog.text = Localized("consent.text", dialog.text);
    dialog.termsLabel = Localized("consent.terms", dialog.termsLabel);
    dialog.privacyLabel = Localized("consent.privacy", dialog.privacyLabel);
    dialog.acceptLabel = Localized("consent.accept", dialog.acceptLabel);
    dialog.declineLabel = Localized("consent.decline", dialog.declineLabel);
    return dialog;
}

void GDPRManager::TermsOfServiceDialogClosed() {
    // The condition groups as (not applicable or accepted). Outside regulation the answer is Yes,
    // accepted terms give Yes, and declined terms under regulation give No. Undecided is never
    // written, so TryShowGDPRConsent does not ask again afterwards.
    const ConsentState state = !IsGDPRApplicable() || IsTermsOfServiceAccepted() ? ConsentState::Yes : ConsentState::No;
    Service().SetConsentState(ADS_CONSENT, state);
    Service().SetConsentState(ANALYTICS_CONSENT, state);
    // Posted after both consents are stored, so a listener that queries them reads the new values,
    // and before the callback that lets the start-up go on.
    MessageManager::main().PostNotification(kConsentChangedMessageID);
    if (ShowGDPRConsentCallback) ShowGDPRConsentCallback();
}

void GDPRManager::ShowGdprSeleccionar() {
    // The dialog stays open over many frames, so it runs as a task and this call returns without
    // waiting for the player.
    if (IsGDPRApplicable()) StartTask(ShowConsentDialog());
}

Engine::Task GDPRManager::ShowConsentDialog() {
    Engine::ConsentDialog dialog;
    // The switch section carries the consent id, which ties the switch to the stored consent; this
    // method does not write the switch values itself.
    dialog.sections.emplace_back(Engine::ConsentSwitchSection{
        std::string(ADS_CONSENT), Localized("privacy.ads.title", "Ads Personalization"),
        Localized("privacy.ads.text",
                  "When enabled, you'll see ads that are more relevant to you. Otherwise, you will still receive "
                  "ads, but they will no longer be tailored toward you."),
        true});
    dialog.sections.emplace_back(Engine::ConsentButtonSection{
        Localized("privacy.lumio.title", "Lumio Analytics"),
        Localized("privacy.lumio.text",
                  "The collected data allows us to optimize the gameplay and update the game with new enjoyable "
                  "content. You can see your collected data or change your settings from the dashboard."),
        Localized("privacy.lumio.button", "Open Analytics Dashboard"),
        [] { Engine::Log::Info("LumioAnalyticsButtonClicked Click!"); }});
    // Withdrawing analytics consent is as easy as giving it; the analytics manager follows within 15 s.
    dialog.sections.emplace_back(Engine::ConsentSwitchSection{
        std::string(ANALYTICS_CONSENT), Localized("privacy.analytics.title", "Analytics"),
        Localized("privacy.analytics.text",
                  "When enabled, we collect how the game is played (screens, levels, ads seen) to improve it. You "
                  "can switch this off at any time."),
        false});
    // After a decline the terms can still be accepted here; until then the ad network is told "withheld"
    // whatever the ads switch says, and the section says why.
    if (!IsTermsOfServiceAccepted())
        dialog.sections.emplace_back(Engine::ConsentButtonSection{
            Localized("privacy.terms.title", "Terms of Service"),
            Localized("privacy.terms.text",
                      "You declined the Terms of Service, so ads stay non-personalised even with Ads "
                      "Personalization on. Accept the terms to allow personalised ads."),
            Localized("privacy.terms.accept", "Read and accept"), [self = Engine::Ref<GDPRManager>(this)] {
                // The button can be pressed after the manager is destroyed; the Ref is then empty
                // and the press does nothing.
                if (self) self->ShowTermsAgain();
            }});
    dialog.title = Localized("privacy.title", dialog.title);
    dialog.onLabel = Localized("privacy.on", dialog.onLabel);
    dialog.offLabel = Localized("privacy.off", dialog.offLabel);
    dialog.closeLabel = Localized("privacy.close", dialog.closeLabel);
    dialog.privacyPolicyLabel = Localized("privacy.policy", dialog.privacyPolicyLabel);
    // The game's own entry takes appPrivacyPolicyURL when it is set. Otherwise PrivacyPolicyURL
    // decides: the server page with a serverHost, the shipped page without one.
    dialog.privacyPolicies = {{"Google", googlePrivacyPolicyURL},
                              {"Lumio Analytics", lumioPrivacyPolicyURL},
                              {Engine::Application::Current().productName(),
                               appPrivacyPolicyURL.empty() ? PrivacyPolicyURL() : appPrivacyPolicyURL}};
    // Shared with the close callback, which keeps its own reference. If this task is stopped while
    // the dialog is open, a later close still writes to live memory.
    auto closed = std::make_shared<bool>(false);
    Service().ShowConsentDialog(dialog, [closed] { *closed = true; });
    co_await Engine::Until{[flag = closed.get()] { return *flag; }};  // `closed` lives in this frame
    // Posted however the dialog was left, even if no switch was moved, so listeners must cope with
    // an unchanged answer.
    MessageManager::main().PostNotification(kConsentChangedMessageID);
}

void GDPRManager::ShowTermsAgain() {
    // The callback captures nothing and uses static queries, so it works without the manager.
    // Unlike TermsOfServiceDialogClosed it leaves both stored consents alone, so accepting here
    // does not overwrite the player's switches, and it does not run the start-up callback.
    Service().ShowTermsOfServiceDialog(TermsDialog(), [] {
        Engine::Log::Info(std::string("GDPRManager: terms ") + (IsTermsOfServiceAccepted() ? "accepted" : "declined") +
                          " from the privacy settings");
        MessageManager::main().PostNotification(kConsentChangedMessageID);
    });
}

std::string GDPRManager::PageURL(std::string_view path) const {
    // The product name is encoded because a space or "&" in it would otherwise break the query.
    return Engine::JoinUrlPath(serverHost, path) +
           "?appName=" + Engine::UrlEncode(Engine::Application::Current().productName());
}

std::string GDPRManager::TermsOfServiceURL() const {
    // An empty serverHost selects the page packaged with the game, which also opens without a
    // network.
    return serverHost.empty() ? Engine::ShippedPageAddress(std::string(kShippedTermsPage)) : PageURL(kTermsPath);
}

std::string GDPRManager::PrivacyPolicyURL() const {
    return serverHost.empty() ? Engine::ShippedPageAddress(std::string(kShippedPrivacyPage))
                              : PageURL(kPrivacyPolicyPath);
}

}  // namespace Korvo
