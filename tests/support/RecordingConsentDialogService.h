// Test fake of the consent-dialog service: scripted applicability, states in memory, recorded dialogs.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/services/IConsentDialogService.h"

namespace Testing {

class RecordingConsentDialogService final : public Engine::IConsentDialogService {
  public:
    bool applicable = false;
    bool termsAccepted = false;
    std::map<std::string, Engine::ConsentState, std::less<>> states;

    std::vector<Engine::TermsOfServiceDialog> termsDialogs;  // every terms dialog shown
    std::vector<Engine::ConsentDialog> consentDialogs;       // every detailed dialog shown
    bool termsDialogOpen() const { return static_cast<bool>(_termsClosed); }
    bool consentDialogOpen() const { return static_cast<bool>(_consentClosed); }

    // The player's answers: record them as a real service would, then run the closed callback.
    void AnswerTerms(bool accept);
    void CloseConsentDialog(const std::map<std::string, bool>& switches);

    bool IsGDPRApplicable() const override { return applicable; }
    bool IsTermsOfServiceAccepted() const override { return termsAccepted; }
    Engine::ConsentState GetConsentState(std::string_view consentId) const override;
    void SetConsentState(std::string_view consentId, Engine::ConsentState state) override;
    void ShowTermsOfServiceDialog(const Engine::TermsOfServiceDialog& dialog, std::function<void()> onClosed) override;
    void ShowConsentDialog(const Engine::ConsentDialog& dialog, std::function<void()> onClosed) override;

  private:
    std::function<void()> _termsClosed;
    std::function<void()> _consentClosed;
};

}  // namespace Testing
