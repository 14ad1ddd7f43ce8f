// Consent manager: the start-up terms step, the two stored consents and the detailed consent dialog.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/objects/Component.h"
#include "platform/objects/Handle.h"
#include "platform/objects/Task.h"
#include "platform/services/IConsentDialogService.h"

namespace Korvo {

class GDPRManager : public Engine::Component {
  public:
    using GDPRDialogClosedDelegate = std::function<void()>;

    // Consent ids, as the consent service stores them.
    static constexpr std::string_view ADS_CONSENT = "Publicidad";
    static constexpr std::string_view ANALYTICS_CONSENT = "Analiticas";
    // Posted on the main bus after a dialog of this manager has stored the player's choices, so the ad
    // network hears a changed personalisation choice at once.
    static constexpr std::string_view kConsentChangedMessageID = "GDPRManager.ConsentChanged";
    // Pages on the maker's web server; the product name goes in the query key "appName".
    static constexpr std::string_view kTermsPath = "/GDPR/terms_conditions.php";
    static constexpr std::string_view kPrivacyPolicyPath = "/GDPR/private_policy.php";
    // The pages that ship with the game, under the packaged assets.
    static constexpr std::string_view kShippedTermsPage = "legal/terms.html";
    static constexpr std::string_view kShippedPrivacyPage = "legal/privacy.html";

    // The registered manager, or none.
    static GDPRManager* Instance() { return _instance.get(); }

    // Whom to tell when the consent step is over.
    GDPRDialogClosedDelegate ShowGDPRConsentCallback;

    // Authored on the manager's object: the maker's web server and the detailed dialog's policies.
    // Empty: the pages shipped with the game (assets/legal/terms.html, privacy.html) open instead.
    std::string serverHost;
    std::string googlePrivacyPolicyURL = "https://policies.google.com/privacy";
    std::string lumioPrivacyPolicyURL = "https://www.korvo.example/lumio/privacy_policy.php";
    std::string appPrivacyPolicyURL;  // empty: the shipped privacy page

    // Answers of the consent service; they need no live manager.
    static bool IsGDPRApplicable();
    static bool IsTermsOfServiceAccepted();
    static bool IsAdsConsent();
    static bool IsAnalyticsConsent();

    // Shows the terms step only when regulation applies and a consent is undecided; resultCallback
    // runs exactly once when the step is over (at once when nothing is shown).
    void TryShowGDPRConsent(GDPRDialogClosedDelegate resultCallback);
    void ShowGDPRConsent(GDPRDialogClosedDelegate resultCallback);
    // Where the terms dialog takes its texts while the localization manager is not ready yet (the first
    // start's dialog shows before the managers): asked only when the dialog shows.
    using Texts = std::map<std::string, std::string, std::less<>>;
    void SetEarlyTexts(std::function<std::optional<Texts>()> source) { _earlyTextsSource = std::move(source); }
    // The detailed dialog for a settings button: the ads switch, the dashboard button, the analytics
    // switch and the policies. Nothing where regulation does not apply.
    void ShowGdprSeleccionar();

    // serverHost + path + "?appName=" + the URL-encoded product name; without a serverHost, the shipped page.
    std::string TermsOfServiceURL() const;
    std::string PrivacyPolicyURL() const;

    void Awake() override;
    void OnDestroy() override;

  private:
    void TermsOfServiceDialogClosed();
    Engine::TermsOfServiceDialog TermsDialog() const;
    // The terms dialog from the privacy settings: accepting lets the ads switch reach the ad network.
    void ShowTermsAgain();
    Engine::Task ShowConsentDialog();
    std::string PageURL(std::string_view path) const;

    // The text of `key` in the player's language: the loaded texts, else the early ones, else `english`.
    std::string Localized(std::string_view key, std::string_view english) const;

    static inline Engine::Ref<GDPRManager> _instance;
    std::function<std::optional<Texts>()> _earlyTextsSource;
    Texts _earlyTexts;
};

}  // namespace Korvo
