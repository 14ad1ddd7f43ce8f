// The outside consent-dialog service: privacy-law applicability, stored consent states, the two dialogs.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Engine {

// Stored per consent id; the numbers are the stored form.
enum class ConsentState { Undecided = 0, No = 1, Yes = 2 };

// The start-up terms step: two links, Accept and Decline.
// The texts are the dialog's own, in the player's language; the defaults are the English ones.
struct TermsOfServiceDialog {
    std::string termsOfServiceLink;
    std::string privacyPolicyLink;
    std::string title = "Terms of Service";
    std::string text =
        "Please read our Terms of Service and Privacy Policy. Accept them to allow personalised ads and analytics; "
        "if you decline, you still play, with ads that are not personalised and no analytics, and can accept later "
        "in Privacy Settings.";
    std::string termsLabel = "Terms of Service";
    std::string privacyLabel = "Privacy Policy";
    std::string acceptLabel = "Accept";
    std::string declineLabel = "Decline";
};

// A section with a switch; the service stores the switch's final state under `id`.
struct ConsentSwitchSection {
    std::string id;
    std::string title;
    std::string text;
    bool switchedOnByDefault = true;
};

// A section with a button that runs `onClick` and leaves the dialog open.
struct ConsentButtonSection {
    std::string title;
    std::string text;
    std::string buttonLabel;
    std::function<void()> onClick;
};

using ConsentSection = std::variant<ConsentSwitchSection, ConsentButtonSection>;

struct PrivacyPolicyLink {
    std::string title;
    std::string url;
};

// The detailed dialog: sections in order, then the privacy-policy links. "{0}" in privacyPolicyLabel
// stands for a link's title.
struct ConsentDialog {
    std::vector<ConsentSection> sections;
    std::vector<PrivacyPolicyLink> privacyPolicies;
    std::string title = "Privacy Settings";
    std::string onLabel = "ON";
    std::string offLabel = "OFF";
    std::string closeLabel = "Close";
    std::string privacyPolicyLabel = "{0} Privacy Policy";
};

// All members are called on the main thread; the closed callbacks run there once, after the
// player leaves the dialog and after the service has stored what the dialog decided.
class IConsentDialogService {
  public:
    virtual ~IConsentDialogService() = default;

    virtual bool IsGDPRApplicable() const = 0;
    virtual bool IsTermsOfServiceAccepted() const = 0;
    virtual ConsentState GetConsentState(std::string_view consentId) const = 0;
    virtual void SetConsentState(std::string_view consentId, ConsentState state) = 0;

    // Accept records the terms as accepted, Decline as not accepted; then onClosed runs.
    virtual void ShowTermsOfServiceDialog(const TermsOfServiceDialog& dialog, std::function<void()> onClosed) = 0;
    virtual void ShowConsentDialog(const ConsentDialog& dialog, std::function<void()> onClosed) = 0;

    // The service the app (or a test) installed; AbsentConsentDialogService until then.
    static IConsentDialogService& Current();
};

// A platform without a consent service: regulation does not apply, nothing is stored, and both
// dialogs close at once without showing anything.
class AbsentConsentDialogService final : public IConsentDialogService {
  public:
    bool IsGDPRApplicable() const override { return false; }
    bool IsTermsOfServiceAccepted() const override { return false; }
    ConsentState GetConsentState(std::string_view) const override { return ConsentState::Undecided; }
    void SetConsentState(std::string_view, ConsentState) override {}
    void ShowTermsOfServiceDialog(const TermsOfServiceDialog& dialog, std::function<void()> onClosed) override;
    void ShowConsentDialog(const ConsentDialog& dialog, std::function<void()> onClosed) override;
};

}  // namespace Engine
